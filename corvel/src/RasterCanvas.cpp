/*
 * Implements the canvas primitives by writing 32-bit pixels straight into the scan lines of the
 * referenced image, which therefore must use 4 bytes per pixel. Every write is clipped to the
 * image bounds. Rectangles, lines, dots, ovals and the focus rectangle are computed pixel by
 * pixel, while text and plain copies go through QPainter with antialiasing off. BlitPicture first
 * flattens a picture into an RGB32 work image and then merges it pixel by pixel as its BlitOptions
 * select.
 */
#include "RasterCanvas.h"

#include "ColorMath.h"
#include "corvel/CorvelPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvel {

namespace {

// qRgb always yields an opaque pixel, so any alpha in the colour plays no part.
QRgb ToRgb(CorvelColor c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// Alpha is dropped here, so the mask test in BlitPicture compares colour alone.
CorvelColor FromRgb(QRgb p) {
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

} // namespace

void RasterCanvas::FillOrFrame(int x, int y, int w, int h, CorvelColor color, bool frame) {
    // A zero or negative size draws nothing.
    if (w <= 0 || h <= 0) {
        return;
    }
    const QRgb rgb = ToRgb(color);
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    // x1 and y1 are exclusive bounds, clipped so every write stays inside the image.
    const int x1 = std::min(m_image.width(), x + w);
    const int y1 = std::min(m_image.height(), y + h);
    for (int py = y0; py < y1; ++py) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(py));
        // Edge rows are tested against the unclipped rectangle, so a rectangle whose top lies
        // above the image shows no top edge.
        const bool edgeRow = py == y || py == y + h - 1;
        if (!frame || edgeRow) {
            // The max keeps the range empty when the rectangle lies wholly off one side of the
            // image, where x1 falls below x0.
            std::fill(line + x0, line + std::max(x0, x1), rgb);
        } else {
            // Each side column is painted only if that unclipped column falls inside the image.
            if (x >= 0 && x < m_image.width()) {
                line[x] = rgb;
            }
            const int right = x + w - 1;
            if (right >= 0 && right < m_image.width()) {
                line[right] = rgb;
            }
        }
    }
}

