/*
 * Converts between Windows code pages and UTF-8. DecodeCodePage reads code page 1252, non-positive
 * numbers and any code page iconv cannot open through a built-in table. All other code pages go
 * through an iconv converter that ConverterFor caches per thread. Both paths emit UTF-8 through
 * AppendUtf8. CodePageOfCharset maps an RTF charset number to the code page used for decoding.
 */
#include "CodePage.h"

#include "encoding/Windows1252.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

namespace platform::richtext {
namespace {

// Undefined bytes become U+FFFD, as undecodable bytes of every other code page do here.
constexpr auto kLatin1Windows =
    encoding::Windows1252::DecodingTable(encoding::Windows1252::Undefined::Replacement);

char32_t Latin1Windows(unsigned char b) {
    return kLatin1Windows[b];
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// One converter per code page, opened on first use; nullptr when the system lacks it.
iconv_t ConverterFor(int codePage) {
    // thread_local because an iconv descriptor keeps conversion state; the handles close when the
    // thread ends. A failed open is cached as nullptr, so it is not retried.
    thread_local std::map<int, IconvHandle> converters;
    auto it = converters.find(codePage);
    if (it == converters.end()) {
        // Builds a name iconv knows: for example, 1251 becomes "CP1251".
        std::string name = codePage == 10000   ? std::string("MACINTOSH")
                           : codePage == 65001 ? std::string("UTF-8")
                                               : "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        it = converters.emplace(codePage, IconvHandle(cd == reinterpret_cast<iconv_t>(-1)
                                                          ? nullptr
                                                          : static_cast<void*>(cd)))
                 .first;
    }
    return static_cast<iconv_t>(it->second.get());
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    // Values past U+10FFFF and lone surrogates cannot be encoded and become U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string DecodeCodePage(int codePage, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    iconv_t cd = codePage == 1252 || codePage <= 0 ? nullptr : ConverterFor(codePage);
    if (!cd) {
        for (unsigned char b : bytes)
            AppendUtf8(out, Latin1Windows(b));
        return out;
    }
    // Resets any shift state a cached descriptor may carry from an earlier call.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        // Each pass converts into the 1024-byte buffer and appends whatever was produced, even
        // when iconv stopped early.
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled up; the loop appends it and goes on.
            if (errno == E2BIG)
                continue;
            // A byte the code page does not define, or a lead byte without its trail.
            AppendUtf8(out, 0xFFFD);
            ++in;
            --inLeft;
            // Resetting after the skip keeps a half-read multibyte sequence from spoiling the next
            // byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

int EncodeLatin1Windows(char32_t cp) {
    // A C1 control has no byte (it would read back as U+FFFD): the writer escapes it.
    return encoding::Windows1252::Encode(cp);
}

int CodePageOfCharset(int charset) {
    // Charsets not listed, including 0, give 0, and the reader then falls back to the document's
    // code page.
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

} // namespace platform::richtext
