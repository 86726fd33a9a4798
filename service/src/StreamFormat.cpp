#include "StreamFormat.h"

namespace pvservice {

namespace {

bool reserved(char c) {
    switch (c) {
    case '\\':
    case '[':
    case ']':
    case '^':
    case '$':
    case '/':
    case '@':
    case '<':
    case '>':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string ToStream(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 4);
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (space(c) || c == '\0') {
            size_t end = i;
            while (end < text.size() && (space(text[end]) || text[end] == '\0'))
                ++end;
            std::string run(text.substr(i, end - i));
            for (char& r : run)
                if (r == '\0')
                    r = ' ';
            if (run == " ")
                out += ' ';
            else
                out += '[' + run + ']';
            i = end;
            continue;
        }
        if (reserved(c))
            out += '\\';
        out += c;
        ++i;
    }
    out += ".[]";
    return out;
}

std::string FromStream(std::string_view stream) {
    std::string out;
    out.reserve(stream.size());
    bool inBlank = false;
    for (size_t i = 0; i < stream.size(); ++i) {
        const char c = stream[i];
        if (c == '\\' && i + 1 < stream.size()) {
            out += stream[++i];
            continue;
        }
        if (c == '\0')
            continue;
        if (!inBlank && c == '[') {
            if (i + 1 < stream.size() && stream[i + 1] == ']') {
                // The end mark: drop the full stop ToStream put before it.
                const size_t dot = out.find_last_not_of(" ");
                if (dot != std::string::npos && out[dot] == '.')
                    out.erase(dot, 1);
                ++i;
                continue;
            }
            inBlank = true;
            continue;
        }
        if (inBlank && c == ']') {
            inBlank = false;
            continue;
        }
        // A word the engines could not handle may keep its stream marks.
        if (!inBlank && (c == '^' || c == '$'))
            continue;
        out += c;
    }
    return out;
}

} // namespace pvservice
