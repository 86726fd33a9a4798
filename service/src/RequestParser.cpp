/*
 * Parses one HTTP/1.x request at a time from a connection's growing buffer. Feed is called again
 * each time bytes arrive, always with the whole unconsumed buffer; scanned_ and lineStart_ keep
 * the position between calls, so only new bytes are searched for line ends. The request line goes
 * to requestLine, each header line to headerLine, and the blank line to headersEnd, which settles
 * body length, keep-alive and the 100-continue expectation. Feed returns Complete once the whole
 * body is present. Any failure goes through fail, which stores a status and message, and every
 * later Feed then returns Failed until Reset.
 */
#include "RequestParser.h"

#include <algorithm>

namespace pvservice {

namespace {

// Accepts digits, letters and the listed punctuation as token characters. `c | 0x20` folds ASCII
// upper case onto lower case, so 'A' (0x41) becomes 'a' (0x61); no other byte lands in 'a'..'z'
// this way.
bool isTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9')
        return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// An empty string is not a token, so an empty method or header name fails.
bool isToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return isTokenChar(static_cast<unsigned char>(c));
    });
}

// Lowers only ASCII A-Z; every other byte, including UTF-8, passes unchanged, and no locale is
// consulted.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// Strips only spaces and tabs, the whitespace allowed around header values; CR is already removed
// by the time lines arrive here.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Whether a comma-separated header value holds `token` (case-insensitive).
bool hasToken(std::string_view value, std::string_view token) {
    // Example: value "Keep-Alive, close" with token "close": the first piece lowers to
    // "keep-alive" and differs, then " close" trims to "close" and matches. The token must already
    // be lower case, because only the pieces are lowered.
    while (!value.empty()) {
        const size_t comma = value.find(',');
        if (lower(trim(value.substr(0, comma))) == token)
            return true;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

// Offsets restart at zero, so before the next Feed the caller must drop Consumed() bytes from the
// front of the buffer.
void RequestParser::Reset() {
    request_ = HttpRequest();
    scanned_ = lineStart_ = headerBytes_ = bodyStart_ = bodyLength_ = consumed_ = 0;
    started_ = haveRequestLine_ = headersDone_ = expectContinue_ = false;
    errorStatus_ = 0;
    errorMessage_.clear();
}

// Returns Failed so callers can write `return fail(...)`; the stored status also makes later Feeds
// fail at once.
RequestParser::State RequestParser::fail(int status, std::string message) {
    errorStatus_ = status;
    errorMessage_ = std::move(message);
    return State::Failed;
}

RequestParser::State RequestParser::Feed(std::string_view buffer) {
    if (errorStatus_)
        return State::Failed;
    while (!headersDone_) {
        // The search starts at scanned_, not lineStart_, so bytes already known to hold no newline
        // are not searched again.
        const size_t end = buffer.find('\n', scanned_);
        if (end == std::string_view::npos) {
            scanned_ = buffer.size();
            // Bytes of the unfinished line so far. Unfinished lines are bounded too, so a client
            // cannot grow one endless line: before the request line up to maxLine + 1 bytes are
            // allowed (8193 by default), and after it the partial line counts against
            // maxHeaderBytes.
            const size_t pending = buffer.size() - lineStart_;
            if (pending > 0)
                started_ = true;
            // One byte more than a line for the CR that may end it.
            if (!haveRequestLine_ && pending > limits_.maxLine + 1)
                return fail(414, "The address is too long.");
            if (haveRequestLine_ && headerBytes_ + pending > limits_.maxHeaderBytes)
                return fail(431, "The request's headers are too large.");
            return State::Incomplete;
        }
        // The line excludes the LF, and a trailing CR is dropped just below, so both CRLF and a
        // bare LF end a line.
        std::string_view line = buffer.substr(lineStart_, end - lineStart_);
        scanned_ = lineStart_ = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!haveRequestLine_) {
            // Empty lines before a request are allowed (a client's stray CRLF).
            if (line.empty()) {
                // Skipped leading blank lines still advance lineStart_, an offset from the
                // buffer's start, so endless CRLFs are refused once they pass maxLine bytes.
                if (lineStart_ > limits_.maxLine)
                    return fail(400, "The request is malformed.");
                continue;
            }
            started_ = true;
            if (line.size() > limits_.maxLine)
                return fail(414, "The address is too long.");
            if (!requestLine(line))
                return State::Failed;
            haveRequestLine_ = true;
            continue;
        }
        // Each header line counts two extra bytes for its line end, whether it was CRLF or a bare
        // LF; the blank line that ends the headers counts too.
        headerBytes_ += line.size() + 2;
        if (headerBytes_ > limits_.maxHeaderBytes)
            return fail(431, "The request's headers are too large.");
        if (line.empty()) {
            if (!headersEnd())
                return State::Failed;
            headersDone_ = true;
            // The body begins right after the blank line's LF.
            bodyStart_ = lineStart_;
            break;
        }
        // Checked before a header is added, so at most maxHeaders are stored.
        if (request_.headers.size() >= limits_.maxHeaders)
            return fail(431, "The request has too many headers.");
        if (!headerLine(line))
            return State::Failed;
    }
    // Reached right after the headers and on every later call while the body arrives, since the
    // loop is skipped once headersDone_ is set. Example: bodyStart_ 120 and bodyLength_ 30
    // complete once the buffer holds 150 bytes; Consumed is 150, and any further bytes belong to
    // the next request.
    if (buffer.size() - bodyStart_ < bodyLength_)
        return State::Incomplete;
    request_.body.assign(buffer.substr(bodyStart_, bodyLength_));
    consumed_ = bodyStart_ + bodyLength_;
    // Cleared so WantsContinue is false once the request is complete.
    expectContinue_ = false;
    return State::Complete;
}

// Needs exactly three parts separated by single spaces, as in "GET / HTTP/1.1". A third space
// fails, and a doubled space gives an empty method or target that fails below.
bool RequestParser::requestLine(std::string_view line) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        fail(400, "The request line is malformed.");
        return false;
    }
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!isToken(method)) {
        fail(400, "The request's method is malformed.");
        return false;
    }
    // Only targets starting with '/' pass, so "*" and absolute addresses are refused, as are any
    // control byte, space or DEL.
    if (target.empty() || target.front() != '/' ||
        std::any_of(target.begin(), target.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        })) {
        fail(400, "The request's address is malformed.");
        return false;
    }
    // Needs exactly "HTTP/d.d": "HTTP/1.10" or "HTTP/2" get 400, while a well-formed "HTTP/2.0"
    // reaches the 505 below.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
        version[5] < '0' || version[5] > '9' || version[7] < '0' || version[7] > '9') {
        fail(400, "The request's protocol version is malformed.");
        return false;
    }
    if (version[5] != '1') {
        fail(505, "This service speaks HTTP/1.0 and HTTP/1.1.");
        return false;
    }
    request_.method.assign(method);
    request_.target.assign(target);
    // headersEnd uses the minor version to decide whether Host is required and what keep-alive
    // defaults to.
    request_.minorVersion = version[7] - '0';
    return true;
}

