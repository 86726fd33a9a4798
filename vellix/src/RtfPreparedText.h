#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellix {

// An RTF document made ready for the single conversion pass: outer whitespace and the outer
// braces taken off, the colour table read, and the groups that carry no text (colour and
// font tables, style sheet, document information, list tables) cut out.
struct RtfPreparedText {
    // The text is Head followed by Tail, a view of the rest of the caller's text (which must
    // outlive this). Each part ends at a line end or the end of the text.
    std::string Head;
    std::string_view Tail;
    // "RRGGBB" per colour; the first is RTF colour number 1.
    std::vector<std::string> ColorTable;
    // The document holds a word-processor list table.
    bool HasListTable = false;

    static RtfPreparedText From(std::string_view rtf);
};

} // namespace vellix
