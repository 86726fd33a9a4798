#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pvservice {

// The threads that run the requests which may block (a translation waits for its engine).
// Bounded: past `queue` waiting jobs, Post refuses, so the caller can answer "busy" at once.
class WorkerPool {
public:
    WorkerPool(int threads, size_t queue);
    ~WorkerPool();

    bool Post(std::function<void()> job);
    size_t Waiting() const;
    size_t Busy() const;

    // Drops the jobs not begun and waits up to `grace` for those running; true when all
    // ended. Threads still busy after that are let go (their jobs hold only shared state).
    bool Stop(std::chrono::milliseconds grace);

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake, idle;
        std::deque<std::function<void()>> jobs;
        size_t busy = 0;
        bool stopping = false;
    };
    static void work(std::shared_ptr<State> state);

    const size_t limit_;
    std::shared_ptr<State> state_;
    std::vector<std::thread> threads_;
    bool stopped_ = false;
};

} // namespace pvservice
