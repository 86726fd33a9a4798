/*
 * Runs the service binary as a child process for tests. Start spawns it with standard output on a
 * pipe and reads the first line to learn which port it bound. It then keeps the pid, which Stop
 * and WaitExit later reap. pid_ is -1 whenever no child is left to reap. WaitExit stores the exit
 * status in exited_, so asking again after the child is reaped returns the same value. The
 * destructor calls Stop, so a test that returns early still ends the child. ReadFile returns a
 * whole file, such as the captured standard error.
 */
#include "ServiceProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so that the child inherits the test's own environment.
extern char** environ;

ServiceProcess::~ServiceProcess() {
    Stop();
}

bool ServiceProcess::Start(const std::vector<std::string>& extraArguments,
                           const std::string& errorFile) {
    // Port 0 makes the kernel pick a free port. The extra arguments follow it, so one of them can
    // override the address.
    std::vector<std::string> args = {PARLAVOX_SERVICE, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    // argv points into the strings held by args, so args must stay alive until posix_spawn has
    // returned.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // O_CLOEXEC keeps both pipe ends out of other programs. The dup2 action still gives the child
    // a copy on stdout, because dup2 clears that flag on the new descriptor.
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // When no error file is named, the child writes its standard error to the test's own.
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once; otherwise read would never see end of stream when
    // the child exits.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        pid_ = -1;
        return false;
    }
    // "listening on http://127.0.0.1:PORT/"
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Reads until a line break arrives or a minute passes. The 200 ms poll lets the deadline be
    // checked even while the child says nothing.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        // Zero means the child closed stdout, for example by exiting, and a negative value is a
        // read error; either ends the wait.
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.rfind("listening on http://127.0.0.1:", 0) != 0 || colon == std::string::npos) {
        // Ended already (a refusal to start), or hung: keep its status for WaitExit.
        if (WaitExit(std::chrono::seconds(30)) == -2)
            Stop();
        return false;
    }
    port_ = std::stoi(line.substr(colon + 1));
    // Start reports success only for a positive port.
    return port_ > 0;
}

std::string ServiceProcess::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int ServiceProcess::WaitExit(std::chrono::milliseconds limit) {
    // Once the child has been reaped, pid_ is -1, and every later call returns the status stored
    // on the first reap.
    if (pid_ <= 0)
        return exited_;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, so this polls every 20 ms until it is
    // reaped or the limit passes.
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > deadline)
            return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    // A child that ended by a signal gets -1, the same value Stop uses for a kill.
    exited_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exited_;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives a failed stream and so an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int ServiceProcess::Stop() {
    if (pid_ <= 0)
        return -1;
    // SIGTERM comes first so that the service can shut down in its own way; the loop then gives it
    // up to a minute.
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            // Past the deadline, SIGKILL and a blocking waitpid make sure the child is reaped
            // before pid_ is cleared.
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    // A service that dies from the SIGTERM itself, rather than exiting, also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
