#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pvservice {

// One request as read off a connection: header names lower-cased, the body whole.
struct HttpRequest {
    std::string method;
    std::string target;   // as sent: path and query
    int minorVersion = 1; // HTTP/1.x
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool keepAlive = true;

    std::string_view path() const {
        const size_t mark = target.find('?');
        return std::string_view(target).substr(0, mark);
    }
    std::string_view query() const {
        const size_t mark = target.find('?');
        return mark == std::string::npos ? std::string_view()
                                         : std::string_view(target).substr(mark + 1);
    }
    // The first value of a header (name in lower case), or empty.
    std::string header(std::string_view name) const {
        for (const auto& [n, v] : headers)
            if (n == name)
                return v;
        return {};
    }
};

} // namespace pvservice
