#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pvservice {

// A program started without a shell in a process group of its own, its standard input
// and output on pipes, every other descriptor of ours closed in it. Ending it ends the
// whole group, so a shell pipeline goes with all its stages.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False (with errno kept) when the program could not be started.
    bool Start(const std::vector<std::string>& argv);
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Writes all of data; false when the child has gone.
    bool Write(const std::string& data);

    enum class ReadResult { Ok, Closed, TimedOut };
    // Appends to out until it holds the byte `until`, the child closes its output, or
    // the deadline passes.
    ReadResult ReadUntil(char until, std::string& out,
                         std::chrono::steady_clock::time_point deadline);
    // Drops whatever output is already waiting.
    void Drain();

    // Ends the group (TERM, then KILL) and reaps the child.
    void Stop();
    // Kills the group from any thread; whoever waits on its output then sees it close.
    void Kill();

private:
    std::atomic<pid_t> pid_{-1};
    int in_ = -1;
    int out_ = -1;
};

// Runs a program to its end and returns its standard output; empty on failure.
std::string CaptureOutput(const std::vector<std::string>& argv);

} // namespace pvservice
