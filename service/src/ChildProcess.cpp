/*
 * Starts a chain of programs with posix_spawnp, each stage's output piped into the next, all in
 * one process group led by the first stage, and talks to it through in_ (the first stage's input)
 * and out_ (the last stage's output). pid_ holds the group id, and pids_ holds the unreaped stages
 * under pidsMutex_, so Pids can be read from another thread while Alive and Stop reap. Start must
 * come before Write, ReadUntil and Drain; Stop closes both ends, signals the group and reaps every
 * stage. CaptureOutput uses the same spawn helper for a one-shot program read to its end.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pvservice {

namespace {

// Starts argv[0], looked up on PATH, with its stdin and stdout replaced by the given descriptors,
// in process group `group`; 0 makes the child the leader of a new group. On failure errno holds
// the spawn error.
bool spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd, pid_t group,
           pid_t& pid) {
    if (argv.empty()) {
        errno = EINVAL;
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    // Our listening socket, client connections and the other stages' pipes must not live
    // on in the engines.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The child starts with no blocked signals and every signal at its default action, whatever
    // this thread blocks or ignores.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, group);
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

void closeIfOpen(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Start(const std::vector<Argv>& stages) {
    // A running pipeline is ended first, so Start may be called again on the same object.
    Stop();
    if (stages.empty()) {
        errno = EINVAL;
        return false;
    }
    int toChild[2];
    // O_CLOEXEC keeps our pipe ends out of every child; the dup2 onto descriptors 0 and 1 makes
    // copies that survive exec.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    in_ = toChild[1];
    int feed = toChild[0]; // what the next stage reads
    std::vector<pid_t> started;
    pid_t group = 0;
    for (const Argv& stage : stages) {
        int next[2];
        if (pipe2(next, O_CLOEXEC) != 0)
            break;
        pid_t pid = -1;
        const bool ok = spawn(stage, feed, next[1], group, pid);
        const int saved = errno;
        // Our copies of the stage's read end and write end are closed at once, so each pipe's only
        // writer is a stage, and its reader sees end-of-file when that stage exits.
        close(feed);
        close(next[1]);
        feed = next[0];
        if (!ok) {
            errno = saved;
            break;
        }
        if (group == 0)
            group = pid;
        started.push_back(pid);
    }
    if (started.size() != stages.size()) {
        // errno from the failed step is saved because the cleanup calls below may change it.
        const int saved = errno;
        close(feed);
        closeIfOpen(in_);
        if (group > 0)
            kill(-group, SIGKILL);
        for (const pid_t pid : started)
            waitpid(pid, nullptr, 0);
        errno = saved;
        return false;
    }
    out_ = feed;
    {
        std::lock_guard lock(pidsMutex_);
        pids_ = std::move(started);
    }
    // pid_ is set last, so Running and Kill see the group only once out_ and pids_ are in place.
    pid_ = group;
    return true;
}

std::vector<pid_t> ChildProcess::Pids() const {
    std::lock_guard lock(pidsMutex_);
    std::vector<pid_t> running;
    for (const pid_t pid : pids_)
        if (pid > 0)
            running.push_back(pid);
    return running;
}

bool ChildProcess::Alive() {
    if (pid_ <= 0)
        return false;
    std::lock_guard lock(pidsMutex_);
    bool alive = true;
    for (pid_t& pid : pids_) {
        // A reaped stage is marked -1, so no later waitpid or Pids call uses its number again.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid)
            pid = -1;
        alive = alive && pid > 0;
    }
    return alive;
}

bool ChildProcess::OutputClosed() const {
    if (out_ < 0)
        return true;
    pollfd p{out_, POLLIN, 0};
    // A hang-up with no readable data means nothing is left to read; while POLLIN is still set,
    // output waits and the end does not count as closed yet.
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0 && !(p.revents & POLLIN);
}

bool ChildProcess::Write(const std::string& data) {
    // A first stage that has died makes the write fail with EPIPE; the SIGPIPE that comes
    // with it is held back for this thread and taken, so it never ends the process.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        // Short writes resume from `done`; when the pipe is full this blocks until the first stage
        // reads.
        const ssize_t n = write(in_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!ok && errno == EPIPE) {
        // The zero timeout only takes a SIGPIPE that is already pending; it never waits.
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return ok;
}

ChildProcess::ReadResult ChildProcess::ReadUntil(char until, std::string& out,
                                                 std::chrono::steady_clock::time_point deadline) {
    char buffer[16384];
    // `searched` marks how much of out was scanned, so each pass looks only at new bytes; a NUL
    // already in out returns Ok before any read.
    size_t searched = 0;
    for (;;) {
        if (out.find(until, searched) != std::string::npos)
            return ReadResult::Ok;
        searched = out.size();
        // The poll timeout is worked out again from the deadline on each pass, so many small reads
        // still end by the deadline; under one millisecond left rounds to zero and counts as timed
        // out.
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
        // A read of zero bytes means every writer to the last pipe has closed, so the last stage
        // has ended.
        if (n <= 0)
            return ReadResult::Closed;
        out.append(buffer, static_cast<size_t>(n));
    }
}

void ChildProcess::Drain() {
    char buffer[4096];
    for (;;) {
        pollfd p{out_, POLLIN, 0};
        // The zero timeout makes this read only what is already waiting, so it never blocks.
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            return;
        if (read(out_, buffer, sizeof buffer) <= 0)
            return;
    }
}

void ChildProcess::Kill() {
    const pid_t pid = pid_;
    // The negative pid signals the whole group; pid_ is read once, so the check and the kill use
    // the same value.
    if (pid > 0)
        kill(-pid, SIGKILL);
}

void ChildProcess::Stop() {
    closeIfOpen(in_);
    closeIfOpen(out_);
    const pid_t group = pid_;
    if (group <= 0)
        return;
    // Taken out first, so readers of Pids are not held while the stages end.
    std::vector<pid_t> pids;
    {
        std::lock_guard lock(pidsMutex_);
        pids.swap(pids_);
    }
    kill(-group, SIGTERM);
    // Each stage gets half a second to end on its own, then the rest are killed.
    for (int i = 0; i < 50; ++i) {
        bool left = false;
        for (pid_t& pid : pids) {
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid)
                pid = -1;
            left = left || pid > 0;
        }
        if (!left)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stages still left after the wait are killed and then reaped with a blocking waitpid; stages
    // already reaped are -1 and skipped.
    kill(-group, SIGKILL);
    for (const pid_t pid : pids)
        if (pid > 0)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
    pid_ = -1;
}

std::string CaptureOutput(const std::vector<std::string>& argv) {
    int fromChild[2];
    if (pipe2(fromChild, O_CLOEXEC) != 0)
        return {};
    // Standard input comes from /dev/null, so a program that reads it sees end-of-file at once.
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t pid = -1;
    const bool ok = devNull >= 0 && spawn(argv, devNull, fromChild[1], 0, pid);
    if (devNull >= 0)
        close(devNull);
    // Our copy of the write end is closed before reading, or read would never see end-of-file.
    close(fromChild[1]);
    std::string out;
    if (ok) {
        char buffer[4096];
        ssize_t n;
        // The output is read to the end before waitpid, so a program writing more than a pipe
        // holds cannot block on a full pipe.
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
        // Output of a program that exited non-zero or was ended by a signal is dropped, so callers
        // get either empty or complete output.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            out.clear();
    }
    close(fromChild[0]);
    return out;
}

} // namespace pvservice
