#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellix {

class PdfDocumentWriter;
class PdfLineReader;
struct PdfLineInfo;

// Lays the lines of the text out on pages: each line is turned into Windows-1252 and
// escaped, cut into pieces that fit the width (preferably after a break character), and
// a new page starts when the page is full or a line holds a form feed.
class PdfTextLayout {
public:
    PdfTextLayout(PdfDocumentWriter& doc, std::int32_t linesPerPage, std::int32_t charsPerLine,
                  bool utf8);

    // Called once the first page has started.
    void Begin() { lineOnPage_ = -1; }
    void AddLine(PdfLineReader& reader, const PdfLineInfo& info);

private:
    void AppendChunk(std::string_view chunk);
    void WritePieces();
    void BreakPage();

    PdfDocumentWriter& doc_;
    std::int64_t linesPerPage_;
    std::size_t charsPerLine_;
    bool utf8_;
    std::int64_t lineOnPage_ = -1;
    std::string pending_;  // escaped text of the line not yet written
    std::size_t head_ = 0; // start of that text in pending_
    bool cut_ = false;     // a piece of the current line has been written
};

} // namespace vellix