// Bresenham's integer line: err tracks the distance from the ideal line, with dy stored negative,
// and each step moves in x, in y or in both.
void RasterCanvas::DrawLine(int x1, int y1, int x2, int y2, CorvelColor color) {
    const QRgb rgb = ToRgb(color);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    // The loop stops before plotting (x2, y2). For example, (0,0) to (3,1) paints (0,0), (1,0) and
    // (2,1), and equal end points paint nothing.
    while (x != x2 || y != y2) {
        // Off-image points are skipped but the walk goes on, so a line can leave the image and
        // come back.
        if (Inside(x, y)) {
            reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = rgb;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void RasterCanvas::SetDot(int x, int y, CorvelColor color) {
    if (Inside(x, y)) {
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = ToRgb(color);
    }
}

void RasterCanvas::DrawOval(int x, int y, int w, int h, CorvelColor pen, CorvelColor brush) {
    if (w <= 0 || h <= 0) {
        return;
    }
    // Pixel centres inside the ellipse take the pen, those also inside the ellipse 2 pixels
    // smaller take the brush; each row is worked out as spans, not pixel by pixel.
    const double cx = x + w / 2.0;
    const double cy = y + h / 2.0;
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    const double irx = rx - 2;
    const double iry = ry - 2;
    const QRgb penRgb = ToRgb(pen);
    const QRgb brushRgb = ToRgb(brush);
    const int width = m_image.width();
    // Column i is covered when its centre i + 0.5 lies within halfWidth of cx. For x=0, w=h=10 on
    // the top row, halfWidth is about 2.18, which gives columns 3 to 6.
    auto span = [cx](double halfWidth, int* first, int* last) {
        *first = static_cast<int>(std::ceil(cx - halfWidth - 0.5));
        *last = static_cast<int>(std::floor(cx + halfWidth - 0.5));
    };
    for (int py = std::max(0, y); py < std::min(m_image.height(), y + h); ++py) {
        const double ny = py + 0.5 - cy;
        const double outer = 1.0 - (ny * ny) / (ry * ry);
        if (outer < 0) {
            continue;
        }
        int first = 0;
        int last = 0;
        span(rx * std::sqrt(outer), &first, &last);
        // The span is clipped to the bounding box and to the image; first > last then means the
        // row has no visible pixel.
        first = std::max({first, x, 0});
        last = std::min({last, x + w - 1, width - 1});
        if (first > last) {
            continue;
        }
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(py));
        std::fill(line + first, line + last + 1, penRgb);
        // With w or h of 4 or less an inner radius is not positive, so there is no brush region
        // and the whole oval takes the pen.
        const double inner = irx > 0 && iry > 0 ? 1.0 - (ny * ny) / (iry * iry) : -1.0;
        if (inner >= 0) {
            int innerFirst = 0;
            int innerLast = 0;
            span(irx * std::sqrt(inner), &innerFirst, &innerLast);
            // The brush span is kept within the clipped pen span, so it never passes the clip
            // either.
            innerFirst = std::max(innerFirst, first);
            innerLast = std::min(innerLast, last);
            if (innerFirst <= innerLast) {
                std::fill(line + innerFirst, line + innerLast + 1, brushRgb);
            }
        }
    }
}

void RasterCanvas::DrawFocusRect(const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    // XOR with the colour bits inverts the pixel and alpha is forced opaque. Each border pixel is
    // touched at most once, so drawing the same rectangle again restores it.
    auto invert = [this](int x, int y) {
        if (Inside(x, y)) {
            auto* p = reinterpret_cast<QRgb*>(m_image.scanLine(y)) + x;
            *p = (*p ^ 0x00FFFFFF) | 0xFF000000;
        }
    };
    // Every other pixel along the border, starting at the top-left corner.
    for (int x = left; x <= right; x += 2) {
        invert(x, top);
    }
    // When the height is even, the bottom row starts one pixel in, so the dots stay every other
    // pixel along the walk round the corner.
    for (int x = left + ((bottom - top) & 1); x <= right; x += 2) {
        // In a one-row rectangle the bottom row is the top row, already inverted, and inverting it
        // again would undo it.
        if (bottom != top) {
            invert(x, bottom);
        }
    }
    // The sides start two below the top because the corner dot belongs to the top row. The right
    // side also takes the width's parity offset.
    for (int y = top + 2; y < bottom; y += 2) {
        invert(left, y);
    }
    for (int y = top + 2 + ((right - left) & 1); y < bottom; y += 2) {
        if (right != left) {
            invert(right, y);
        }
    }
}

// Wrapping must match the flags MeasureText uses (which differ only in horizontal alignment), so
// measured lines break where drawn lines do.
int RasterCanvas::TextFlags() {
    return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

// Measuring and drawing both go through this font, so both work from the same glyph metrics.
QFont RasterCanvas::DrawingFont(const QFont& font) {
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QRect RasterCanvas::MeasureText(const QRect& rect, const QString& text, const QFont& font) {
    if (text.isEmpty()) {
        // An empty caption measures 0x0 at the rectangle's corner.
        return QRect(rect.topLeft(), QSize(0, 0));
    }
    const QFontMetrics metrics(DrawingFont(font));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // The tall layout box leaves room for every wrapped line, and a width of at least 1 avoids a
    // zero-width layout. Only the size is kept, re-anchored at the corner.
    const QRect bounds = metrics.boundingRect(
        QRect(rect.topLeft(), QSize(std::max(1, rect.width()), 0x3FFF)), flags, text);
    return QRect(rect.topLeft(), bounds.size());
}

void RasterCanvas::DrawText(const QRect& rect, const QString& text, const QFont& font,
                            CorvelColor color) {
    if (text.isEmpty()) {
        return;
    }
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(DrawingFont(font));
    painter.setPen(ToQColor(color));
    // A rectangle narrower than a word would wrap it letter by letter; the measuring gave
    // every line room, so only guard against a rectangle of no width at all.
    const QRect r(rect.topLeft(), QSize(std::max(1, rect.width()), std::max(1, rect.height())));
    painter.drawText(r, TextFlags(), text);
}

void RasterCanvas::CopyFrom(const QImage& source, int x, int y) {
    if (source.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    // Source mode replaces the destination pixels, alpha included, instead of blending them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, source);
}

void RasterCanvas::BlitPicture(int x, int y, int w, int h, const CorvelPicture& picture,
                               const BlitOptions& options) {
    // A zero size or a null picture draws nothing, and a negative size means the picture's own.
    if (w == 0 || h == 0 || picture.IsNull()) {
        return;
    }
    if (w < 0) {
        w = picture.Width();
    }
    if (h < 0) {
        h = picture.Height();
    }
    QImage work;
    // An icon is scaled to w x h over a solid mask-coloured fill. Its transparent parts thus take
    // the mask colour and are dropped by the mask test below.
    if (picture.IsIcon()) {
        work = QImage(w, h, QImage::Format_RGB32);
        work.fill(ToRgb(options.mask));
        QPainter painter(&work);
        painter.drawImage(QRect(0, 0, w, h), picture.Image());
    } else {
        // A non-icon picture is not scaled: only the overlap of w x h with the picture is drawn,
        // and the bounds checks skip the rest.
        work = picture.Image().convertToFormat(QImage::Format_RGB32);
    }
    for (int row = 0; row < h; ++row) {
        const int py = y + row;
        if (py < 0 || py >= m_image.height() || row >= work.height()) {
            continue;
        }
        auto* dest = reinterpret_cast<QRgb*>(m_image.scanLine(py));
        const auto* src = reinterpret_cast<const QRgb*>(work.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            const int px = x + col;
            if (px < 0 || px >= m_image.width() || col >= work.width()) {
                continue;
            }
            const QRgb p = src[col];
            // With useMask false, even mask-coloured pixels are drawn.
            if (options.useMask && FromRgb(p) == options.mask) {
                continue;
            }
            // The modes exclude one another in this order: silhouette, then greyscale, then fade,
            // then plain copy.
            if (options.silhouette >= 0) {
                // darkOnly leaves light pixels out. For example, (200,100,100) sums to 400 and is
                // skipped, while (100,100,100) sums to 300 and is painted.
                if (options.darkOnly && qRed(p) + qGreen(p) + qBlue(p) > 384) {
                    continue;
                }
                dest[px] = ToRgb(static_cast<CorvelColor>(options.silhouette));
            } else if (options.greyscale) {
                // Weighted grey with red rounded before the sum; for example (100,100,100) gives
                // 30 + 59 + 11 = 100.
                const int g = RoundHalfEven(RoundHalfEven(0.3 * qRed(p)) + 0.59 * qGreen(p) +
                                            0.11 * qBlue(p));
                dest[px] = qRgb(g, g, g);
            } else if (options.fade) {
                const QRgb b = dest[px];
                // Two parts picture to one part background, with integer division; picture 255
                // over background 0 gives 170.
                dest[px] = qRgb((2 * qRed(p) + qRed(b)) / 3, (2 * qGreen(p) + qGreen(b)) / 3,
                                (2 * qBlue(p) + qBlue(b)) / 3);
            } else {
                // A plain copy forces full alpha.
                dest[px] = p | 0xFF000000;
            }
        }
    }
}

} // namespace corvel
