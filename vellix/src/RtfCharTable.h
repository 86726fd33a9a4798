#pragma once

#include <string_view>

namespace vellix::RtfCharTable {

// The replacement written for the Windows-1252 code of a \'XX escape: an HTML entity, "..."
// for the ellipsis, or RTF marked with RtfMarker that is read as if it stood in the text.
// Empty when the code has no entry of its own.
std::string_view Replacement(unsigned char code);

// The prefix that marks a replacement as RTF rather than HTML.
inline constexpr std::string_view RtfMarker = "<rtf>:";

// The Unicode code point of a Windows-1252 code. The five codes that the code page leaves
// unassigned map to the control characters of the same number, as Windows does.
char32_t Windows1252ToUnicode(unsigned char code);

} // namespace vellix::RtfCharTable
