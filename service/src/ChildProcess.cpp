#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pvservice {

namespace {

bool spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd, pid_t& pid) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    // Our listening socket and client connections must not live on in the engines.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_USEVFORK);
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errno = rc;
        return false;
    }
    return true;
}

} // namespace

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& argv) {
    Stop();
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    pid_t pid = -1;
    const bool ok = spawn(argv, toChild[0], fromChild[1], pid);
    const int saved = errno;
    close(toChild[0]);
    close(fromChild[1]);
    if (!ok) {
        close(toChild[1]);
        close(fromChild[0]);
        errno = saved;
        return false;
    }
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
    return true;
}

bool ChildProcess::Write(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(in_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

ChildProcess::ReadResult ChildProcess::ReadUntil(char until, std::string& out,
                                                 std::chrono::steady_clock::time_point deadline) {
    char buffer[16384];
    size_t searched = 0;
    for (;;) {
        if (out.find(until, searched) != std::string::npos)
            return ReadResult::Ok;
        searched = out.size();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ReadResult::TimedOut;
        pollfd p{out_, POLLIN, 0};
        const int rc = poll(&p, 1, static_cast<int>(left.count()));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return ReadResult::Closed;
        if (rc == 0)
            return ReadResult::TimedOut;
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ReadResult::Closed;
        out.append(buffer, static_cast<size_t>(n));
    }
}

void ChildProcess::Drain() {
    char buffer[4096];
    for (;;) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            return;
        if (read(out_, buffer, sizeof buffer) <= 0)
            return;
    }
}

void ChildProcess::Kill() {
    const pid_t pid = pid_;
    if (pid > 0)
        kill(-pid, SIGKILL);
}

void ChildProcess::Stop() {
    if (in_ >= 0)
        close(in_);
    if (out_ >= 0)
        close(out_);
    in_ = out_ = -1;
    const pid_t pid = pid_;
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // The leader is gone; stages still running with it go as well.
            kill(-pid, SIGKILL);
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid_ = -1;
}

std::string CaptureOutput(const std::vector<std::string>& argv) {
    int fromChild[2];
    if (pipe2(fromChild, O_CLOEXEC) != 0)
        return {};
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t pid = -1;
    const bool ok = devNull >= 0 && spawn(argv, devNull, fromChild[1], pid);
    if (devNull >= 0)
        close(devNull);
    close(fromChild[1]);
    std::string out;
    if (ok) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fromChild[0], buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            out.clear();
    }
    close(fromChild[0]);
    return out;
}

} // namespace pvservice
