#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A client on a plain socket that sends exactly the bytes a test gives it, as hostile or
// unusual clients do, and reads answers one at a time.
class RawHttp {
public:
    struct Response {
        int status = 0;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::string header(const std::string& name) const {
            const auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
    };

    explicit RawHttp(int port);
    ~RawHttp();
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the service has closed the connection.
    bool Send(std::string_view bytes);
    void ShutdownWrite();
    // The next answer within `limit`; nothing when none came whole. `head`: no body.
    std::optional<Response> Read(std::chrono::milliseconds limit = std::chrono::seconds(10),
                                 bool head = false);
    // Whether the service closed the connection within `limit` (what arrives is dropped).
    bool ClosedWithin(std::chrono::milliseconds limit);

private:
    // Reads more into the buffer; false on end of stream or when `until` passed.
    bool fill(std::chrono::steady_clock::time_point until);

    int fd_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

// One request and its answer on a fresh connection.
std::optional<RawHttp::Response>
Exchange(int port, std::string_view request,
         std::chrono::milliseconds limit = std::chrono::seconds(10));
