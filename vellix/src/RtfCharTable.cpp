/*
 * Maps the Windows-1252 code of an RTF \'XX escape to replacement text and to a Unicode code
 * point. The replacements come from a sparse list spread into a 256-slot table at compile time, so
 * each lookup is one index. The code points come from a decoding table in which undefined bytes
 * keep their own value.
 */
#include "RtfCharTable.h"

#include "encoding/Windows1252.h"

#include <array>

namespace vellix::RtfCharTable {

namespace {

struct Entry {
    unsigned char code;
    const char* replacement;
};

// Order does not matter for lookup; if a code were listed twice, the later entry would win in
// BuildTable. No replacement is an empty string.
constexpr Entry kEntries[] = {
    {0x00, "&nbsp;"},
    {0xa9, "&copy;"},
    {0xb4, "&acute;"},
    {0xab, "&laquo;"},
    {0xbb, "&raquo;"},
    {0xa1, "&iexcl;"},
    {0xbf, "&iquest;"},
    {0xc0, "&Agrave;"},
    {0xe0, "&agrave;"},
    {0xc1, "&Aacute;"},
    {0xe1, "&aacute;"},
    {0xc2, "&Acirc;"},
    {0xe2, "&acirc;"},
    {0xc3, "&Atilde;"},
    {0xe3, "&atilde;"},
    {0xc4, "&Auml;"},
    {0x99, "<rtf>:\\super TM\\nosupersub"},
    {0xc5, "&Aring;"},
    {0xe5, "&aring;"},
    {0xc6, "&AElig;"},
    {0xe6, "&aelig;"},
    {0xc7, "&Ccedil;"},
    {0xe7, "&ccedil;"},
    {0xd0, "&ETH;"},
    {0xf0, "&eth;"},
    {0xc8, "&Egrave;"},
    {0xe8, "&egrave;"},
    {0xc9, "&Eacute;"},
    {0xe9, "&eacute;"},
    {0xca, "&Ecirc;"},
    {0xea, "&ecirc;"},
    {0xcb, "&Euml;"},
    {0xeb, "&euml;"},
    {0xcc, "&Igrave;"},
    {0xec, "&igrave;"},
    {0xcd, "&Iacute;"},
    {0xed, "&iacute;"},
    {0xce, "&Icirc;"},
    {0xee, "&icirc;"},
    {0xcf, "&Iuml;"},
    {0xef, "&iuml;"},
    {0xd1, "&Ntilde;"},
    {0xf1, "&ntilde;"},
    {0xd2, "&Ograve;"},
    {0xf2, "&ograve;"},
    {0xd3, "&Oacute;"},
    {0xf3, "&oacute;"},
    {0xd4, "&Ocirc;"},
    {0xf4, "&ocirc;"},
    {0xd5, "&Otilde;"},
    {0xf5, "&otilde;"},
    {0xd6, "&Ouml;"},
    {0xf6, "&ouml;"},
    {0xd8, "&Oslash;"},
    {0xf8, "&oslash;"},
    {0xd9, "&Ugrave;"},
    {0xf9, "&ugrave;"},
    {0xda, "&Uacute;"},
    {0xfa, "&uacute;"},
    {0xdb, "&Ucirc;"},
    {0xfb, "&ucirc;"},
    {0xdc, "&Uuml;"},
    {0xfc, "&uuml;"},
    {0xdd, "&Yacute;"},
    {0xfd, "&yacute;"},
    {0xff, "&yuml;"},
    {0xde, "&THORN;"},
    {0xfe, "&thorn;"},
    {0xdf, "&szlig;"},
    {0xa7, "&sect;"},
    {0xb6, "&para;"},
    {0xb5, "&micro;"},
    {0xa6, "&brvbar;"},
    {0xb1, "&plusmn;"},
    {0xb7, "&middot;"},
    {0xa8, "&uml;"},
    {0xb8, "&cedil;"},
    {0xaa, "&ordf;"},
    {0xba, "&ordm;"},
    {0xac, "&not;"},
    {0xad, "&shy;"},
    {0xaf, "&macr;"},
    {0xb0, "&deg;"},
    {0xb9, "&sup1;"},
    {0xb2, "&sup2;"},
    {0xb3, "&sup3;"},
    {0xbc, "&frac14;"},
    {0xbd, "&frac12;"},
    {0xbe, "&frac34;"},
    {0xd7, "&times;"},
    {0xf7, "&divide;"},
    {0xa2, "&cent;"},
    {0xa3, "&pound;"},
    {0xa4, "&curren;"},
    {0xa5, "&yen;"},
    {0x85, "..."},
};

// The table starts with every slot null, and codes not listed stay null.
constexpr std::array<const char*, 256> BuildTable() {
    std::array<const char*, 256> table{};
    for (const Entry& e : kEntries) {
        table[e.code] = e.replacement;
    }
    return table;
}

constexpr std::array<const char*, 256> kTable = BuildTable();

// Undefined bytes keep their value, as Windows decodes them: a \'81 in a document is
// written as &#129; rather than dropped, so the fragment holds every character sent.
constexpr auto kToUnicode =
    encoding::Windows1252::DecodingTable(encoding::Windows1252::Undefined::OwnValue);

} // namespace

// A null slot becomes an empty view, which callers take as "no entry".
std::string_view Replacement(unsigned char code) {
    const char* r = kTable[code];
    return r == nullptr ? std::string_view{} : std::string_view{r};
}

// Every byte value is a valid index, so any code yields a value.
char32_t Windows1252ToUnicode(unsigned char code) {
    return kToUnicode[code];
}

} // namespace vellix::RtfCharTable
