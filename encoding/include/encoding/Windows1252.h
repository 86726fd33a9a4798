#pragma once

#include <array>
#include <cstddef>

// Windows-1252 ("Windows Latin-1"), the one table of the code page for every part.
// It is ISO 8859-1 except in 0x80 to 0x9F, where it puts typographic characters instead of
// the C1 controls and leaves five bytes undefined: 0x81, 0x8D, 0x8F, 0x90 and 0x9D. What an
// undefined byte becomes is each user's choice (see Undefined), made where it decodes.
namespace encoding::Windows1252 {

// Unicode of the bytes 0x80 to 0x9F; 0 marks the five undefined bytes.
inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr bool IsUndefined(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] == 0;
}

// What an undefined byte decodes to.
enum class Undefined {
    OwnValue,    // the C1 control of the same number, as Windows itself decodes them
    Replacement, // U+FFFD, the mark of a byte that could not be decoded
    Zero,        // 0, for a caller that refuses text holding such a byte
};

// The Unicode character of every byte (all lie in the Basic Multilingual Plane), made at
// compile time so that decoding is one array lookup:
//     static constexpr auto kDecode = Windows1252::DecodingTable(Undefined::OwnValue);
constexpr std::array<char16_t, 256> DecodingTable(Undefined undefined) {
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = static_cast<char16_t>(byte);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        const auto byte = static_cast<char16_t>(0x80 + i);
        if (kHigh[i] != 0) {
            table[0x80 + i] = kHigh[i];
        } else {
            table[0x80 + i] = undefined == Undefined::OwnValue      ? byte
                              : undefined == Undefined::Replacement ? char16_t{0xFFFD}
                                                                    : char16_t{0};
        }
    }
    return table;
}

// The byte of a Unicode character, or -1 when the code page has none. The C1 controls have
// none: at their numbers the code page has other characters or nothing.
constexpr int Encode(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    if (codePoint > 0xFF) {
        for (std::size_t i = 0; i < kHigh.size(); ++i) {
            if (kHigh[i] == codePoint) {
                return static_cast<int>(0x80 + i);
            }
        }
    }
    return -1;
}

namespace detail {
// Every defined byte comes back from its character, and no two share one.
constexpr bool RoundTrips() {
    constexpr auto table = DecodingTable(Undefined::Zero);
    for (int byte = 0; byte < 256; ++byte) {
        const bool undefined = IsUndefined(static_cast<unsigned char>(byte));
        if (undefined != (byte != 0 && table[static_cast<std::size_t>(byte)] == 0)) {
            return false;
        }
        if (!undefined && Encode(table[static_cast<std::size_t>(byte)]) != byte) {
            return false;
        }
    }
    return true;
}
static_assert(RoundTrips());
} // namespace detail

} // namespace encoding::Windows1252
