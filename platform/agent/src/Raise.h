#pragma once

#include <QString>

namespace platform::agent {

// Throws platform::NumberedError with the component as its source.
[[noreturn]] void Raise(long number, const QString& description);

} // namespace platform::agent
