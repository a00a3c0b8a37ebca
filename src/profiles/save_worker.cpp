// One worker thread, a queue of tasks, and a queue of follow-ups for the main thread.
#include "profiles/save_worker.hpp"

#include <utility>

namespace profiles {

SaveWorker::~SaveWorker() { Stop(); }

void SaveWorker::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    stopping_ = false;
}

void SaveWorker::SetBackground(bool background) {
    WaitIdle();
    if (!background) Stop();
    background_ = background;
}

void SaveWorker::Post(std::function<void()> work, std::function<void()> then) {
    if (!background_) {
        if (work) work();
        if (then) then();
        return;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(work), std::move(then)});
    }
    wake_.notify_one();
}

void SaveWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Work already posted is done before the thread stops: a clean exit keeps the last write.
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Task task = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // A poster reports its own failures; one that escapes ends this task, not the process.
        try {
            if (task.work) task.work();
        } catch (...) {
        }
        lock.lock();
        busy_ = false;
        if (task.then) done_.push_back(std::move(task.then));
        idle_.notify_all();
    }
}

void SaveWorker::Collect() {
    for (;;) {
        std::function<void()> then;
        {
            std::lock_guard lock(mutex_);
            if (done_.empty()) return;
            then = std::move(done_.front());
            done_.pop_front();
        }
        then();  // may post more work
    }
}

void SaveWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

bool SaveWorker::Idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !busy_ && done_.empty();
}

void SaveWorker::Discard() {
    WaitIdle();
    std::lock_guard lock(mutex_);
    done_.clear();
}

}  // namespace profiles
