#pragma once

// The library's hand pointer (its cursor resource 101), drawn from a small bitmap.

#include "corvel/CorvelPicture.h"

#include <QCursor>

namespace corvel {

CorvelPicture HandCursorPicture();
// A cursor for a custom pointer icon: the hand keeps its fingertip as hot spot, any other
// picture its centre.
QCursor CursorFromPicture(const CorvelPicture& picture);

} // namespace corvel
