#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "RequestParser.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pvservice {

// HTTP/1.1 over one epoll loop: the loop accepts, reads and writes every connection
// without blocking and hands complete requests that may block to a bounded worker pool.
// A client only costs a buffer while it sends, so slow clients hold no thread; each
// request must arrive whole within the read deadline. Requests on one connection
// (pipelined ones too) are answered in order, one at a time.
class HttpServer {
public:
    struct Limits {
        int threads = 16;
        size_t queue = 256; // requests waiting for a worker; past it, 503 at once
        RequestParser::Limits request;
        std::chrono::milliseconds readDeadline{20000};  // a whole request, first byte to last
        std::chrono::milliseconds writeDeadline{20000}; // a whole answer
        std::chrono::milliseconds keepAlive{5000};      // between requests on a connection
        std::chrono::milliseconds idleExit{0};          // no request for this long: exit (0: never)
        size_t maxConnections = 4096;
    };
    struct Hooks {
        // Runs on the loop thread and must not block: answers what is quick, or returns
        // status 0 to have `work` answer on a worker.
        std::function<HttpResponse(const HttpRequest&)> quick;
        std::function<HttpResponse(const HttpRequest&)> work;
        // The answer to a request that could not be read (status and why).
        std::function<HttpResponse(int status, std::string_view message)> refusal;
        // After every answer: the request (empty method when it could not be read), the
        // answer and the seconds from the request's arrival to its answer.
        std::function<void(const HttpRequest&, const HttpResponse&, double seconds)> answered;
    };

    HttpServer(Limits limits, Hooks hooks);
    ~HttpServer();

    // Binds and listens on host:port (port 0 picks a free one); returns the port, or -1
    // with BindError() telling why.
    int Bind(const std::string& host, int port);
    const std::string& BindError() const;
    // Serves on a socket already listening (ListeningSocket); returns its port.
    int Adopt(int listeningFd);

    // Serves until Stop or the idle exit; false if serving could not start.
    bool Run();
    // Safe from any thread: stops taking requests and ends Run within about a second.
    void Stop();
    // Whether Run ended because no request came for the idle-exit time.
    bool EndedIdle() const;
    // After Run: waits up to `grace` for requests still running; false if some did not end.
    bool Finish(std::chrono::milliseconds grace);

    size_t QueueDepth() const;
    size_t OpenConnections() const;
    size_t RequestsRunning() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pvservice
