/*
 * Runs posted jobs on a fixed set of threads that share one State through a shared_ptr: Post adds
 * to a bounded deque and wakes one worker, each worker runs its job with the mutex released, and
 * Stop clears the queue, sets `stopping` and waits on `idle` until the busy count shows every
 * thread has left.
 */
#include "WorkerPool.h"

namespace pvservice {

WorkerPool::WorkerPool(int threads, size_t queue)
    : limit_(queue), state_(std::make_shared<State>()) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back(work, state_);
}

WorkerPool::~WorkerPool() {
    Stop(std::chrono::milliseconds(1500));
}

bool WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping || state_->jobs.size() >= limit_)
            return false;
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
    return true;
}

size_t WorkerPool::Waiting() const {
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size();
}

size_t WorkerPool::Busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->busy;
}

void WorkerPool::work(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
        if (state->stopping)
            break;
        auto job = std::move(state->jobs.front());
        state->jobs.pop_front();
        ++state->busy;
        lock.unlock();
        job();
        // The callable is destroyed before relocking, so whatever its captures own is released
        // without the mutex held.
        job = nullptr;
        lock.lock();
        --state->busy;
    }
    --state->busy; // counted as busy until it leaves, so Stop knows who is gone
    state->idle.notify_all();
}

bool WorkerPool::Stop(std::chrono::milliseconds grace) {
    if (stopped_)
        return true;
    stopped_ = true;
    bool allEnded = false;
    {
        std::unique_lock lock(state_->mutex);
        state_->stopping = true;
        state_->jobs.clear();
        // Every thread leaves the count once when it ends.
        state_->busy += threads_.size();
        state_->wake.notify_all();
        // Example: two threads, one running a job, gives busy 1 + 2 = 3. The idle thread leaves
        // (2), and the running one finishes its job (1) and then leaves (0), so the wait ends
        // true.
        allEnded = state_->idle.wait_for(lock, grace, [&] { return state_->busy == 0; });
    }
    for (std::thread& t : threads_) {
        if (allEnded)
            t.join();
        else
            t.detach();
    }
    return allEnded;
}

} // namespace pvservice
