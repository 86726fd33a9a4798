#include "PdfWinAnsi.h"

#include <array>

namespace vellix::PdfWinAnsi {

namespace {

// Unicode of the bytes 0x80 to 0x9F; zero where Windows-1252 defines no character.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

unsigned char FromCodePoint(std::uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    if (codePoint > 0xFF) {
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == codePoint) {
                return static_cast<unsigned char>(0x80 + i);
            }
        }
    }
    return '?';
}

std::uint32_t ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

} // namespace vellix::PdfWinAnsi
