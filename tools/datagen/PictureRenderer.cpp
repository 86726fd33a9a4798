/*
 * Renders grid drawings as square images; menuBitmap renders at 16 pixels, then keys faint pixels
 * to the mask colour and lays the rest on white.
 */
#include "PictureRenderer.h"

QImage PictureRenderer::render(Draw draw, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Size 16 gives scale 0.5, so grid point 32 lands on pixel 16.
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage PictureRenderer::menuBitmap(Draw draw) {
    const QImage drawn = render(draw, 16);
    QImage out(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < 16; ++x) {
            const int a = qAlpha(in[x]);
            // Alpha below 80 counts as transparent.
            if (a < 80) {
                row[x] = menuMask;
                continue;
            }
            // Blends onto white: black at alpha 128 gives 127.
            const auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
            row[x] = qRgb(over(qRed(in[x])), over(qGreen(in[x])), over(qBlue(in[x])));
        }
    }
    return out;
}