bool RequestParser::headerLine(std::string_view line) {
    // Feed passes only non-empty lines here, so front() has a character to read. A line opening
    // with whitespace is an obsolete continuation of the previous header.
    if (line.front() == ' ' || line.front() == '\t') {
        fail(400, "Folded header lines are not accepted.");
        return false;
    }
    const size_t colon = line.find(':');
    // The name must be a token right up to the colon, so "Host : x" fails, because a space is not
    // a token character.
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
        fail(400, "A header line is malformed.");
        return false;
    }
    const std::string_view value = trim(line.substr(colon + 1));
    if (std::any_of(value.begin(), value.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && u != '\t') || u == 0x7F;
        })) {
        fail(400, "A header value holds control characters.");
        return false;
    }
    // Names are stored lower-cased so headersEnd and later lookups match any spelling; values keep
    // their case, and repeated headers are all kept in order.
    request_.headers.emplace_back(lower(line.substr(0, colon)), std::string(value));
    return true;
}

bool RequestParser::headersEnd() {
    int hosts = 0;
    bool haveLength = false, chunked = false;
    size_t length = 0;
    std::string connection;
    for (const auto& [name, value] : request_.headers) {
        if (name == "host") {
            ++hosts;
        } else if (name == "content-length") {
            // Digits only; a second one must say the same, or the request's end is unclear.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
                fail(400, "The Content-Length header is malformed.");
                return false;
            }
            const size_t n = std::stoull(value);
            if (haveLength && n != length) {
                fail(400, "The request has conflicting Content-Length headers.");
                return false;
            }
            haveLength = true;
            length = n;
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding value is refused below.
            chunked = true;
        } else if (name == "connection") {
            // Several Connection headers are joined with commas so hasToken reads them as one
            // list.
            connection += value + ",";
        } else if (name == "expect") {
            // The expectation is compared lower-cased, so "100-Continue" passes; any other value
            // gets 417.
            if (lower(value) != "100-continue") {
                fail(417, "This service only knows the expectation 100-continue.");
                return false;
            }
            expectContinue_ = true;
        }
    }
    if (chunked) {
        if (haveLength)
            fail(400, "The request has both Transfer-Encoding and Content-Length.");
        else
            fail(411, "Send the body with a Content-Length header.");
        return false;
    }
    // HTTP/1.1 needs exactly one Host; HTTP/1.0 may have none.
    if (request_.minorVersion >= 1 && hosts != 1) {
        fail(400, hosts == 0 ? "An HTTP/1.1 request needs a Host header."
                             : "The request has more than one Host header.");
        return false;
    }
    // Checked before any body byte is read, so a 413 can be answered without waiting for the body.
    if (length > limits_.maxBody) {
        fail(413, "The request is too large.");
        return false;
    }
    bodyLength_ = length;
    // A request without a body has nothing to wait for, so no 100 Continue is owed.
    if (length == 0)
        expectContinue_ = false;
    // HTTP/1.1 keeps the connection unless "close" is listed; HTTP/1.0 closes it unless
    // "keep-alive" is listed. For example, "Connection: Keep-Alive" on 1.0 gives keepAlive true.
    request_.keepAlive = request_.minorVersion >= 1 ? !hasToken(connection, "close")
                                                    : hasToken(connection, "keep-alive");
    return true;
}

} // namespace pvservice
