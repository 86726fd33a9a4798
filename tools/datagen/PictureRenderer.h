#pragma once

#include <QImage>
#include <QPainter>

// Turns a drawing on the 32 x 32 grid into the images the file formats hold.
class PictureRenderer {
public:
    using Draw = void (*)(QPainter&);

    // Colour the menus treat as transparent in their bitmaps.
    static constexpr QRgb menuMask = 0xffff00ff;

    // Square image with alpha, the drawing scaled to fit.
    static QImage render(Draw draw, int size);
    // 16 x 16 opaque picture: mostly transparent pixels become the mask colour, the rest are
    // laid on white so that antialiased edges do not turn pink once the mask is keyed out.
    static QImage menuBitmap(Draw draw);
};
