// HTTP as hostile and unusual clients speak it, on plain sockets against the real service:
// malformed and ambiguous requests, pipelining, slow clients, limits, stopping and the
// service's own endpoints.

#include "RawHttp.h"
#include "ServiceProcess.h"

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Set by the environment's SetUp before any test runs and cleared in TearDown after all of them,
// so every test that uses it shares the one service started with a 2 s read deadline.
ServiceProcess* service = nullptr;

// One service for the tests that need no options of their own: the read deadline is
// short so that slow clients are cut within the test's time.
class ProtocolEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        service = &process_;
        ASSERT_TRUE(process_.Start({"--read-deadline", "2"})) << "parlavox-service did not start";
    }
    void TearDown() override {
        EXPECT_EQ(process_.Stop(), 0);
        service = nullptr;
    }

private:
    ServiceProcess process_;
};

// Registering at static initialisation makes gtest start the service once, before the first test;
// gtest takes ownership of the environment object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ProtocolEnvironment);

// Each string in extra must end in CRLF, because the request's closing blank line is appended
// after it.
std::string get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// Content-Length is the body's byte count, so a body with multibyte UTF-8 is announced correctly.
// Extra headers go after it and before the blank line.
std::string post(const std::string& path, const std::string& body, const std::string& extra = "") {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// Form encoding: in the default C locale only ASCII letters and digits pass through, a space
// becomes '+', and every other byte, including each byte of a UTF-8 sequence, becomes %XX. For
// example, "a b!" gives "a+b%21".
std::string percentEncoded(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c))
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// The value of one sample of /metrics, or -1.
double sample(const std::string& metrics, const std::string& name) {
    // The match needs a newline before the name, so it only finds a name that starts a line. With
    // "\nq_depth 3\n" and name "q_depth", at points to the newline, at + 7 + 2 points to "3", and
    // stod reads 3.
    const size_t at = metrics.find("\n" + name + " ");
    if (at == std::string::npos)
        return -1;
    return std::stod(metrics.substr(at + name.size() + 2));
}

// A line of Prometheus' text format: "# HELP ..." / "# TYPE ...", or
// name{label="value",...} number.
bool wellFormedSample(const std::string& line) {
    // rfind with position 0 is a prefix test, so the only comment lines accepted are HELP and TYPE
    // lines.
    if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0)
        return true;
    // The metric name must be a non-empty run of lowercase letters and underscores, followed by
    // something. A line that is all name, or that starts with another character, fails.
    size_t at = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz_");
    if (at == 0 || at == std::string::npos)
        return false;
    if (line[at] == '{') {
        const size_t close = line.find('}', at);
        if (close == std::string::npos)
            return false;
        std::string labels = line.substr(at + 1, close - at - 1);
        // Each label is a lowercase name, then =", then a value up to the next quote. For
        // kind="ready",le="+Inf": eq is 4, endQuote is the quote after ready, erasing through it
        // leaves ,le="+Inf", and the comma is dropped before the next label.
        while (!labels.empty()) {
            const size_t eq = labels.find("=\"");
            const size_t endQuote = eq == std::string::npos ? eq : labels.find('"', eq + 2);
            if (eq == 0 || endQuote == std::string::npos ||
                labels.substr(0, eq).find_first_not_of("abcdefghijklmnopqrstuvwxyz") !=
                    std::string::npos)
                return false;
            labels.erase(0, endQuote + 1);
            if (!labels.empty() && labels.front() == ',')
                labels.erase(0, 1);
        }
        at = close + 1;
    }
    // Exactly one space must follow, and the number must use the whole rest of the line. strtod
    // accepts values such as 3, 0.25 or +Inf.
    if (line[at] != ' ' || at + 1 >= line.size())
        return false;
    char* end = nullptr;
    std::strtod(line.c_str() + at + 1, &end);
    return *end == '\0';
}

// If no answer arrives this returns an empty text, so sample then gives -1 for every name.
std::string metrics(int port) {
    const auto res = Exchange(port, get("/metrics"));
    return res ? res->body : std::string();
}

// The service's child processes: its engines, each leading a process group.
int childrenOf(pid_t parent) {
    // Reads /proc/<pid>/stat for each numeric entry. Names such as "." or "self" give atoi 0 and
    // are skipped. Only direct children are counted.
    int count = 0;
    DIR* proc = opendir("/proc");
    while (const dirent* d = proc ? readdir(proc) : nullptr) {
        std::ifstream stat("/proc/" + std::string(d->d_name) + "/stat");
        std::string line;
        if (std::atoi(d->d_name) <= 0 || !std::getline(stat, line))
            continue;
        // The command name sits in parentheses and may itself contain spaces or ')', so the last
        // ')' is searched for. close + 2 skips ") ", and state and then the parent pid follow.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        count += ppid == parent;
    }
    if (proc)
        closedir(proc);
    return count;
}

} // namespace

