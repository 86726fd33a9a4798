#pragma once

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

    // The next token, or false at the end of the line.
    bool Next(std::string_view& token);

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

} // namespace vellix
