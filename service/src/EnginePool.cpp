/*
 * Shares the pipelines of one direction among request threads. acquire hands out an instance under
 * the mutex, in ticket order, and marks it busy. The caller then works on it without the lock,
 * through prepare (start or restart) and Exchange, and hands it back with release, which keeps or
 * destroys it. warming_ and replaced_ are guarded by the same mutex: the first stops ordinary
 * requests from creating pipelines while Warm loads one, and the second makes the next successful
 * start count as a restart. acquire and release notify changed_ so that waiting requests look
 * again.
 */
#include "EnginePool.h"

#include <algorithm>
#include <cstdio>

namespace pvservice {

namespace {

using Clock = std::chrono::steady_clock;

// Loading a direction's data takes half a second on an idle machine; a fresh pipeline's
// first block may take this long on a busy one before it counts as hung.
constexpr auto WarmUpLimit = std::chrono::seconds(60);

} // namespace

EnginePool::EnginePool(std::string mode, std::vector<ChildProcess::Argv> stages, Timing timing,
                       EngineTally& tally)
    : mode_(std::move(mode)), stages_(std::move(stages)), timing_(timing), tally_(tally) {}

EnginePool::~EnginePool() {
    // Every pipeline is signalled first, so the instances are then destroyed with all their stages
    // already told to end rather than one after another.
    KillAll();
    std::lock_guard lock(mutex_);
    instances_.clear(); // each reaps its stages
}

EnginePool::Instance* EnginePool::acquire(Clock::time_point deadline, bool forWarming) {
    std::unique_lock lock(mutex_);
    // Each caller takes a ticket, and only the caller at the front of the queue may take or create
    // an instance, so a later request never overtakes an earlier one even if it wakes first.
    const uint64_t ticket = nextTicket_++;
    queue_.push_back(ticket);
    const auto arrived = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        const bool first = queue_.front() == ticket;
        if (first) {
            Instance* pick = nullptr;
            // Prefers the first idle instance whose pipeline is running; failing that, it takes
            // the first idle instance with a stopped pipeline, which prepare will start again.
            for (const auto& i : instances_) {
                if (i->busy)
                    continue;
                if (i->pipeline.Running()) {
                    pick = i.get();
                    break;
                }
                if (!pick)
                    pick = i.get();
            }
            // While Warm is loading a pipeline, ordinary requests create none and wait for it; a
            // warming call may always try.
            if (!pick && (forWarming || warming_ == 0)) {
                // A short wait behind a warm pipeline beats loading another one.
                size_t healthy = 0;
                // Healthy means still loading or busy for less than suspectAfter. A suspect one
                // stops counting toward pipelines but still counts toward hardLimit through
                // instances_.size(). Example with defaults: two busy, one of them for 4 s, gives
                // healthy 1 < 2, so after 250 ms of waiting a third instance is made.
                for (const auto& i : instances_)
                    if (i->busy && (i->loading || now - i->busySince < timing_.suspectAfter))
                        ++healthy;
                // A new instance is made at once for the first one or for Warm; otherwise only
                // after the front request has waited spareAfter.
                const bool waited =
                    instances_.empty() || forWarming || now - arrived >= timing_.spareAfter;
                if (waited && healthy < timing_.pipelines &&
                    instances_.size() < timing_.hardLimit) {
                    // The pipeline is not started here; prepare starts it outside the lock.
                    instances_.push_back(std::make_unique<Instance>(stages_));
                    pick = instances_.back().get();
                }
            }
            if (pick) {
                pick->busy = true;
                pick->busySince = now;
                // Popping the ticket and notifying lets the next request become the front and try
                // for itself.
                queue_.pop_front();
                if (forWarming)
                    ++warming_;
                changed_.notify_all();
                return pick;
            }
        }
        // On timeout the ticket is removed wherever it stands and the others are woken, since the
        // front may have changed.
        if (now >= deadline) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
            changed_.notify_all();
            return nullptr;
        }
        // Wake when something may have changed by itself: a wait long enough for another
        // pipeline, or a busy one turning suspect.
        auto wake = deadline;
        const auto consider = [&](Clock::time_point t) {
            if (t > now && t < wake)
                wake = t;
        };
        // Only the front request sets early wakes; the others sleep until their deadline or a
        // notify.
        if (first) {
            consider(arrived + timing_.spareAfter);
            for (const auto& i : instances_)
                if (i->busy && !i->loading)
                    consider(i->busySince + timing_.suspectAfter);
        }
        // Spurious or early wakeups are harmless because the loop works out everything again.
        changed_.wait_until(lock, wake);
    }
}

void EnginePool::release(Instance* instance, bool keep) {
    std::lock_guard lock(mutex_);
    instance->busy = false;
    instance->loading = false;
    instance->lastUsed = Clock::now();
    // With keep false the instance is destroyed here, under the lock, so the caller's pointer is
    // dead afterwards.
    if (!keep)
        instances_.erase(std::find_if(instances_.begin(), instances_.end(),
                                      [&](const auto& i) { return i.get() == instance; }));
    // A freed instance, a shorter instances_ or a lower warming_ may each let the front request
    // proceed.
    changed_.notify_all();
}

