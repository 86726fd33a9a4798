/*
 * Turns an HttpResponse into HTTP/1.1 wire text. ReasonPhrase supplies the words of the status
 * line. Serialize writes the status line, the content type, the response's own headers, a computed
 * Content-Length and a Connection header, then the body unless the request was HEAD.
 */
#include "HttpResponse.h"

namespace pvservice {

std::string_view ReasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 417:
        return "Expectation Failed";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // Codes not listed fall back by class: 302 gives "OK", 418 "Bad Request", 599 "Server
        // Error".
        return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}

std::string HttpResponse::Serialize(bool head, bool keepAlive) const {
    std::string out;
    // 160 bytes leaves room for the status line and the usual headers; a HEAD answer reserves
    // nothing for the body it leaves out.
    out.reserve(160 + (head ? 0 : body.size()));
    out += "HTTP/1.1 ";
    out += std::to_string(status);
    out += ' ';
    out += ReasonPhrase(status);
    out += "\r\n";
    if (!contentType.empty()) {
        out += "Content-Type: ";
        out += contentType;
        out += "\r\n";
    }
    for (const auto& [name, value] : headers) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    // Content-Length is the body's size even for HEAD, where the body is not sent, so the client
    // learns what a GET would bring.
    out += "Content-Length: ";
    out += std::to_string(body.size());
    out += keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
    if (!head)
        out += body;
    return out;
}

} // namespace pvservice
