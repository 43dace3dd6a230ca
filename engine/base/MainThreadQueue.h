#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Functions posted from any thread, run on the main thread when drained.
// The director drains it once per frame, before the scheduler runs.
class MainThreadQueue {
public:
    // The queue the director drains; anything may post to it from any thread.
    static MainThreadQueue& getInstance() {
        static MainThreadQueue queue;
        return queue;
    }

    void post(std::function<void()> function) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_.push_back(std::move(function));
        }
        posted_.notify_all();
    }

    // Waits until something is posted, or for at most timeout; whether
    // something waits to be drained.
    bool waitForPost(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        return posted_.wait_for(lock, timeout, [this] { return !pending_.empty(); });
    }

    // Runs what was posted before this call, in posting order. Functions that
    // post again run on the next drain, so a drain always ends.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& function : batch) {
            if (function) function();
        }
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
    }

    bool empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
