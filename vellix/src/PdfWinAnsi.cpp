#include "PdfWinAnsi.h"

#include "encoding/Windows1252.h"

namespace vellix::PdfWinAnsi {

namespace {

// Undefined bytes keep their value: an information string's bytes are shown as they are,
// none refused and none replaced.
constexpr auto kToUnicode =
    encoding::Windows1252::DecodingTable(encoding::Windows1252::Undefined::OwnValue);

} // namespace

unsigned char FromCodePoint(std::uint32_t codePoint) {
    // A C1 control becomes '?' like any other character without a byte: the page font
    // has no glyph at the undefined bytes.
    const int byte = encoding::Windows1252::Encode(codePoint);
    return byte < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(byte);
}

std::uint32_t ToCodePoint(unsigned char byte) {
    return kToUnicode[byte];
}

} // namespace vellix::PdfWinAnsi
