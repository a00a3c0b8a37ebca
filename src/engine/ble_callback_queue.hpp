// The queue that carries Bluetooth LE callbacks from whatever thread produced them to the frame loop.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// Filled from any thread, drained on the main thread between frames. Control callbacks
// (ready, connected, disconnected, written, ...) are always kept: callers rely on each of them.
// Notifications are bounded: when more than `capacity` of them wait, the oldest waiting one is
// dropped, so a flooding peripheral cannot grow memory; the others keep their order.
// Advertisement reports are coalesced: one waits per peripheral, the newest, in the place of
// the first one that came; and at most `capacity` peripherals' reports wait (the oldest goes).
class BleCallbackQueue {
public:
    static constexpr size_t kDefaultCapacity = 256;
    explicit BleCallbackQueue(size_t notificationCapacity = kDefaultCapacity);

    // A callback that is never dropped.
    void Post(std::function<void()> fn);
    // A notification's callback: may be dropped, oldest first, under a flood.
    void PostNotification(std::function<void()> fn);
    // An advertisement report of the peripheral `key`: replaces the one of it still waiting.
    void PostReport(const std::string& key, std::function<void()> fn);

    struct DrainResult {
        size_t delivered = 0;
        size_t dropped = 0;  // notifications dropped since the previous drain
    };
    // Runs, in order, what was queued before the call. Callbacks posted while it runs wait
    // for the next drain, so a callback that calls the service gets its answer a frame later.
    // `run`, when given, calls each callback (the engine wraps them as it wraps its own steps).
    DrainResult Drain(const std::function<void(const std::function<void()>&)>& run = {});

    // What wakes the frame loop when a callback arrives and none was waiting, called on the
    // posting thread (outside the queue's lock); empty: nothing.
    void SetWake(std::shared_ptr<const std::function<void()>> wake);

    size_t Pending() const;
    size_t NotificationCapacity() const { return capacity_; }

private:
    enum class Kind { Control, Notification, Report };
    struct Entry {
        std::function<void()> fn;
        Kind kind;
        std::string key;  // a report's peripheral
    };
    // Drops the oldest waiting entry of `kind`.
    void DropOldest(Kind kind);
    // Under the lock, before an entry is added: what to wake, when the queue was empty.
    std::shared_ptr<const std::function<void()>> WakeIfEmpty() const { return entries_.empty() ? wake_ : nullptr; }
    static void Wake(const std::shared_ptr<const std::function<void()>>& wake) {
        if (wake && *wake) (*wake)();
    }
    std::shared_ptr<const std::function<void()>> wake_;
    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    size_t notifications_ = 0;  // notification entries in entries_
    size_t reports_ = 0;        // report entries in entries_
    size_t dropped_ = 0;
    size_t capacity_;
};

}  // namespace engine
