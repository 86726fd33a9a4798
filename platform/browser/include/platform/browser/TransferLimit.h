#pragma once

#include <QtGlobal>

namespace platform::browser {

// The largest body a page, a download or the download control takes in unless it is given
// a bound of its own; anything longer is refused. Pictures and style sheets of a page get
// half of their browser's bound.
constexpr qint64 DefaultTransferLimit = 16 * 1024 * 1024;

} // namespace platform::browser
