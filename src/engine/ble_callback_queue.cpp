// The bounded, ordered hand-over of Bluetooth LE callbacks to the main thread.
#include "engine/ble_callback_queue.hpp"

#include <algorithm>

namespace engine {

BleCallbackQueue::BleCallbackQueue(size_t notificationCapacity) : capacity_(std::max<size_t>(1, notificationCapacity)) {}

// A wake is only needed when the queue was empty: while anything waits, the frame loop was
// woken for it already, and its next drain takes what came since too.
void BleCallbackQueue::Post(std::function<void()> fn) {
    std::shared_ptr<const std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        wake = WakeIfEmpty();
        entries_.push_back({std::move(fn), Kind::Control, {}});
    }
    Wake(wake);
}

void BleCallbackQueue::PostNotification(std::function<void()> fn) {
    std::shared_ptr<const std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        wake = WakeIfEmpty();
        entries_.push_back({std::move(fn), Kind::Notification, {}});
        if (++notifications_ > capacity_) {
            DropOldest(Kind::Notification);
            --notifications_;
            ++dropped_;
        }
    }
    Wake(wake);
}

void BleCallbackQueue::PostReport(const std::string& key, std::function<void()> fn) {
    std::shared_ptr<const std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        // Reports are one per peripheral in range, so few: a scan finds the waiting one.
        auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.kind == Kind::Report && e.key == key; });
        if (same != entries_.end()) {
            same->fn = std::move(fn);
            return;
        }
        wake = WakeIfEmpty();
        entries_.push_back({std::move(fn), Kind::Report, key});
        if (++reports_ > capacity_) {
            DropOldest(Kind::Report);
            --reports_;
        }
    }
    Wake(wake);
}

void BleCallbackQueue::SetWake(std::shared_ptr<const std::function<void()>> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void BleCallbackQueue::DropOldest(Kind kind) {
    // Control entries are few (one per call the game made), so the oldest of a kind is near the front.
    auto oldest = std::find_if(entries_.begin(), entries_.end(), [kind](const Entry& e) { return e.kind == kind; });
    entries_.erase(oldest);
}

BleCallbackQueue::DrainResult BleCallbackQueue::Drain(const std::function<void(const std::function<void()>&)>& run) {
    std::deque<Entry> batch;
    DrainResult result;
    {
        std::lock_guard lock(mutex_);
        batch.swap(entries_);
        notifications_ = 0;
        reports_ = 0;
        result.dropped = dropped_;
        dropped_ = 0;
    }
    for (Entry& e : batch) {
        if (e.fn) run ? run(e.fn) : e.fn();
        ++result.delivered;
    }
    return result;
}

size_t BleCallbackQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace engine
