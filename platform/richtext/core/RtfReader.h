#pragma once

#include "RtfDocument.h"

#include <string_view>

namespace platform::richtext {

// Reads RTF as word processors write it: font, colour and style tables, character and
// paragraph formatting, Unicode (\u with \uc), code pages (\ansicpg, \fcharset, \'hh),
// \bin data, pictures and unknown destinations skipped. Every word a reader of the printed
// document sees is kept: fields' results (HYPERLINK ones as links), list numbers as text
// (bullets as bulleted paragraphs), headers, footers and shapes' text where they are
// written, footnotes after the text. Never fails: bad input gives whatever text could be
// read. One pass; time and memory grow linearly with the input.
RtfDocument ReadRtf(std::string_view rtf);

// True when the bytes start like an RTF document ("{\rtf", leading blanks allowed).
bool LooksLikeRtf(std::string_view bytes);

} // namespace platform::richtext
