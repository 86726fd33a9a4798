#pragma once

#include "HttpServer.h"

#include <chrono>
#include <memory>
#include <string>

namespace pvservice {

class Translator;
class DictionaryPages;

// The service's pages over HTTP: the translation form and its result, the dictionary's
// search pages, the maker's pages and update file, the readiness answer and the metrics.
// Keeps no state between requests, so copies behind a load balancer serve many users.
// The bounds on requests (size, time, workers, queue) are HttpServer's.
class Server {
public:
    using Limits = HttpServer::Limits;

    Server(Translator& translator, const DictionaryPages& dictionary, Limits limits,
           bool accessLog);
    ~Server();

    // Binds host:port (port 0 picks a free one); returns the port, or -1 (BindError says
    // why).
    int Bind(const std::string& host, int port);
    const std::string& BindError() const;
    // Serves on a socket already listening (ListeningSocket); returns its port.
    int Adopt(int listeningFd);
    // Serves until Stop or the idle exit; false if serving could not start.
    bool Run();
    void Stop();
    bool EndedIdle() const;
    // After Run: waits up to `grace` for requests still at work; false if some are.
    bool Finish(std::chrono::milliseconds grace);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The body of GET /ready; the program also recognises the service by it.
inline constexpr const char* ReadyText = "parlavox-service ready\n";

} // namespace pvservice
