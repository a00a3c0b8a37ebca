// The save file's slow steps (reading at start, encoding, writing, flushing, renaming) one at a
// time on a thread of their own, with each step's follow-up run back on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace profiles {

// Free of the engine: the store tells it when to run follow-ups (Collect), once per frame.
// Until SetBackground(true), Post runs the work and its follow-up at once on the caller's
// thread, which is what tools and most tests want.
class SaveWorker {
public:
    SaveWorker() = default;
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;
    // Waits for the work posted; follow-ups not collected are dropped.
    ~SaveWorker();

    // Waits for the work posted so far, then runs later work on a thread (true) or at once (false).
    void SetBackground(bool background);
    bool Background() const { return background_; }

    // `work` runs off the main thread, after the work posted before it; `then` runs on the main
    // thread in Collect, after its work, in the order posted.
    void Post(std::function<void()> work, std::function<void()> then);
    // Runs the follow-ups of the work done so far. Main thread.
    void Collect();
    // Blocks until the work posted so far has run. Any thread but the worker's own.
    void WaitIdle();
    // No work queued or running, and no follow-up left to collect.
    bool Idle();
    // Waits for the work posted, and forgets the follow-ups (a test starting afresh).
    void Discard();
    // Called from the worker's own thread (which must not wait for itself).
    bool OnWorkerThread() const { return thread_.joinable() && std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Task {
        std::function<void()> work;
        std::function<void()> then;
    };
    void Run();
    void Stop();

    bool background_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    std::deque<std::function<void()>> done_;
    bool busy_ = false;
    bool stopping_ = false;
};

}  // namespace profiles
