#pragma once

#include <QRect>
#include <memory>

class QPainter;
class QTextDocument;

namespace platform::printing {

// One page's share of a laid-out document: the band [Top, Bottom) of the layout, placed at
// the render rectangle. All lengths are twips. A slice keeps the layout alive, so it can
// be drawn again at any time and at any scale (a preview page is drawn on demand instead
// of being kept as a bitmap).
struct PageSlice {
    std::shared_ptr<const QTextDocument> Layout;
    double Top = 0;
    double Bottom = 0;
    QRect RenderRect;

    bool IsEmpty() const { return !Layout || Bottom <= Top; }
    // Draws the slice with the painter's current transform; unitsPerTwip maps twips to the
    // painter's units.
    void Draw(QPainter& painter, double unitsPerTwip) const;
};

// Where a paged layout request draws: the printer's page or a preview page.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void DrawSlice(const PageSlice& slice) = 0;
};

} // namespace platform::printing
