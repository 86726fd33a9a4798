#pragma once

#include "ApertiumPipeline.h"
#include "EngineCounts.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace pvservice {

// Why an engine gave no translation.
class EngineError : public std::runtime_error {
public:
    enum class Kind {
        Busy,     // every engine of the direction stayed busy past the queueing time
        TimedOut, // the engine did not answer in time; it was ended
        Failed,   // the engine died or could not start, and so did a fresh one
    };
    EngineError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Counts shared by every pool of a service.
struct EngineTally {
    std::atomic<uint64_t> starts{0};
    std::atomic<uint64_t> restarts{0};
};

// The pipelines of one Apertium direction, started on demand. Requests are served in the
// order they came (one client cannot overtake the others); a second pipeline starts when
// a request has waited a moment behind a busy one, and a pipeline busy for far longer
// than any block takes is no longer counted, so a hung one does not hold the queue for
// its whole time. Pipelines unused for the idle time are stopped (all but one when kept
// warm).
class EnginePool {
public:
    struct Timing {
        std::chrono::milliseconds queueWait{20000}; // waiting for a pipeline
        std::chrono::milliseconds work{10000};      // one block, loading included
        std::chrono::milliseconds idle{10 * 60 * 1000};
        std::chrono::milliseconds spareAfter{250}; // waited this long: start another
        std::chrono::milliseconds suspectAfter{3000};
        size_t pipelines = 2; // at once, not counting suspect ones
        size_t hardLimit = 4; // at once, suspect ones included
        bool keepWarm = false;
    };

    EnginePool(std::string mode, std::vector<ChildProcess::Argv> stages, Timing timing,
               EngineTally& tally);
    ~EnginePool();

    const std::string& Mode() const { return mode_; }

    // Translates one block of stream text; throws EngineError. A pipeline that fails is
    // replaced and the block tried once more on a fresh one; one that hangs is ended.
    std::string Translate(const std::string& stream);

    // Starts one pipeline and has it load its data (for keeping warm).
    void Warm();
    // The same, unless the direction already has a pipeline: the second direction of a
    // pivot loads while the first translates.
    void Prestart();
    // Stops the pipelines unused since the idle time.
    void StopIdle();

    std::vector<pid_t> Pids() const;
    size_t Running() const;
    // Kills every pipeline from any thread (service shutdown).
    void KillAll();

private:
    struct Instance {
        explicit Instance(const std::vector<ChildProcess::Argv>& stages) : pipeline(stages) {}
        ApertiumPipeline pipeline;
        bool busy = false;
        bool loading = false; // started, its first block not answered yet
        std::chrono::steady_clock::time_point busySince;
        std::chrono::steady_clock::time_point lastUsed;
    };

    Instance* acquire(std::chrono::steady_clock::time_point deadline, bool forWarming);
    void release(Instance* instance, bool keep);
    bool startLocked(Instance& instance);
    bool prepare(Instance& instance);

    const std::string mode_;
    const std::vector<ChildProcess::Argv> stages_;
    const Timing timing_;
    EngineTally& tally_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::deque<uint64_t> queue_; // tickets of waiting requests, oldest first
    uint64_t nextTicket_ = 0;
    int warming_ = 0;       // pipelines loading for Warm: requests wait for them
    uint64_t replaced_ = 0; // pipelines ended by a failure whose successor is not started yet
};

} // namespace pvservice
