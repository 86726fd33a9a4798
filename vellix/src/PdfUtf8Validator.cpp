/*
 * Checks UTF-8 incrementally. The expected continuation count and the allowed range of the next
 * byte persist between Feed calls, so a sequence split across blocks is still checked. Once set
 * false, valid_ stays false, and Finish also demands that no continuation is outstanding.
 */
#include "PdfUtf8Validator.h"

#include <cstdint>
#include <cstring>

namespace vellix {

void PdfUtf8Validator::Feed(const char* data, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    // After a failure, further Feed calls return at once.
    while (valid_ && p < end) {
        if (remaining_ == 0) {
            // Most text is ASCII: skip it eight bytes at a time.
            while (end - p >= 8) {
                // memcpy loads eight bytes without alignment demands; any set high bit ends the
                // fast skip.
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if ((word & 0x8080808080808080ULL) != 0) {
                    break;
                }
                p += 8;
            }
            if (p == end) {
                break;
            }
            const unsigned char lead = *p++;
            if (lead < 0x80) {
                continue;
            }
            low_ = 0x80;
            high_ = 0xBF;
            // 0xC0 and 0xC1 only start overlong forms; they, stray continuation bytes and 0xF5 and
            // above all fall to the invalid branch.
            if (lead >= 0xC2 && lead <= 0xDF) {
                remaining_ = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                remaining_ = 2;
                // Only the first continuation is narrowed. E0 needs A0+ (no overlong), ED allows
                // up to 9F (no surrogates), F0 needs 90+ and F4 allows up to 8F (nothing above
                // U+10FFFF).
                if (lead == 0xE0) {
                    low_ = 0xA0;
                } else if (lead == 0xED) {
                    high_ = 0x9F;
                }
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                remaining_ = 3;
                if (lead == 0xF0) {
                    low_ = 0x90;
                } else if (lead == 0xF4) {
                    high_ = 0x8F;
                }
            } else {
                valid_ = false;
            }
            continue;
        }
        const unsigned char next = *p++;
        if (next < low_ || next > high_) {
            valid_ = false;
            break;
        }
        // The later continuation bytes take the full range again.
        low_ = 0x80;
        high_ = 0xBF;
        --remaining_;
    }
}

} // namespace vellix
