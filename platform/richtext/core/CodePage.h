#pragma once

#include <string>
#include <string_view>

namespace platform::richtext {

// Decodes bytes of a Windows code page (1252, 1251, 932, ...) to UTF-8. Undecodable bytes
// become U+FFFD; unknown code pages are read as Windows Latin-1.
std::string DecodeCodePage(int codePage, std::string_view bytes);

// The Windows Latin-1 byte for a code point, or -1 when it has none.
int EncodeLatin1Windows(char32_t cp);

// The code page an RTF \fcharset stands for, or 0 for "the document's own".
int CodePageOfCharset(int charset);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace platform::richtext
