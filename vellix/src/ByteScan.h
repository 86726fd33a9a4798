#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vellix::ByteScan {

// Scanning eight bytes at a time: the hot loops of both converters look for a few byte
// values in long runs of ordinary text, and a word-wide test per eight bytes costs about
// what one byte-by-byte comparison does.

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Eight bytes from p, in memory order whatever the machine's byte order.
inline std::uint64_t Load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Non-zero when one of the bytes of word equals value. Exact as a yes or no; which bit is
// set says nothing about where.
inline std::uint64_t HasByte(std::uint64_t word, unsigned char value) {
    const std::uint64_t x = word ^ (kOnes * value);
    return (x - kOnes) & ~x & kHighBits;
}

// The position of the first byte at or after from that is one of the given values, or
// npos.
template <unsigned char... Values>
std::size_t FindAny(std::string_view text, std::size_t from = 0) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
    while (i + 8 <= size) {
        const std::uint64_t found = (HasByte(Load(data + i), Values) | ...);
        if (found != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                // A false match can only stand above a true one, so the lowest is true.
                return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
            break;
        }
        i += 8;
    }
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (((c == Values) || ...)) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace vellix::ByteScan