// First, before any test asks for a machine translation.
TEST(Engines, StartOnTheirFirstRequestUnlessKeptWarm) {
    // This needs gtest's default order, which runs the tests in this file as declared, so that no
    // earlier test has started an engine.
    EXPECT_EQ(childrenOf(service->Pid()), 0);
    const std::string body = "lp=en_es&trtext=" + percentEncoded("The house is big.");
    // The long limit leaves room for an engine to start on this first translation.
    const auto res = Exchange(service->Port(), post("/translate", body), 120s);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("casa"), std::string::npos);
    EXPECT_GE(childrenOf(service->Pid()), 1);
}

TEST(Protocol, RefusesMalformedAndAmbiguousRequests) {
    // Used only by the header-count and header-size cases, which build their requests by
    // concatenation.
    const std::string host = "Host: a\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"two different lengths",
         "POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Length: 40\r\n\r\n"
         "lp=en",
         400},
        {"length not a number", "POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: 5a\r\n\r\n",
         400},
        {"negative length", "POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n",
         400},
        {"length as a list", "POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: 5, 5\r\n\r\n",
         400},
        {"chunked body",
         "POST /translate HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"chunked and a length",
         "POST /translate HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n"
         "Content-Length: 3\r\n\r\n",
         400},
        {"HTTP/1.1 without Host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"two Host headers", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"HTTP/2 request line", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505},
        {"not HTTP", "HELLO\r\n\r\n", 400},
        {"two spaces in the request line", "GET  / HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"header without colon", "GET / HTTP/1.1\r\nHost: a\r\nbroken\r\n\r\n", 400},
        {"space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
        {"folded header", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\r\n c\r\n\r\n", 400},
        {"control byte in a value", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\x01\r\n\r\n", 400},
        {"absolute address", "GET http://a/ HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"unknown expectation",
         "POST /translate HTTP/1.1\r\nHost: a\r\nExpect: gold\r\n"
         "Content-Length: 3\r\n\r\n",
         417},
        {"too many headers",
         "GET / HTTP/1.1\r\n" + host +
             [] {
                 // 1000 short headers, each under 10 bytes: the count alone is over the limit,
                 // while the total size stays modest.
                 std::string h;
                 for (int i = 0; i < 1000; ++i)
                     h += "X-" + std::to_string(i) + ": 1\r\n";
                 return h;
             }() +
             "\r\n",
         431},
        {"one huge header",
         "GET / HTTP/1.1\r\n" + host + "X-A: " + std::string(20000, 'a') + "\r\n\r\n", 431},
        {"address too long", get("/search?q=" + std::string(10000, 'a')), 414},
        {"body past the limit, announced",
         "POST /translate HTTP/1.1\r\nHost: a\r\n"
         "Content-Length: 10000000\r\n\r\n",
         413},
    };
    // Each case gets a fresh connection, because the service is expected to close after every
    // refusal.
    for (const Case& c : cases) {
        RawHttp client(service->Port());
        ASSERT_TRUE(client.Connected());
        client.Send(c.request);
        const auto res = client.Read(5s);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        EXPECT_NE(res->body.find("<h1>Error"), std::string::npos) << c.what;
        // After a request it cannot read, the service cannot know where the next begins.
        EXPECT_EQ(res->header("connection"), "close") << c.what;
        EXPECT_TRUE(client.ClosedWithin(5s)) << c.what;
    }
    // After all these refusals, the shared service must still answer a normal request.
    EXPECT_EQ(Exchange(service->Port(), get("/ready"))->status, 200);
}

TEST(Protocol, MethodsAnAddressDoesNotTakeGet405WithAllow) {
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* allow;
    } cases[] = {
        {"PUT", "/", 405, "GET, HEAD"},
        {"DELETE", "/translate", 405, "GET, HEAD, POST"},
        {"POST", "/ready", 405, "GET, HEAD"},
        {"POST", "/search?q=dog", 405, "GET, HEAD"},
        {"PATCH", "/parlavox", 405, "GET, HEAD"},
        {"OPTIONS", "/parlavox/update/v1.9.txt", 405, "GET, HEAD"},
        {"PUT", "/nowhere", 404, ""},
    };
    // One connection is used for every case, so each refusal must keep it open or the next Read
    // would fail.
    RawHttp client(service->Port());
    for (const Case& c : cases) {
        client.Send(std::string(c.method) + " " + c.path + " HTTP/1.1\r\nHost: a\r\n\r\n");
        const auto res = client.Read();
        ASSERT_TRUE(res) << c.method << " " << c.path;
        EXPECT_EQ(res->status, c.status) << c.method << " " << c.path;
        // The 404 case expects no Allow header, since that address does not exist for any method.
        EXPECT_EQ(res->header("allow"), c.allow) << c.method << " " << c.path;
        // A well-formed request refused keeps its connection.
        EXPECT_EQ(res->header("connection"), "keep-alive");
    }
}

TEST(Protocol, AcceptsWhatRealClientsSend) {
    struct Case {
        const char* what;
        std::string request;
        std::string body; // expected
    } cases[] = {
        {"HTTP/1.0 without Host", "GET /ready HTTP/1.0\r\n\r\n", "parlavox-service ready\n"},
        {"the same length twice",
         "POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n",
         ""},
        {"bare line feeds", "GET /parlavox/update/v1.9.txt HTTP/1.1\nHost: a\n\n", "0"},
        {"a stray line break first",
         "\r\nGET /parlavox/update/v1.8.txt HTTP/1.1\r\nHost: a\r\n\r\n", "1"},
        {"odd case in names", "GET /ready HTTP/1.1\r\nhOsT: a\r\nCONNECTION: close\r\n\r\n",
         "parlavox-service ready\n"},
        {"percent-encoded path", get("/%72eady"), "parlavox-service ready\n"},
    };
    for (const Case& c : cases) {
        // Each case uses its own connection, so a Connection: close in one case cannot affect the
        // others.
        const auto res = Exchange(service->Port(), c.request);
        ASSERT_TRUE(res) << c.what;
        // The only case with an empty expected body is the repeated Content-Length of 0. It is
        // framed well, so it is read whole and then refused as an empty form.
        if (c.body.empty()) {
            EXPECT_EQ(res->status, 400) << c.what; // an empty form, read whole
            continue;
        }
        EXPECT_EQ(res->status, 200) << c.what;
        EXPECT_EQ(res->body, c.body) << c.what;
    }
}

TEST(Protocol, ReadyAnswersPlainTextAndHead) {
    const auto res = Exchange(service->Port(), get("/ready"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->header("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(res->body, "parlavox-service ready\n");
    // Exchange sees the HEAD prefix and reads no body. The length must still be the 23 bytes that
    // the GET body above has.
    const auto head = Exchange(service->Port(), "HEAD /ready HTTP/1.1\r\nHost: a\r\n\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->header("content-length"), "23");
}

TEST(Protocol, PipelinedRequestsAreAnsweredInOrder) {
    const std::string batch = get("/parlavox/update/v1.9.txt") +
                              post("/translate", "lp=en_de&trtext=house") +
                              get("/parlavox/update/v1.8.txt") + get("/search?q=dog") +
                              "HEAD /ready HTTP/1.1\r\nHost: a\r\n\r\n" + get("/ready");
    // The batch is run once with the sending side left open and once half-closed, because the
    // service must answer everything already received even after the client has stopped sending.
    for (const bool halfClose : {false, true}) {
        RawHttp client(service->Port());
        ASSERT_TRUE(client.Send(batch)); // one write: the requests arrive together
        if (halfClose)
            client.ShutdownWrite(); // done sending, still reading
        const auto first = client.Read();
        // The limits differ by request: a translation may need an engine and gets 60 s, and the
        // search gets 30 s.
        const auto second = client.Read(60s);
        const auto third = client.Read();
        const auto fourth = client.Read(30s);
        // head is true because the HEAD answer announces 23 bytes but sends none. Without it, Read
        // would take the sixth response's bytes as this body.
        const auto fifth = client.Read(10s, true);
        const auto sixth = client.Read();
        ASSERT_TRUE(first && second && third && fourth && fifth && sixth) << halfClose;
        EXPECT_EQ(first->body, "0");
        EXPECT_NE(second->body.find("Haus"), std::string::npos);
        EXPECT_EQ(third->body, "1");
        EXPECT_NE(fourth->body.find("canine"), std::string::npos);
        EXPECT_EQ(fifth->status, 200);
        EXPECT_EQ(sixth->body, "parlavox-service ready\n");
        if (halfClose) {
            // With nothing left to read, the service is expected to close once the pipelined
            // answers are sent.
            EXPECT_TRUE(client.ClosedWithin(5s));
        }
    }
}

TEST(Protocol, ExpectContinueGetsTheGoAheadBeforeTheBody) {
    RawHttp client(service->Port());
    const std::string body = "lp=en_de&trtext=house";
    client.Send("POST /translate HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n");
    // Read parses a 1xx status with no body, so the final response stays in the buffer for the
    // next Read.
    const auto go = client.Read(5s);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->status, 100);
    client.Send(body);
    const auto res = client.Read(60s);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("Haus"), std::string::npos);
}

TEST(Protocol, BodyLimitAdmitsEveryTwoHundredWordTextAndHolds) {
    // 200 Russian words of 12 letters: 14 KB once percent-encoded, past the 8 KiB that
    // used to be the real limit.
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += std::string(i ? " " : "") +
                 "\xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4\xD1\x81\xD1\x82\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5"
                 "\xD0\xBD\xD0\xB8\xD0\xB5"; // "представление"
    const std::string body = "lp=ru_en&trtext=" + percentEncoded(words);
    ASSERT_GT(body.size(), 14000u);
    // The body is over 14 000 bytes, so getting neither 413 nor 400 shows that the limit admits it
    // and that the form was read.
    const auto res = Exchange(service->Port(), post("/translate", body), 60s);
    ASSERT_TRUE(res);
    EXPECT_NE(res->status, 413);
    EXPECT_NE(res->status, 400);
    // Past the limit, a body sent whole is refused too, and the answer still arrives.
    const auto huge = Exchange(service->Port(),
                               post("/translate", "lp=en_fr&trtext=" + std::string(300000, 'a')));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
}

TEST(SlowClients, ARequestThatTricklesIsCutAtTheReadDeadline) {
    // The whole request must arrive within 2 s (this service's --read-deadline), however
    // steadily the bytes come: in the headers, or in the body after them.
    const std::string headersThenBody = post("/translate", std::string(200, 'a')).substr(0, 140);
    for (const std::string& request :
         {get("/", "X-Slow: " + std::string(100, 'a') + "\r\n"), headersThenBody}) {
        RawHttp client(service->Port());
        // Both requests contain the blank line, so the first 100 bytes go at once. The remaining
        // 45 bytes of the GET and 40 of the POST then trickle in at about 4.5 s and 4 s, well past
        // the 2 s deadline.
        const size_t startAt = request.find("\r\n\r\n") == std::string::npos ? 0 : 100;
        client.Send(request.substr(0, startAt));
        const auto start = std::chrono::steady_clock::now();
        bool cut = false;
        // A byte every 100 ms would take 10 s and more.
        for (size_t i = startAt; i < request.size() && !cut; ++i) {
            // A failed send means the service has closed. The loop stops there, or after 8 s at
            // most.
            cut = !client.Send(request.substr(i, 1));
            std::this_thread::sleep_for(100ms);
            if (std::chrono::steady_clock::now() - start > 8s)
                break;
        }
        // The 408 answer may already be waiting in the socket even when sending failed, so it is
        // still read.
        const auto res = client.Read(5s);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 408);
        EXPECT_TRUE(client.ClosedWithin(5s));
    }
}

TEST(SlowClients, HundredsHeldWhileOthersAreAnsweredAtOnce) {
    ServiceProcess roomy;
    // A separate service with a 60 s deadline, so that the slow clients are not cut during the
    // test, and only 4 threads, so 300 held connections outnumber them.
    ASSERT_TRUE(roomy.Start({"--read-deadline", "60", "--threads", "4"}));
    std::vector<std::unique_ptr<RawHttp>> slow;
    for (int i = 0; i < 300; ++i) {
        // Odd i stops in the middle of a header, and even i sends 3 of the 100 promised body
        // bytes.
        slow.push_back(std::make_unique<RawHttp>(roomy.Port()));
        ASSERT_TRUE(slow.back()->Connected());
        // Headers begun, a body promised: each waits for more.
        slow.back()->Send(i % 2 ? "GET / HTTP/1.1\r\nHost: a\r\nX-Slow: "
                                : "POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: "
                                  "100\r\n\r\nlp=");
    }
    const auto ready = Exchange(roomy.Port(), get("/ready"), 5s);
    ASSERT_TRUE(ready) << "a plain request waited behind slow clients";
    EXPECT_EQ(ready->status, 200);
    const auto page = Exchange(roomy.Port(), get("/search?q=dog"), 10s);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The open-connection count must include all 300 slow clients.
    EXPECT_GE(sample(metrics(roomy.Port()), "parlavox_connections_open"), 300);
    EXPECT_EQ(roomy.Stop(), 0);
}

TEST(Lifecycle, SigtermEndsTheServiceWhateverClientsDo) {
    ServiceProcess stopping;
    ASSERT_TRUE(stopping.Start({"--read-deadline", "120"}));
    // One connection has sent 3 of 100 promised body bytes. The other keeps adding header bytes.
    // With the 120 s deadline, neither is cut during the test.
    RawHttp trickling(stopping.Port()), held(stopping.Port());
    held.Send("POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: 100\r\n\r\nlp=");
    trickling.Send("GET / HTTP/1.1\r\n");
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done && trickling.Send("X"))
            std::this_thread::sleep_for(100ms);
    });
    std::this_thread::sleep_for(500ms);
    const auto start = std::chrono::steady_clock::now();
    kill(stopping.Pid(), SIGTERM);
    // The service gets 10 s to exit after SIGTERM. A status of 0 is expected.
    const int status = stopping.WaitExit(10s);
    const auto took = std::chrono::steady_clock::now() - start;
    // The trickling loop also ends once a send fails after the service has closed. Setting done
    // before joining ends it in any case, before trickling goes out of scope.
    done = true;
    trickle.join();
    EXPECT_EQ(status, 0) << "still running 10 s after SIGTERM";
    std::printf("ended %.2f s after SIGTERM\n", std::chrono::duration<double>(took).count());
}

