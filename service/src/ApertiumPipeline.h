#pragma once

#include "ChildProcess.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

namespace pvservice {

// Raised when a translation engine cannot answer: missing data, a dead or stuck pipeline,
// or every engine busy for too long.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One Apertium direction kept running in null-flush mode: a block of stream text ended by
// NUL goes in, its translation ended by NUL comes out, and the ten or so stages stay
// loaded between requests. One block at a time; a pipeline that dies or stalls is
// restarted.
class ApertiumPipeline {
public:
    // command: the shell pipeline for the mode, already in null-flush form.
    ApertiumPipeline(std::string mode, std::string command);

    const std::string& Mode() const { return mode_; }

    // Starts the pipeline if it is not running and has it load its data.
    void Warm();
    // Marks the pipeline as about to warm, before the thread that warms it runs.
    void WillWarm() { warming_ = true; }

    // Translates one block of stream text (see StreamFormat). `wait` bounds the time spent
    // queueing behind other requests, `work` the time the engine may take.
    std::string Translate(const std::string& stream, std::chrono::milliseconds wait,
                          std::chrono::milliseconds work);

    // Ends the pipeline from any thread, so a warm-up in progress gives up at once.
    void Kill() { process_.Kill(); }

    // How many times the pipeline was (re)started; for tests and logs.
    int Starts() const { return starts_; }
    pid_t Pid() const { return process_.Pid(); }

private:
    bool startLocked();
    bool exchangeLocked(const std::string& stream, std::chrono::milliseconds work, std::string& out,
                        bool& timedOut);

    std::string mode_;
    std::string command_;
    std::timed_mutex mutex_;
    // While the first start loads its data, requests wait for it rather than give up.
    std::atomic<bool> warming_{false};
    ChildProcess process_;
    int starts_ = 0;
};

} // namespace pvservice
