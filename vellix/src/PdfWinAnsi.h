#pragma once

#include <cstdint>

namespace vellix::PdfWinAnsi {

// The Windows-1252 byte of a Unicode character, or '?' when the code page has none.
unsigned char FromCodePoint(std::uint32_t codePoint);

// The Unicode character of a Windows-1252 byte; bytes the code page leaves undefined
// keep their own value.
std::uint32_t ToCodePoint(unsigned char byte);

} // namespace vellix::PdfWinAnsi
