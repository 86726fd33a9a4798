#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The real parlavox-service, started for a test on a free port of 127.0.0.1 and ended
// with SIGTERM as a service manager would.
class ServiceProcess {
public:
    ~ServiceProcess();

    // Starts the service and waits (up to a minute) until it says where it listens.
    bool Start(const std::vector<std::string>& extraArguments = {});
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Url(const std::string& path) const;

    // Sends SIGTERM and waits; returns the exit status (-1 if it had to be killed).
    int Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};
