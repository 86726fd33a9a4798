#include "ColorMath.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace corvel {

CorvelColor ShiftColor(CorvelColor color, int amount, bool scaleBlue, bool soft) {
    int blue = BlueOf(color);
    int green = GreenOf(color);
    int red = RedOf(color);
    if (soft) {
        amount /= 2;
    }
    green += amount;
    red += amount;
    blue += scaleBlue ? blue * amount / 192 : amount;
    auto clamp = [amount](int x) {
        if (amount >= 1 && x > 255) {
            return 255;
        }
        if (amount < 0 && x < 0) {
            return 0;
        }
        return x;
    };
    return RGB(clamp(red), clamp(green), clamp(blue));
}

CorvelColor LightenColor(CorvelColor color, int a) {
    auto lighten = [a](int x) { return std::min(255, x * (255 - a) / 255 + a); };
    return RGB(lighten(RedOf(color)), lighten(GreenOf(color)), lighten(BlueOf(color)));
}

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// System colour index -> the desktop palette role that stands for it:
//   0 scroll bar            Button            14 highlight text       HighlightedText
//   1 desktop               Window            15 button face          Button
//   2 active caption        Highlight         16 button shadow        Dark
//   3 inactive caption      Mid               17 grey text            Text (Disabled group)
//   4 menu                  Window            18 button text          ButtonText
//   5 window                Base              19 inactive caption txt Text (Inactive group)
//   6 window frame          Shadow            20 button highlight     Light
//   7 menu text             WindowText        21 3D dark shadow       Shadow
//   8 window text           Text              22 3D light             Midlight
//   9 caption text          HighlightedText   23 tooltip text         ToolTipText
//  10 active border         Button            24 tooltip background   ToolTipBase
//  11 inactive border       Button            26 hot-tracked item     Link
//  12 application workspace Mid               27, 28 caption gradient Highlight, Mid
//  13 selection highlight   Highlight         29 menu highlight       Highlight
//                                             30 menu bar             Window
// Any other index reads as the button face.
CorvelColor TranslateColor(CorvelColor color) {
    if (!IsSystemColor(color)) {
        return color & 0xFFFFFF;
    }
    const QPalette palette = QGuiApplication::palette();
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Button;
    switch (color & 0xFF) {
    case 1:
    case 4:
    case 30:
        role = QPalette::Window;
        break;
    case 2:
    case 13:
    case 27:
    case 29:
        role = QPalette::Highlight;
        break;
    case 3:
    case 12:
    case 28:
        role = QPalette::Mid;
        break;
    case 5:
        role = QPalette::Base;
        break;
    case 6:
    case 21:
        role = QPalette::Shadow;
        break;
    case 7:
        role = QPalette::WindowText;
        break;
    case 8:
        role = QPalette::Text;
        break;
    case 9:
    case 14:
        role = QPalette::HighlightedText;
        break;
    case 16:
        role = QPalette::Dark;
        break;
    case 17:
        group = QPalette::Disabled;
        role = QPalette::Text;
        break;
    case 18:
        role = QPalette::ButtonText;
        break;
    case 19:
        group = QPalette::Inactive;
        role = QPalette::Text;
        break;
    case 20:
        role = QPalette::Light;
        break;
    case 22:
        role = QPalette::Midlight;
        break;
    case 23:
        role = QPalette::ToolTipText;
        break;
    case 24:
        role = QPalette::ToolTipBase;
        break;
    case 26:
        role = QPalette::Link;
        break;
    default:
        break;
    }
    return FromQColor(palette.color(group, role));
}

} // namespace corvel
