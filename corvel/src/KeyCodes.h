#pragma once

// Key codes, modifier and button masks as the control's events carry them.

#include <Qt>

namespace corvel {

// The virtual-key code of a Qt key: letters and digits as their upper-case character,
// 32 space, 37 to 40 the arrows (left, up, right, down), 13 Enter, and so on; 0 if none.
short VirtualKeyFromQt(int qtKey);
// 1 Shift, 2 Ctrl, 4 Alt.
short ShiftMask(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle.
short ButtonMask(Qt::MouseButtons buttons);

} // namespace corvel
