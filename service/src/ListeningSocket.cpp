/*
 * Opens a listening TCP socket by resolving host and port with getaddrinfo and taking the first
 * returned address that accepts socket, bind and listen in turn. PortOf reads the bound port back,
 * which is how a caller learns the port the kernel chose for port 0.
 */
#include "ListeningSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pvservice {

int ListeningSocket::Open(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICSERV fits because the service string is always the decimal text of `port`, so no
    // service-name lookup happens.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found)) {
        error = gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    // The loop stops at the first descriptor that bound and listened. `error` holds only the
    // latest failure's text, and may still hold it on success.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        // Lets a restarted service bind while old connections linger in TIME_WAIT.
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // 1024 is the backlog asked for; the kernel may cap it lower.
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
            error = std::strerror(errno);
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

int ListeningSocket::PortOf(int fd) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    // -1 when getsockname fails, for example on a descriptor that is not a socket.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        return -1;
    // Any family other than AF_INET6 is read as IPv4.
    return addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

} // namespace pvservice