// Runs without the lock on an instance the caller holds busy; only the shared counters take the
// mutex.
bool EnginePool::prepare(Instance& instance) {
    // A pipeline found dead is counted in replaced_ so that its start below is tallied as a
    // restart.
    if (instance.pipeline.Running() && !instance.pipeline.Alive()) {
        // A stage died while the pipeline waited for work.
        instance.pipeline.Stop();
        std::lock_guard lock(mutex_);
        ++replaced_;
    }
    if (instance.pipeline.Running())
        return true;
    if (!instance.pipeline.Start()) {
        std::fprintf(stderr, "parlavox-service: the %s engine could not start\n", mode_.c_str());
        return false;
    }
    // tally_ fields are atomic and shared with other pools, so they are bumped without the mutex.
    ++tally_.starts;
    std::lock_guard lock(mutex_);
    // loading gives the first block at least WarmUpLimit in Translate and keeps acquire from
    // counting the instance as suspect.
    instance.loading = true;
    // replaced_ belongs to the pool, not the instance: any start after a failure in this direction
    // uses up one count.
    if (replaced_ > 0) {
        --replaced_;
        ++tally_.restarts;
    }
    return true;
}

std::string EnginePool::Translate(const std::string& stream) {
    // One deadline covers the queueing of both attempts, so a retry does not lengthen the wait for
    // a pipeline.
    const auto deadline = Clock::now() + timing_.queueWait;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Instance* instance = acquire(deadline, false);
        if (!instance)
            throw EngineError(EngineError::Kind::Busy, mode_ + ": every engine busy");
        // A pipeline that cannot start is discarded, and the next attempt acquires again, perhaps
        // a fresh instance.
        if (!prepare(*instance)) {
            release(instance, false);
            continue;
        }
        std::string out;
        // Example: with work at 10 s, a fresh pipeline's first block gets 60 s and later blocks
        // get 10 s.
        const auto work =
            instance->loading ? std::max<Clock::duration>(timing_.work, WarmUpLimit) : timing_.work;
        const auto result = instance->pipeline.Exchange(stream, Clock::now() + work, out);
        if (result == ApertiumPipeline::Result::Ok) {
            release(instance, true);
            return out;
        }
        instance->pipeline.Stop();
        {
            std::lock_guard lock(mutex_);
            ++replaced_;
        }
        release(instance, false);
        // A hang is reported at once instead of being retried; only a death gives the block a
        // second try.
        if (result == ApertiumPipeline::Result::TimedOut) {
            std::fprintf(stderr, "parlavox-service: the %s engine hung and was ended\n",
                         mode_.c_str());
            throw EngineError(EngineError::Kind::TimedOut, mode_ + ": no answer in time");
        }
        std::fprintf(stderr, "parlavox-service: the %s engine failed%s\n", mode_.c_str(),
                     attempt == 0 ? "; trying a fresh one" : "");
    }
    // Reached after two failed starts or exchanges.
    throw EngineError(EngineError::Kind::Failed, mode_ + ": the engine failed twice");
}

void EnginePool::Warm() {
    // forWarming lets this call create an instance without waiting spareAfter and raises warming_
    // until it finishes.
    Instance* instance = acquire(Clock::now() + WarmUpLimit, true);
    if (!instance)
        return;
    bool ok = prepare(*instance);
    std::string out;
    if (ok)
        ok = instance->pipeline.Exchange("1.[]", Clock::now() + WarmUpLimit, out) ==
             ApertiumPipeline::Result::Ok;
    if (!ok) {
        std::fprintf(stderr, "parlavox-service: the %s engine did not start\n", mode_.c_str());
        instance->pipeline.Stop();
    }
    {
        // warming_ is lowered before release notifies, so woken requests already see the new
        // value; in the other order they could sleep until a timer.
        std::lock_guard lock(mutex_);
        --warming_;
    }
    // A failed warm-up instance is discarded; a good one stays idle with its data loaded.
    release(instance, ok);
}

void EnginePool::Prestart() {
    {
        std::lock_guard lock(mutex_);
        // Any instance, busy or idle, counts as the direction already having a pipeline.
        if (!instances_.empty())
            return;
    }
    Warm();
}

void EnginePool::StopIdle() {
    std::vector<std::unique_ptr<Instance>> stopping;
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        bool keptOne = false;
        for (auto it = instances_.begin(); it != instances_.end();) {
            Instance& i = **it;
            // With keepWarm, only the first running instance met is kept regardless of age.
            // Example: three idle running instances all past idle leave the first kept and stop
            // the other two.
            const bool keep = i.busy || (timing_.keepWarm && !keptOne && i.pipeline.Running()) ||
                              now - i.lastUsed < timing_.idle;
            // A recently used running instance also counts as the warm one, so no older one is
            // kept beside it.
            if (timing_.keepWarm && i.pipeline.Running() && keep)
                keptOne = true;
            if (keep) {
                ++it;
                continue;
            }
            stopping.push_back(std::move(*it));
            it = instances_.erase(it);
        }
    }
    // Destroying them ends and reaps their stages, outside the lock.
}

std::vector<pid_t> EnginePool::Pids() const {
    std::lock_guard lock(mutex_);
    std::vector<pid_t> pids;
    for (const auto& i : instances_)
        for (const pid_t pid : i->pipeline.Pids())
            pids.push_back(pid);
    return pids;
}

size_t EnginePool::Running() const {
    std::lock_guard lock(mutex_);
    // Counts started pipelines, busy or idle.
    return static_cast<size_t>(std::count_if(instances_.begin(), instances_.end(),
                                             [](const auto& i) { return i->pipeline.Running(); }));
}

void EnginePool::KillAll() {
    std::lock_guard lock(mutex_);
    for (const auto& i : instances_)
        i->pipeline.Kill();
}

} // namespace pvservice
