#pragma once

// The drawing primitives of the button, on a 32-bit raster image with no antialiasing.
// Coordinates are pixels from the top-left corner; nothing outside the image is touched.

#include "corvel/CorvelColor.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace corvel {

class CorvelPicture;

struct BlitOptions {
    CorvelColor mask = 0;   // picture pixels of this colour are not drawn...
    bool useMask = true;    // ...unless this is false
    qint64 silhouette = -1; // >= 0: every drawn pixel takes this colour
    bool darkOnly = false;  // silhouette of the dark pixels only (sum of components <= 384)
    bool greyscale = false;
    bool fade = false; // two parts picture, one part background
};

class RasterCanvas {
public:
    explicit RasterCanvas(QImage& image) : m_image(image) {}

    // The rectangle (x, y)-(x + w - 1, y + h - 1), whole or only its 1-pixel border.
    void FillOrFrame(int x, int y, int w, int h, CorvelColor color, bool frame);
    // From (x1, y1) towards (x2, y2), the end point itself left out.
    void DrawLine(int x1, int y1, int x2, int y2, CorvelColor color);
    void SetDot(int x, int y, CorvelColor color);
    // The ellipse inscribed in (x, y, w, h), filled with `brush`, with a 2-pixel outline.
    void DrawOval(int x, int y, int w, int h, CorvelColor pen, CorvelColor brush);
    // The dotted focus rectangle, drawn by inverting every other pixel of the border.
    void DrawFocusRect(const QRect& rect);
    // Word-wrapped, horizontally centred text with '&' access-key underlines.
    void DrawText(const QRect& rect, const QString& text, const QFont& font, CorvelColor color);
    // Copies `source` to (x, y).
    void CopyFrom(const QImage& source, int x, int y);
    // The picture blitter: merges w x h pixels of `picture` into the image at (x, y).
    // A negative w or h stands for the picture's own; an icon is first drawn onto `mask`.
    void BlitPicture(int x, int y, int w, int h, const CorvelPicture& picture,
                     const BlitOptions& options);

    // Layout flags shared by measuring and drawing captions.
    static int TextFlags();
    // The rectangle the wrapped caption needs, from the top-left corner of `rect`.
    static QRect MeasureText(const QRect& rect, const QString& text, const QFont& font);
    // The caption font as drawn: the same font without antialiasing.
    static QFont DrawingFont(const QFont& font);

private:
    bool Inside(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height();
    }
    QImage& m_image;
};

} // namespace corvel
