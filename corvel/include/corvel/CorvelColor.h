#pragma once

// Colours as the control stores them: blue * 65536 + green * 256 + red for a plain RGB
// value, or a system-colour reference (high bit set, low byte the system colour index)
// that is translated through the desktop's palette before drawing.

#include <QColor>
#include <QtGlobal>

namespace corvel {

using CorvelColor = quint32;

constexpr CorvelColor RGB(int red, int green, int blue) {
    return static_cast<CorvelColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
constexpr int RedOf(CorvelColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(CorvelColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(CorvelColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// A reference to system colour `index` (for example SystemColor(15), the button face).
constexpr CorvelColor SystemColor(int index) {
    return 0x80000000u | static_cast<CorvelColor>(index & 0xFF);
}
constexpr bool IsSystemColor(CorvelColor c) {
    return (c & 0x80000000u) != 0;
}

inline QColor ToQColor(CorvelColor rgb) {
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}
inline CorvelColor FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace corvel
