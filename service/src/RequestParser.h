#pragma once

#include "HttpRequest.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pvservice {

// Reads HTTP/1.x requests off a connection's bytes, one at a time, within fixed bounds.
// Incremental: each call looks only at what arrived since the last one, so a client
// that trickles a byte at a time costs no more than one that sends all at once.
// Strict where a lenient reading would let two parties disagree on where a request ends:
// conflicting or malformed Content-Length, Transfer-Encoding, folded headers, a missing
// or doubled Host in HTTP/1.1 are refused.
class RequestParser {
public:
    struct Limits {
        size_t maxLine = 8192;         // the request line (414 past it)
        size_t maxHeaders = 100;       // header fields (431 past it)
        size_t maxHeaderBytes = 16384; // all header lines together (431 past it)
        size_t maxBody = 256 * 1024;   // 413 past it
    };
    enum class State { Incomplete, Complete, Failed };

    explicit RequestParser(Limits limits) : limits_(limits) {}

    // `buffer`: every byte of the connection not yet taken by an earlier request; it may
    // only have grown since the last call.
    State Feed(std::string_view buffer);

    // After Complete: the request, and how many bytes of the buffer it spans.
    HttpRequest& Request() { return request_; }
    size_t Consumed() const { return consumed_; }
    // After Failed: the status to answer and why, in a sentence for the error page.
    int ErrorStatus() const { return errorStatus_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

    // Whether a request has begun (a client that sent nothing is closed silently).
    bool Started() const { return started_; }
    // The headers are in, the body is not, and the client waits for "100 Continue".
    bool WantsContinue() const { return headersDone_ && expectContinue_; }

    // Ready for the next request on the same connection.
    void Reset();

private:
    State fail(int status, std::string message);
    bool requestLine(std::string_view line);
    bool headerLine(std::string_view line);
    bool headersEnd();

    Limits limits_;
    HttpRequest request_;
    size_t scanned_ = 0;   // bytes looked at for line ends
    size_t lineStart_ = 0; // start of the line being read
    size_t headerBytes_ = 0;
    size_t bodyStart_ = 0;
    size_t bodyLength_ = 0;
    size_t consumed_ = 0;
    bool started_ = false;
    bool haveRequestLine_ = false;
    bool headersDone_ = false;
    bool expectContinue_ = false;
    int errorStatus_ = 0;
    std::string errorMessage_;
};

} // namespace pvservice
