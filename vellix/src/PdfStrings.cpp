/*
 * Turns text into pieces of PDF syntax: literal-string escaping, strings for the document
 * information, and name escaping. InfoText keeps text made only of printable ASCII as an escaped
 * literal. Any other text becomes big-endian UTF-16 with a byte order mark, each byte written as
 * an octal escape. The characters come from CodePoints, which decodes UTF-8 when the validator
 * accepts the whole text and otherwise reads every byte as Windows-1252.
 */
#include "PdfStrings.h"

#include "PdfUtf8Validator.h"
#include "PdfWinAnsi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vellix::PdfStrings {

namespace {

// Decodes without bounds checks because it runs only after the validator has accepted the text.
// Example: "é" is C3 A9, and lead 0xC3 < 0xE0 gives a length of 2. The mask 0xFF >> 3 keeps 0x03,
// and (0x03 << 6) | 0x29 = 0xE9.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    PdfUtf8Validator validator;
    validator.Feed(text.data(), text.size());
    // Finish also fails on a sequence cut off at the end, so the text is decoded whole as UTF-8 or
    // whole as bytes, never mixed.
    if (!validator.Finish()) {
        for (const char c : text) {
            points.push_back(PdfWinAnsi::ToCodePoint(static_cast<unsigned char>(c)));
        }
        return points;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps 5 payload bits of a two-byte lead (0x1F), 4 of a three-byte lead and 3 of
        // a four-byte lead.
        std::uint32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(cp);
        i += length;
    }
    return points;
}

// Printable ASCII goes as itself, with a backslash before a delimiter. Every other byte becomes a
// three-digit octal escape, e.g. 0xFE gives "\376"; the buffer holds the backslash, three digits
// and the terminator.
void AppendByte(std::string& to, unsigned char byte) {
    if (byte >= 0x20 && byte < 0x7F) {
        if (byte == '\\' || byte == '(' || byte == ')') {
            to.push_back('\\');
        }
        to.push_back(static_cast<char>(byte));
        return;
    }
    char octal[5];
    std::snprintf(octal, sizeof octal, "\\%03o", byte);
    to.append(octal);
}

} // namespace

// Only the three delimiters change; control and high bytes pass through as they are.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

std::string InfoText(const std::string& utf8) {
    bool plain = true;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        plain = plain && u >= 0x20 && u < 0x7F;
    }
    // Empty text counts as plain and gives an empty result.
    if (plain) {
        return Escape(utf8);
    }
    std::string out;
    AppendByte(out, 0xFE);
    AppendByte(out, 0xFF);
    auto unit = [&out](std::uint32_t u) {
        AppendByte(out, static_cast<unsigned char>(u >> 8));
        AppendByte(out, static_cast<unsigned char>(u & 0xFF));
    };
    for (const std::uint32_t cp : CodePoints(utf8)) {
        // A character above the BMP becomes a surrogate pair. U+1F600: 0xF600 >> 10 = 0x3D gives
        // D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Each byte outside 0x21–0x7E, or in the delimiter set, becomes "#" and two uppercase hex digits,
// e.g. a space gives "#20" and "#" gives "#23".
std::string Name(const std::string& name) {
    static const char* const kDelimiters = "()<>[]{}/%#";
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7F && std::strchr(kDelimiters, c) == nullptr) {
            out.push_back(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", u);
            out.append(hex);
        }
    }
    return out;
}

} // namespace vellix::PdfStrings
