#pragma once

#include <string>

namespace pvservice {

// A TCP socket listening on host:port (port 0 picks a free one), opened before the
// service loads its data so that a taken port is reported at once. SO_REUSEADDR only:
// a port another process listens on is refused, never shared.
class ListeningSocket {
public:
    // The descriptor (non-blocking, close-on-exec), or -1 with `error` saying why.
    static int Open(const std::string& host, int port, std::string& error);
    // The port a listening descriptor is bound to.
    static int PortOf(int fd);
};

} // namespace pvservice
