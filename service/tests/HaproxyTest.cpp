// Two copies of the service behind HAProxy with the shipped configuration: load goes on
// while one copy is killed, and no request fails but those that copy held at that moment.

#include "RawHttp.h"
#include "ServiceProcess.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Binding to port 0 (the zeroed address) makes the kernel pick a free loopback port, which
// getsockname reads back. The socket is closed so HAProxy can bind the port.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    close(fd);
    return ntohs(addr.sin_port);
}

// HAProxy in the foreground on the shipped configuration, the addresses in its environment.
class Haproxy {
public:
    // Copies the parent's environment and adds the three addresses the configuration reads. envp
    // points into the strings of env, which stays alive until posix_spawn returns. "-db" keeps
    // HAProxy in the foreground, so pid_ is the process that serves and the one the destructor
    // stops.
    bool Start(int front, int copy1, int copy2) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back("PARLAVOX_FRONT=127.0.0.1:" + std::to_string(front));
        env.push_back("PARLAVOX_COPY1=127.0.0.1:" + std::to_string(copy1));
        env.push_back("PARLAVOX_COPY2=127.0.0.1:" + std::to_string(copy2));
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string args[] = {HAPROXY, "-f", PARLAVOX_HAPROXY_CONFIG, "-db"};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
        return posix_spawn(&pid_, HAPROXY, nullptr, nullptr, argv, envp.data()) == 0;
    }
    // Stops HAProxy with SIGTERM and reaps it, so no child or listener outlives the test. Nothing
    // is done when Start was never called.
    ~Haproxy() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// Cycles three request kinds by i % 3: a dictionary search, a translation form POST and the home
// page. "Connection: close" makes each exchange a new connection that HAProxy can send to either
// copy.
std::string request(int i) {
    switch (i % 3) {
    case 0:
        return "GET /search?q=dog HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    case 1: {
        const std::string body = "lp=en_de&trtext=house";
        return "POST /translate HTTP/1.1\r\nHost: a\r\nConnection: close\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    default:
        return "GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    }
}

bool answered(int i, const std::optional<RawHttp::Response>& res) {
    if (!res || res->status != 200)
        return false;
    // This is indexed the same way as request: for i = 4, 4 % 3 is 1, so the POST answer must
    // contain "Haus".
    const char* expected[] = {"canine", "Haus", "frmTrText"};
    return res->body.find(expected[i % 3]) != std::string::npos;
}

} // namespace

TEST(Haproxy, KillingOneCopyFailsNoRequestButThoseItHeld) {
    ServiceProcess first, second;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    const int front = freePort();
    Haproxy haproxy;
    ASSERT_TRUE(haproxy.Start(front, first.Port(), second.Port()));
    // Up when it answers, and both copies found healthy.
    bool up = false;
    // Polls up to 100 times at 200 ms intervals, which is about 20 s in all.
    for (int i = 0; i < 100 && !up; ++i) {
        std::this_thread::sleep_for(200ms);
        const auto res = Exchange(front, "GET /ready HTTP/1.1\r\nHost: a\r\n\r\n", 2s);
        up = res && res->body == "parlavox-service ready\n";
    }
    ASSERT_TRUE(up) << "HAProxy did not come up on port " << front;
    std::this_thread::sleep_for(1500ms);

    struct Outcome {
        Clock::time_point start, end;
        bool ok;
    };
    std::mutex mutex;
    std::vector<Outcome> outcomes;
    std::atomic<bool> done{false};
    std::vector<std::thread> clients;
    // Thread t sends i = t, t+6, t+12, and so on. Since 6 is a multiple of 3, each thread sends a
    // single kind, and two threads share each kind.
    for (int t = 0; t < 6; ++t)
        clients.emplace_back([&, t] {
            for (int i = t; !done; i += 6) {
                const auto start = Clock::now();
                // The 60 s limit bounds each exchange, so every thread sees done and can be
                // joined.
                const bool ok = answered(i, Exchange(front, request(i), 60s));
                std::lock_guard lock(mutex);
                outcomes.push_back({start, Clock::now(), ok});
            }
        });
    // About 3 s of load before the kill and 4 s after, so both counts can exceed 10.
    std::this_thread::sleep_for(3s);
    const auto killedAt = Clock::now();
    kill(first.Pid(), SIGKILL);
    std::this_thread::sleep_for(4s);
    done = true;
    for (std::thread& c : clients)
        c.join();

    size_t before = 0, after = 0, heldWhenKilled = 0, failedElsewhere = 0, failedHeld = 0;
    for (const Outcome& o : outcomes) {
        // A request is held when its span covers the kill instant. Any failure outside that window
        // counts as failedElsewhere, which must stay zero.
        const bool held = o.start <= killedAt && o.end >= killedAt;
        before += o.end < killedAt;
        after += o.start > killedAt;
        heldWhenKilled += held;
        if (!o.ok)
            (held ? failedHeld : failedElsewhere) += 1;
    }
    std::printf("%zu requests: %zu before the kill, %zu in flight, %zu after; failed: %zu in "
                "flight, %zu others\n",
                outcomes.size(), before, heldWhenKilled, after, failedHeld, failedElsewhere);
    EXPECT_GT(before, 10u);
    EXPECT_GT(after, 10u); // the other copy carried on alone
    EXPECT_EQ(failedElsewhere, 0u);
    EXPECT_LE(failedHeld, heldWhenKilled);
    // The surviving copy must still exit cleanly with status 0.
    EXPECT_EQ(second.Stop(), 0);
}
