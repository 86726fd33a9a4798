#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::richtext {

// The document model the RTF reader produces and the writer consumes. Free of Qt so the
// reader can be fuzzed on its own; the box converts it to and from its text document.

// Character formatting of one run of text.
struct CharStyle {
    std::string font;    // face name, UTF-8; empty: the document's default face
    int halfPoints = 20; // size in half-points (RTF's \fs)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::int32_t color = -1; // 0xRRGGBB, or -1 for the automatic (window text) colour
    std::string link;        // a hyperlink's target (UTF-8); empty: no link

    bool operator==(const CharStyle&) const = default;
};

struct TextRun {
    std::string text; // UTF-8, no paragraph breaks
    CharStyle style;

    bool operator==(const TextRun&) const = default;
};

enum class Alignment : std::uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

struct Paragraph {
    Alignment align = Alignment::Left;
    bool bullet = false;
    int leftIndent = 0;  // twips
    int firstIndent = 0; // twips, relative to leftIndent (negative: hanging)
    int rightIndent = 0; // twips
    std::vector<TextRun> runs;
    CharStyle markStyle; // the paragraph mark's style: what an empty paragraph shows
                         // (never a link: a mark alone cannot be one)

    bool operator==(const Paragraph&) const = default;
};

struct RtfDocument {
    std::vector<Paragraph> paragraphs;
    // The last paragraph has no paragraph mark: a piece of a paragraph, as a selection
    // that ends inside one. Whole documents end every paragraph with a mark.
    bool lastOpen = false;

    bool operator==(const RtfDocument&) const = default;
};

} // namespace platform::richtext
