// Any text read as a bag: nothing crashes, and what is written reads back the same.

#include "BagTextCodec.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace corvel::bagtext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Invalid UTF-8 decodes to replacement characters, so every input becomes some text.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Parsed parsed = Parse(text);
    for (const Entry& entry : parsed.entries) {
        const QString value = Unescape(entry.value);
        // The abort is the failure the fuzzer reports: escaping and then unescaping must give back
        // the same value.
        if (Unescape(Escape(value)) != value) {
            std::abort();
        }
        // The results are discarded; these calls only run each parser on arbitrary text.
        ParseNumber(entry.value);
        ParseFlag(entry.value);
        if (const auto font = ParseFont(entry.value)) {
            const auto again = ParseFont(FormatFont(*font));
            // The round trip compares the family and the four style flags only; size is not
            // compared.
            if (!again || again->family != font->family || again->bold != font->bold ||
                again->italic != font->italic || again->underline != font->underline ||
                again->strikeout != font->strikeout) {
                std::abort();
            }
        }
    }
    return 0;
}