TEST(Lifecycle, IdleExitComesAfterMinutesWithoutARequest) {
    const std::string log = ::testing::TempDir() + "idle-exit.log";
    ServiceProcess idle;
    // 0.05 minutes: 3 s.
    ASSERT_TRUE(idle.Start({"--idle-exit", "0.05"}, log));
    // Requests keep it alive past the idle time...
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Exchange(idle.Port(), get("/ready"))) << "ended while still used";
        std::this_thread::sleep_for(500ms);
    }
    // ...a client trickling bytes that never make a request does not.
    RawHttp trickling(idle.Port());
    trickling.Send("GET / HTTP/1.1\r\n");
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done && trickling.Send("X"))
            std::this_thread::sleep_for(200ms);
    });
    // The trickling client keeps sending bytes all this time. The service must still exit within
    // 20 s and log the idle message.
    const int status = idle.WaitExit(20s);
    done = true;
    trickle.join();
    EXPECT_EQ(status, 0);
    EXPECT_NE(ReadFile(log).find("no request for 0.05 minutes; exiting"), std::string::npos)
        << ReadFile(log);
}

TEST(Lifecycle, ASecondCopyOnATakenPortFailsClearly) {
    const std::string log = ::testing::TempDir() + "second-copy.log";
    // This is the port the shared service already holds, so the second copy has to fail to bind
    // it.
    const std::string where = "127.0.0.1:" + std::to_string(service->Port());
    ServiceProcess second;
    EXPECT_FALSE(second.Start({"--listen", where}, log));
    // Start is expected to report failure, and the process is expected to exit with status 1, not
    // hang.
    EXPECT_EQ(second.WaitExit(30s), 1);
    EXPECT_NE(ReadFile(log).find("cannot listen on " + where + ": Address already in use"),
              std::string::npos)
        << ReadFile(log);
    // The first copy keeps its port and answers.
    const auto res = Exchange(service->Port(), get("/ready"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "parlavox-service ready\n");
}

TEST(Metrics, PrometheusTextWithRequestsLatencyEnginesQueueAndConnections) {
    const std::string before = metrics(service->Port());
    // A sample missing from the first scrape gives -1, which is clamped to 0 so the +3 check still
    // holds.
    const double readyBefore =
        std::max(0.0, sample(before, "parlavox_requests_total{kind=\"ready\",status=\"200\"}"));
    for (int i = 0; i < 3; ++i)
        Exchange(service->Port(), get("/ready"));
    const auto res = Exchange(service->Port(), get("/metrics"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->header("content-type"), "text/plain; version=0.0.4; charset=utf-8");
    const std::string& text = res->body;
    EXPECT_EQ(sample(text, "parlavox_requests_total{kind=\"ready\",status=\"200\"}"),
              readyBefore + 3);
    for (const char* family :
         {"parlavox_request_duration_seconds_bucket{kind=\"ready\",le=\"+Inf\"}",
          "parlavox_request_duration_seconds_count{kind=\"ready\"}", "parlavox_engine_starts_total",
          "parlavox_engine_restarts_total", "parlavox_engines_running", "parlavox_queue_depth",
          "parlavox_connections_open"})
        EXPECT_GE(sample(text, family), 0) << family;
    EXPECT_GE(sample(text, "parlavox_connections_open"), 1); // this request's own
    // Every line is a comment or "name{labels} value".
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Every line, including the last one, must end with a newline.
        ASSERT_NE(end, std::string::npos);
        EXPECT_TRUE(wellFormedSample(text.substr(start, end - start)))
            << text.substr(start, end - start);
        start = end + 1;
    }
}
