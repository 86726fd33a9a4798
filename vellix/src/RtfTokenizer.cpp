/*
 * Splits one RTF line into tokens, one per Next call, advancing pos_ past each token and, after a
 * control word, past its single delimiting space.
 */
#include "RtfTokenizer.h"

#include <algorithm>

namespace vellix {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool EndsText(char c) {
    return c == '\\' || c == '{' || c == '}';
}

} // namespace

bool RtfTokenizer::Next(std::string_view& token) {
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
        while (p < n && !EndsText(line_[p])) {
            ++p;
        }
    } else if (p + 1 >= n) {
        ++p;
    } else if (line_[p + 1] == '\'') {
        // A \'xx escape takes four bytes, or fewer when the line ends first.
        p = std::min(p + 4, n);
    } else if (IsLetter(line_[p + 1])) {
        p += 2;
        while (p < n && IsLetter(line_[p])) {
            ++p;
        }
        // A minus joins only when a digit follows, so "\li-20 x" gives "\li-20" and skips the
        // space, while "\b-x" gives "\b".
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
