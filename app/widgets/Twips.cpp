/*
 * Converts between twips and pixels at 1440 twips per inch of the widget's logical horizontal dpi.
 * Each setter stores its twips as a dynamic property, and the getter returns that stored value
 * while the widget's pixels still equal its conversion. A move or resize made outside these
 * setters makes the getter convert the current pixels instead.
 */
#include "widgets/Twips.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace Twips {

namespace {

double dpi(const QWidget* w) {
    // A null widget or a non-positive dpi falls back to 96, that is, 15 twips per pixel.
    const int d = w ? w->logicalDpiX() : 96;
    return d > 0 ? d : 96;
}

// Each length keeps the twips it was set to while its pixels still match them.
int read(const QWidget* w, const char* name, int pixels) {
    const QVariant stored = w->property(name);
    // At 96 dpi, 100 twips become 7 pixels, and 7 pixels read back as 105 twips. The stored 100
    // still maps to 7, so 100 is returned.
    if (stored.isValid() && ToPixels(w, stored.toInt()) == pixels)
        return stored.toInt();
    return FromPixels(w, pixels);
}

void remember(QWidget* w, const char* name, int twips) {
    w->setProperty(name, twips);
}

} // namespace

int ToPixels(const QWidget* w, int twips) {
    // lround rounds halves away from zero, for negative lengths too: -865 twips at 96 dpi gives
    // -58 pixels.
    return int(std::lround(twips * dpi(w) / 1440.0));
}

int FromPixels(const QWidget* w, int pixels) {
    return int(std::lround(pixels * 1440.0 / dpi(w)));
}

int Left(const QWidget* w) {
    return read(w, "_twLeft", w->x());
}

int Top(const QWidget* w) {
    return read(w, "_twTop", w->y());
}

int Width(const QWidget* w) {
    return read(w, "_twWidth", w->width());
}

int Height(const QWidget* w) {
    return read(w, "_twHeight", w->height());
}

void SetLeft(QWidget* w, int twips) {
    remember(w, "_twLeft", twips);
    w->move(ToPixels(w, twips), w->y());
}

void SetTop(QWidget* w, int twips) {
    remember(w, "_twTop", twips);
    w->move(w->x(), ToPixels(w, twips));
}

void SetWidth(QWidget* w, int twips) {
    // Negative sizes are stored and applied as 0.
    twips = twips < 0 ? 0 : twips;
    remember(w, "_twWidth", twips);
    w->resize(ToPixels(w, twips), w->height());
}

void SetHeight(QWidget* w, int twips) {
    twips = twips < 0 ? 0 : twips;
    remember(w, "_twHeight", twips);
    w->resize(w->width(), ToPixels(w, twips));
}

void Move(QWidget* w, int left, int top, int width, int height) {
    SetLeft(w, left);
    SetTop(w, top);
    SetWidth(w, width);
    SetHeight(w, height);
}

} // namespace Twips
