#pragma once

#include "PdfMetrics.h"
#include "PdfXrefTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vellix {

class PdfOutput;

// The document information strings, as given by the caller (UTF-8).
struct PdfInfo {
    std::string Author;
    std::string Creator;
    std::string Keywords;
    std::string Subject;
    std::string Title;
    std::string CreationDate; // "YYYYMMDDHHMMSS"
};

// Writes the objects of the document in their fixed order and numbering: information
// (1), font (4), encoding (5), resources (6), then three objects per page (page, content
// stream, length of that stream), and at the end catalog (2), page tree (3), the
// cross-reference table and the trailer.
class PdfDocumentWriter {
public:
    PdfDocumentWriter(PdfOutput& out, const PdfMetrics& metrics, std::int16_t rotation);

    void WriteHeader();
    void WriteInformation(const PdfInfo& info);
    void WriteResources(const std::string& fontName);
    void StartPage();
    // One text line of the current page; text is already escaped.
    void WriteTextLine(std::string_view text);
    void EndPage();
    void WriteClosing();

    std::int32_t PageCount() const { return pageCount_; }

private:
    void BeginObject(std::int32_t number);

    PdfOutput& out_;
    const PdfMetrics& metrics_;
    std::int16_t rotation_;
    PdfXrefTable xref_;
    std::int32_t objectCount_ = PdfXrefTable::kFixedObjects;
    std::int32_t pageCount_ = 0;
    std::int32_t lengthObject_ = 0;
    std::uint64_t streamStart_ = 0;
};

} // namespace vellix
