#include "RequestParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Outcome {
    pvservice::RequestParser::State state;
    int status = 0;
    std::string method, target, body;
    size_t consumed = 0;
};

// Feeds `input` to a parser in pieces of `step` bytes (0: all at once), as a connection
// would receive it.
Outcome parse(const std::string& input, size_t step) {
    pvservice::RequestParser::Limits limits;
    limits.maxLine = 256;
    limits.maxHeaders = 8;
    limits.maxHeaderBytes = 512;
    limits.maxBody = 1024;
    pvservice::RequestParser parser(limits);
    Outcome o{pvservice::RequestParser::State::Incomplete};
    size_t have = step == 0 ? input.size() : 0;
    for (;;) {
        have = std::min(input.size(), have);
        o.state = parser.Feed(std::string_view(input).substr(0, have));
        if (o.state != pvservice::RequestParser::State::Incomplete || have == input.size())
            break;
        have += step;
    }
    if (o.state == pvservice::RequestParser::State::Failed) {
        o.status = parser.ErrorStatus();
        // Every refusal is one of the statuses the server knows how to word.
        if (o.status < 400 || o.status > 505 || parser.ErrorMessage().empty())
            std::abort();
    } else if (o.state == pvservice::RequestParser::State::Complete) {
        const auto& r = parser.Request();
        o.method = r.method;
        o.target = r.target;
        o.body = r.body;
        o.consumed = parser.Consumed();
        // Bounds hold, and the request lies inside what was given.
        if (o.consumed > input.size() || r.body.size() > limits.maxBody ||
            r.headers.size() > limits.maxHeaders || r.target.empty() || r.target[0] != '/')
            std::abort();
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t step = 1 + data[0] % 7;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = parse(input, 0);
    const Outcome pieces = parse(input, step);
    // The same request, or the same refusal, however the bytes arrive.
    if (whole.state != pieces.state || whole.status != pieces.status ||
        whole.method != pieces.method || whole.target != pieces.target ||
        whole.body != pieces.body || whole.consumed != pieces.consumed)
        std::abort();
    return 0;
}
