/*
 * Splits a text document into page-sized bands measured in twips and draws them. EnsureLayout lays
 * out a clone on a 1440-dpi image and flattens every visible line into a list of start position,
 * top and bottom. The clone is rebuilt only when the width or the source's revision changes.
 * FormatRange takes the lines from cpMin that fit the rectangle and keeps them as a PageSlice
 * sharing the clone.
 */
#include "platform/printing/PagedTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace platform::printing {

namespace {

constexpr int TwipsPerInch = 1440;

// A device of 1440 dots per inch, so that the layout's units are twips.
QPaintDevice* TwipsDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1440 / 0.0254 gives about 56693 dots per meter, which is 1440 dots per inch.
        const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

} // namespace

void PageSlice::Draw(QPainter& painter, double unitsPerTwip) const {
    if (IsEmpty())
        return;
    painter.save();
    painter.scale(unitsPerTwip, unitsPerTwip);
    // Shifting up by Top puts the band's first line at the render rectangle's top. The clip then
    // hides the lines above and below the band.
    painter.translate(RenderRect.left(), RenderRect.top() - Top);
    const QRectF band(0, Top, RenderRect.width(), Bottom - Top);
    painter.setClipRect(band, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = band;
    context.palette.setColor(QPalette::Text, Qt::black);
    Layout->documentLayout()->draw(&painter, context);
    painter.restore();
}

PagedTextLayout::PagedTextLayout(const QTextDocument* document) : source_(document) {}

PagedTextLayout::~PagedTextLayout() = default;

int PagedTextLayout::Length() const {
    // characterCount includes the final paragraph separator, so one is subtracted; an empty
    // document gives 0.
    return source_ ? std::max(0, source_->characterCount() - 1) : 0;
}

void PagedTextLayout::Free() {
    layout_.reset();
    lines_.clear();
    layoutWidth_ = -1;
    layoutRevision_ = -1;
    last_ = {};
}

void PagedTextLayout::EnsureLayout(int width) {
    if (layout_ && layoutWidth_ == width && layoutRevision_ == source_->revision())
        return;
    std::shared_ptr<QTextDocument> copy(source_->clone());
    copy->documentLayout()->setPaintDevice(TwipsDevice());
    copy->setDocumentMargin(0);
    copy->setTextWidth(width);
    copy->documentLayout()->documentSize(); // lays the whole document out now

    std::vector<Line> lines;
    QAbstractTextDocumentLayout* docLayout = copy->documentLayout();
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || !block.isVisible())
            continue;
        const QPointF origin = docLayout->blockBoundingRect(block).topLeft();
        const bool breakBefore =
            block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Positions are document-wide (block start plus the line's offset) and tops are
            // absolute, so the list stays sorted by both.
            lines.push_back({block.position() + line.textStart(), origin.y() + line.y(),
                             origin.y() + line.y() + line.height(), breakBefore && i == 0});
        }
    }
    layout_ = std::move(copy);
    lines_ = std::move(lines);
    layoutWidth_ = width;
    layoutRevision_ = source_->revision();
}

int PagedTextLayout::FormatRange(bool render, const platform::printing::FormatRange& fr) {
    last_ = {};
    const int length = Length();
    const int width = std::max(1, fr.rc.width());
    EnsureLayout(width);
    const int end = fr.cpMax < 0 ? length : std::min(fr.cpMax, length);
    // With nothing to lay out this returns cpMin, or end when cpMin lies before end, and leaves
    // the slice empty.
    if (lines_.empty() || fr.cpMin >= end)
        return std::max(fr.cpMin, end);

    // The line that holds the first character.
    auto first = std::upper_bound(lines_.begin(), lines_.end(), fr.cpMin,
                                  [](int pos, const Line& line) { return pos < line.Position; });
    // upper_bound finds the first line starting after cpMin, and stepping back gives the line that
    // holds it. Example: with lines starting at 0, 40 and 80 and cpMin 50, the line at 40 is
    // picked.
    if (first != lines_.begin())
        --first;
    const double top = first->Top;
    const double limit = top + std::max(1, fr.rc.height());

    auto next = first + 1;
    // The first line is always taken. Later lines join while they start before end, finish within
    // the height and force no page break.
    while (next != lines_.end() && next->Position < end && next->Bottom <= limit &&
           !next->BreakBefore)
        ++next;

    const bool done = next == lines_.end() || next->Position >= end;
    // The band stops at the next line's top, so any gap before it is included. After the last line
    // it stops at that line's bottom.
    const double bottom = next == lines_.end() ? lines_.back().Bottom : next->Top;
    last_ = PageSlice{layout_, top, std::max(bottom, top), fr.rc};
    if (render && fr.hdc)
        fr.hdc->DrawSlice(last_);
    return done ? end : next->Position;
}

} // namespace platform::printing
