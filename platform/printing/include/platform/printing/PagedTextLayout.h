#pragma once

#include "platform/printing/PageSlice.h"

#include <QRect>
#include <memory>
#include <vector>

class QTextDocument;

namespace platform::printing {

// The paged layout request's record. Lengths are twips; the render rectangle is where the
// text goes on the surface, the page rectangle the surface's printable area.
struct FormatRange {
    DrawingSurface* hdc = nullptr;       // surface to draw on
    DrawingSurface* hdcTarget = nullptr; // surface to measure with (the layout is in twips, so
                                         // every surface measures alike)
    QRect rc;
    QRect rcPage;
    int cpMin = 0;
    int cpMax = -1; // -1: to the end of the document
};

// Lays out a character range of a document into a rectangle, page after page, the same way
// for every surface: the document is laid out once in twips (a copy, so the editor's own
// layout is untouched) and each request takes the lines that fit below the first
// character. Printing and the preview therefore break pages identically for the same
// rectangle.
class PagedTextLayout {
public:
    explicit PagedTextLayout(const QTextDocument* document);
    ~PagedTextLayout();

    // Lays out from fr.cpMin as much as fits fr.rc; draws it on fr.hdc when render is true
    // (otherwise only measures). Returns the first character that did not fit, or the
    // document's length when everything did. At least one line is taken, so a line taller
    // than the rectangle still makes progress.
    int FormatRange(bool render, const platform::printing::FormatRange& fr);
    // The slice the last request laid out.
    const PageSlice& LastSlice() const { return last_; }
    // Frees the layout kept between requests (the request with both parameters 0).
    void Free();

    // Characters in the document, paragraph ends counting one; the index the requests
    // return once everything has been laid out.
    int Length() const;

private:
    struct Line {
        int Position;
        double Top;
        double Bottom;
        bool BreakBefore;
    };
    void EnsureLayout(int width);

    const QTextDocument* source_;
    std::shared_ptr<QTextDocument> layout_;
    std::vector<Line> lines_;
    int layoutWidth_ = -1;
    int layoutRevision_ = -1;
    PageSlice last_;
};

} // namespace platform::printing
