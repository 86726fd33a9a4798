/*
 * Speaks HTTP/1.1 as a client over one loopback TCP connection using raw bytes, so tests can send
 * exactly what they choose. Send writes bytes, and Read parses one response at a time out of
 * buffer_, keeping any bytes past it for the next Read. fill is the only place data enters
 * buffer_, and it sets ended_ once the peer has closed. Exchange wraps one connection, one request
 * and one response.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawHttp::RawHttp(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // When the connection fails, fd_ is left at -1, and the destructor then closes nothing.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawHttp::~RawHttp() {
    if (fd_ >= 0)
        close(fd_);
}

bool RawHttp::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes writing to a connection the peer has closed return an error, not
        // raise SIGPIPE. The loop resends whatever a partial write left.
        const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void RawHttp::ShutdownWrite() {
    shutdown(fd_, SHUT_WR);
}

bool RawHttp::fill(std::chrono::steady_clock::time_point until) {
    if (ended_)
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd p{fd_, POLLIN, 0};
    // Each call waits at most until the shared deadline and appends one read's worth of bytes. A
    // timeout returns false without setting ended_.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::optional<RawHttp::Response> RawHttp::Read(std::chrono::milliseconds limit, bool head) {
    const auto until = std::chrono::steady_clock::now() + limit;
    size_t end;
    // The deadline covers the header wait and the body wait together. Only a CRLF blank line ends
    // the headers.
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
        if (!fill(until))
            return std::nullopt;
    Response r;
    // Keeping the final CRLF makes every header line end in CRLF, so the loop can split them all
    // the same way.
    const std::string block = buffer_.substr(0, end + 2);
    size_t at = block.find("\r\n");
    const std::string statusLine = block.substr(0, at);
    if (statusLine.rfind("HTTP/1.1 ", 0) != 0)
        return std::nullopt;
    r.status = std::stoi(statusLine.substr(9, 3));
    for (at += 2; at < block.size();) {
        const size_t next = block.find("\r\n", at);
        const std::string line = block.substr(at, next - at);
        at = next + 2;
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Names are lowercased. A repeated header keeps its last value.
        r.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    buffer_.erase(0, end + 4);
    // No body is read for HEAD, for 1xx answers such as 100 Continue, or when Content-Length is
    // absent.
    const size_t length = head || r.status < 200 || r.headers.count("content-length") == 0
                              ? 0
                              : std::stoul(r.headers["content-length"]);
    while (buffer_.size() < length)
        if (!fill(until))
            return std::nullopt;
    r.body = buffer_.substr(0, length);
    buffer_.erase(0, length);
    return r;
}

bool RawHttp::ClosedWithin(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Any bytes that arrive are discarded. The result is true only if the peer closes before the
    // limit.
    while (fill(until))
        buffer_.clear();
    return ended_;
}

std::optional<RawHttp::Response> Exchange(int port, std::string_view request,
                                          std::chrono::milliseconds limit) {
    RawHttp c(port);
    if (!c.Connected() || !c.Send(request))
        return std::nullopt;
    // A request starting with "HEAD " is read without a body.
    return c.Read(limit, request.rfind("HEAD ", 0) == 0);
}
