#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// The real parlavox-service, started for a test on a free port of 127.0.0.1 and ended
// with SIGTERM as a service manager would.
class ServiceProcess {
public:
    ~ServiceProcess();

    // Starts the service and waits (up to a minute) until it says where it listens.
    // Later arguments win, so a "--listen" among them replaces the free port.
    // Standard error goes to `errorFile` when one is named.
    bool Start(const std::vector<std::string>& extraArguments = {},
               const std::string& errorFile = {});
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Url(const std::string& path) const;

    // Sends SIGTERM and waits; returns the exit status (-1 if it had to be killed).
    int Stop();
    // Waits for the service to end by itself: its exit status, -1 when it was killed by
    // a signal, -2 when it still runs after `limit`.
    int WaitExit(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int exited_ = -1;
};

// Everything in a file (a service's standard error), or empty.
std::string ReadFile(const std::string& path);
