#pragma once

// Colour arithmetic of the button looks, on colours as blue * 65536 + green * 256 + red.

#include "corvel/CorvelColor.h"

namespace corvel {

// Adds `amount` to green and red, and to blue (or blue * amount / 192 when `scaleBlue`),
// clamping at 255 going up and at 0 going down. `soft` halves the amount first.
CorvelColor ShiftColor(CorvelColor color, int amount, bool scaleBlue, bool soft);

// Moves each component towards white: x * (255 - a) / 255 + a, capped at 255.
CorvelColor LightenColor(CorvelColor color, int a);

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double value);

// A system-colour reference through the desktop's palette, an RGB value as it is.
CorvelColor TranslateColor(CorvelColor color);

} // namespace corvel
