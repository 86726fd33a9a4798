#pragma once

#include <cstddef>

namespace vellix {

// Tells whether a byte stream, fed block by block, is well-formed UTF-8 (no overlong
// forms, no surrogates, nothing above U+10FFFF, no sequence cut off at the end).
class PdfUtf8Validator {
public:
    void Feed(const char* data, std::size_t size);
    bool Finish() const { return valid_ && remaining_ == 0; }
    bool StillValid() const { return valid_; }

private:
    bool valid_ = true;
    int remaining_ = 0;        // continuation bytes still expected
    unsigned char low_ = 0x80; // bounds of the next continuation byte
    unsigned char high_ = 0xBF;
};

} // namespace vellix
