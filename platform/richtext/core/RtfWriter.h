#pragma once

#include "RtfDocument.h"

#include <string>

namespace platform::richtext {

// Writes the document in the plain dialect the conversion library reads: font and colour
// tables, \pard with \qc, \qr, \qj, \li, \fi, \ri and bullets, character formatting as
// changes between runs (\f, \fs, \cf, \b, \i, \ul, \strike), linked text as a HYPERLINK
// field, and \par followed by CR LF at the end of every paragraph. Text outside 7-bit ASCII goes as
// \'hh (Windows Latin-1, lower-case hex) or \u with a "?" fallback.
std::string WriteRtf(const RtfDocument& doc);

} // namespace platform::richtext
