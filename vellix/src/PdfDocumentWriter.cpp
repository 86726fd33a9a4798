/*
 * Emits a PDF file object by object through PdfOutput, recording each object's byte offset in a
 * PdfXrefTable so that WriteClosing can write the cross-reference table and trailer last. The
 * calls must come in this order: WriteHeader, WriteInformation, WriteResources, then StartPage,
 * any number of WriteTextLine calls and EndPage for each page, and finally WriteClosing. Page
 * objects take their numbers from objectCount_, three per page. The catalog and page tree keep
 * fixed numbers but are written after all pages, because the tree needs the final count and the
 * list of pages. A page's stream length is known only after its stream, so EndPage writes it into
 * a separate object.
 */
#include "PdfDocumentWriter.h"

#include "PdfOutput.h"
#include "PdfStrings.h"

namespace vellix {

namespace {

// Fixed object numbers; pages, resources and the trailer refer to objects by these numbers, so
// each one must stay in step with every reference to it.
constexpr std::int32_t kInfoObject = 1;
constexpr std::int32_t kCatalogObject = 2;
constexpr std::int32_t kPagesObject = 3;
constexpr std::int32_t kFontObject = 4;
constexpr std::int32_t kEncodingObject = 5;
constexpr std::int32_t kResourcesObject = 6;
// Baseline of the page number, in points above the bottom edge of the page.
constexpr std::int32_t kFooterY = 25;

} // namespace

// Keeps references to out and metrics, so both must outlive the writer.
PdfDocumentWriter::PdfDocumentWriter(PdfOutput& out, const PdfMetrics& metrics,
                                     std::int16_t rotation)
    : out_(out), metrics_(metrics), rotation_(rotation) {}

void PdfDocumentWriter::BeginObject(std::int32_t number) {
    // The offset is taken before the "N 0 obj" line is written, because the cross-reference entry
    // must point at the first byte of that line.
    xref_.Set(number, out_.Position());
    out_.Append(std::int64_t{number});
    out_.Append(" 0 obj");
    out_.EndLine();
}

void PdfDocumentWriter::WriteHeader() {
    out_.Line("%PDF-1.2");
    out_.Line("%\xE2\xE3\xCF\xD3");
}

void PdfDocumentWriter::WriteInformation(const PdfInfo& info) {
    // Writes one "key (value)" entry as a PDF literal string; the value goes between the
    // parentheses as given, so each caller passes it through a PdfStrings helper first.
    auto entry = [this](const char* key, const std::string& value) {
        out_.Append(key);
        out_.Append(" (");
        out_.Append(value);
        out_.Append(")");
        out_.EndLine();
    };
    BeginObject(kInfoObject);
    out_.Line("<<");
    entry("/Author", PdfStrings::InfoText(info.Author));
    // The creation date gets the "D:" prefix that PDF date strings carry.
    entry("/CreationDate", "D:" + PdfStrings::Escape(info.CreationDate));
    entry("/Creator", PdfStrings::InfoText(info.Creator));
    entry("/Producer", "Parlavox 1.2");
    entry("/Title", PdfStrings::InfoText(info.Title));
    entry("/Subject", PdfStrings::InfoText(info.Subject));
    entry("/Keywords", PdfStrings::InfoText(info.Keywords));
    out_.Line(">>");
    out_.Line("endobj");
}

void PdfDocumentWriter::WriteResources(const std::string& fontName) {
    // The font refers to the encoding object and the resources object refers to the font; every
    // page refers to the resources object, so one font serves all pages.
    BeginObject(kFontObject);
    out_.Line("<<");
    out_.Line("/Type /Font");
    out_.Line("/Subtype /Type1");
    out_.Line("/Name /F1");
    out_.Append("/Encoding ");
    out_.Append(std::int64_t{kEncodingObject});
    out_.Line(" 0 R");
    out_.Append("/BaseFont /");
    out_.Line(PdfStrings::Name(fontName));
    out_.Line(">>");
    out_.Line("endobj");

    BeginObject(kEncodingObject);
    out_.Line("<<");
    out_.Line("/Type /Encoding");
    out_.Line("/BaseEncoding /WinAnsiEncoding");
    out_.Line(">>");
    out_.Line("endobj");

    BeginObject(kResourcesObject);
    out_.Line("<<");
    out_.Append("  /Font << /F1 ");
    out_.Append(std::int64_t{kFontObject});
    out_.Line(" 0 R >>");
    out_.Line("  /ProcSet [ /PDF /Text ]");
    out_.Line(">>");
    out_.Line("endobj");
}

void PdfDocumentWriter::StartPage() {
    // Each page takes three consecutive object numbers, and the /Kids list in WriteClosing relies
    // on this spacing.
    ++pageCount_;
    const std::int32_t pageObject = ++objectCount_;
    const std::int32_t contentObject = ++objectCount_;
    // The length object's number is kept because EndPage writes that object once the stream size
    // is known.
    lengthObject_ = ++objectCount_;

    BeginObject(pageObject);
    out_.Line("<<");
    out_.Line("/Type /Page");
    out_.Append("/Parent ");
    out_.Append(std::int64_t{kPagesObject});
    out_.Line(" 0 R");
    out_.Append("/Resources ");
    out_.Append(std::int64_t{kResourcesObject});
    out_.Line(" 0 R");
    out_.Append("/Contents ");
    out_.Append(std::int64_t{contentObject});
    out_.Line(" 0 R");
    out_.Append("/Rotate ");
    out_.Append(std::int64_t{rotation_});
    out_.EndLine();
    out_.Line(">>");
    out_.Line("endobj");

    BeginObject(contentObject);
    out_.Line("<<");
    out_.Append("/Length ");
    out_.Append(std::int64_t{lengthObject_});
    out_.Line(" 0 R");
    out_.Line(">>");
    // The keyword line ends with CR LF, and streamStart_ is taken after it, so the length counts
    // only the stream data.
    out_.Append("stream");
    out_.EndLineCrLf();
    streamStart_ = out_.Position();
    out_.Line("BT");
    out_.Append("/F1 ");
    out_.Append(metrics_.FontSizeText);
    out_.Line(" Tf");
    // Puts the text origin 50 points from the left and 40 below the top edge; a height of 792
    // gives 752. Each T* in WriteTextLine first moves down by the leading set just after.
    out_.Append("1 0 0 1 50 ");
    out_.Append(std::int64_t{metrics_.PageHeight} - 40);
    out_.Line(" Tm");
    out_.Append(metrics_.LeadingText);
    out_.Line(" TL");
}

void PdfDocumentWriter::WriteTextLine(std::string_view text) {
    // T* moves to the next line by the TL leading, then Tj shows the string; the text goes inside
    // the parentheses unchanged.
    out_.Append("T* (");
    out_.Append(text);
    out_.Line(") Tj");
}

void PdfDocumentWriter::EndPage() {
    // The page number is placed at FooterXText, half the page width, at height kFooterY.
    out_.Append("1 0 0 1 ");
    out_.Append(metrics_.FooterXText);
    out_.Append(" ");
    out_.Append(std::int64_t{kFooterY});
    out_.Line(" Tm");
    out_.Append("(");
    out_.Append(std::int64_t{pageCount_});
    out_.Line(") Tj");
    out_.Append("/F1 ");
    out_.Append(metrics_.FontSizeText);
    out_.Line(" Tf");
    out_.Line("ET");
    // The end is taken before "endstream", so the length runs from after "stream" CR LF up to and
    // including the CR that ends the ET line.
    const std::uint64_t streamEnd = out_.Position();
    out_.Line("endstream");
    out_.Line("endobj");
    // The length object follows the content stream, which refers to it only by number.
    BeginObject(lengthObject_);
    out_.Append(static_cast<std::int64_t>(streamEnd - streamStart_));
    out_.EndLine();
    out_.Line("endobj");
}

void PdfDocumentWriter::WriteClosing() {
    // The catalog and page tree are written last under their fixed numbers, since the tree needs
    // the final page count and the list of pages.
    BeginObject(kCatalogObject);
    out_.Line("<<");
    out_.Line("/Type /Catalog");
    out_.Append("/Pages ");
    out_.Append(std::int64_t{kPagesObject});
    out_.Line(" 0 R");
    out_.Line(">>");
    out_.Line("endobj");

    BeginObject(kPagesObject);
    out_.Line("<<");
    out_.Line("/Type /Pages");
    out_.Append("/Count ");
    out_.Append(std::int64_t{pageCount_});
    out_.EndLine();
    out_.Append("/MediaBox [ 0 0 ");
    out_.Append(std::int64_t{metrics_.PageWidth});
    out_.Append(" ");
    out_.Append(std::int64_t{metrics_.PageHeight});
    out_.Line(" ]");
    // One line however many pages; appended in parts so the buffer still goes out in blocks.
    out_.Append("/Kids [ ");
    for (std::int32_t page = 1; page <= pageCount_; ++page) {
        // Rebuilds each page's object number from its index as 3n+4, so page 1 gives 7 and page 2
        // gives 10, following StartPage's three numbers per page.
        out_.Append(std::int64_t{3} * page + 4);
        out_.Append(" 0 R ");
        out_.FlushIfFull();
    }
    out_.Line("]");
    out_.Line(">>");
    out_.Line("endobj");

    // The table's offset is taken before the table is written, for the startxref line at the end.
    const std::uint64_t xrefPosition = out_.Position();
    xref_.WriteTo(out_, objectCount_);
    out_.Line("trailer");
    out_.Line("<<");
    out_.Append("/Size ");
    // /Size also counts object 0, so it is one more than the highest object number.
    out_.Append(std::int64_t{objectCount_} + 1);
    out_.EndLine();
    out_.Append("/Root ");
    out_.Append(std::int64_t{kCatalogObject});
    out_.Line(" 0 R");
    out_.Append("/Info ");
    out_.Append(std::int64_t{kInfoObject});
    out_.Line(" 0 R");
    out_.Line(">>");
    out_.Line("startxref");
    out_.Append(static_cast<std::int64_t>(xrefPosition));
    out_.EndLine();
    out_.Line("%%EOF");
}

} // namespace vellix
