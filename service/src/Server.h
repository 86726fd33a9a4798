#pragma once

#include <memory>
#include <string>

namespace pvservice {

class Translator;
class DictionaryPages;

// The HTTP face of the service: the translation form and its result, the dictionary's
// search pages, the maker's pages and update file. Keeps no state between requests.
// Requests are bounded: body and address size, read and write time, worker threads and
// the queue in front of them; past the queue a request is told to come back later.
class Server {
public:
    struct Limits {
        int threads = 16;
        size_t queue = 256;
        size_t maxBody = 64 * 1024;
        int readSeconds = 10;
        int writeSeconds = 10;
        int keepAliveSeconds = 2;
    };

    Server(Translator& translator, const DictionaryPages& dictionary, Limits limits,
           bool accessLog);
    ~Server();

    // Binds host:port (port 0 picks a free one); returns the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false if serving could not start.
    bool Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pvservice
