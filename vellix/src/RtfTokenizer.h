#pragma once

#include "ByteScan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vellix {

// Cuts one line of RTF into tokens: a brace; a \'xx escape (the backslash, the apostrophe
// and up to two characters); a control word (backslash, letters, an optional signed
// number), whose one delimiting space is dropped; a control symbol (backslash and one other
// character); or a run of text up to the next backslash or brace.
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view line) : line_(line) {}

    // The next token, or false at the end of the line. Inline: it runs once per token.
    bool Next(std::string_view& token);

private:
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view line_;
    std::size_t pos_ = 0;
};

inline bool RtfTokenizer::Next(std::string_view& token) {
    const std::size_t n = line_.size();
    std::size_t p = pos_;
    if (p >= n) {
        return false;
    }
    const std::size_t start = p;
    const char c = line_[p];
    std::size_t delimiter = 0;
    if (c == '{' || c == '}') {
        ++p;
    } else if (c != '\\') {
        p = std::min(ByteScan::FindAny<'\\', '{', '}'>(line_, p), n);
    } else if (p + 1 >= n) {
        ++p;
    } else if (line_[p + 1] == '\'') {
        p = std::min(p + 4, n);
    } else if (IsLetter(line_[p + 1])) {
        p += 2;
        while (p < n && IsLetter(line_[p])) {
            ++p;
        }
        if (p + 1 < n && line_[p] == '-' && IsDigit(line_[p + 1])) {
            ++p;
        }
        while (p < n && IsDigit(line_[p])) {
            ++p;
        }
        delimiter = p < n && line_[p] == ' ' ? 1 : 0;
    } else {
        p += 2;
    }
    token = line_.substr(start, p - start);
    pos_ = p + delimiter;
    return true;
}

} // namespace vellix
