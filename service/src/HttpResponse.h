#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pvservice {

// An answer to write: status 0 means "not answered here" to the server's quick path.
struct HttpResponse {
    int status = 0;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false; // end the connection after this answer
    // The kind of page, for the metrics ("translate", "search", ...).
    std::string kind = "other";

    // The status line, headers and (unless `head`) the body, ready for the wire.
    std::string Serialize(bool head, bool keepAlive) const;
};

std::string_view ReasonPhrase(int status);

} // namespace pvservice
