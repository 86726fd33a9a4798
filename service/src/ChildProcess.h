#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pvservice {

// A program, or a pipeline of programs, started without a shell in a process group of its
// own: our end writes to the first stage's standard input and reads the last stage's
// output, each stage feeds the next through a pipe, every other descriptor of ours is
// closed in them. Every stage is our own child, so the death of any one of them is seen
// at once (Alive), and ending the group ends them all.
class ChildProcess {
public:
    using Argv = std::vector<std::string>;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False (with errno kept) when a program could not be started; nothing is left running.
    bool Start(const Argv& argv) { return Start(std::vector<Argv>{argv}); }
    bool Start(const std::vector<Argv>& stages);
    bool Running() const { return pid_ > 0; }
    // The group's leader (the first stage).
    pid_t Pid() const { return pid_; }
    // Every stage still running, first to last; empty when not running.
    std::vector<pid_t> Pids() const;
    // True while every stage runs; a stage that has ended is reaped and makes it false.
    bool Alive();

    // Writes all of data; false when the first stage has gone.
    bool Write(const std::string& data);

    enum class ReadResult { Ok, Closed, TimedOut };
    // Appends to out until it holds the byte `until`, the child closes its output, or
    // the deadline passes.
    ReadResult ReadUntil(char until, std::string& out,
                         std::chrono::steady_clock::time_point deadline);
    // Drops whatever output is already waiting.
    void Drain();
    // True when the last stage has closed its output (it ended or is ending).
    bool OutputClosed() const;

    // Ends the group (TERM, then KILL) and reaps every stage.
    void Stop();
    // Kills the group from any thread; whoever waits on its output then sees it close.
    void Kill();

private:
    std::atomic<pid_t> pid_{-1};
    mutable std::mutex pidsMutex_;
    std::vector<pid_t> pids_; // stages not yet reaped
    int in_ = -1;
    int out_ = -1;
};

// Runs a program to its end and returns its standard output; empty on failure.
std::string CaptureOutput(const std::vector<std::string>& argv);

} // namespace pvservice
