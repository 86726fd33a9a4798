#pragma once

#include <QString>

// The current error, as handlers read it: the number and description of the last failure
// that an error trap caught. Reports read it; a successful trap clears nothing.
namespace Err {

long Number();
QString Description();
QString Source();
void Set(long number, const QString& description, const QString& source = {});
void Clear();
// Records the exception being handled (call inside a catch block).
void SetFromCurrentException();
// Raises a numbered error (throws platform::NumberedError).
[[noreturn]] void Raise(long number, const QString& description, const QString& source = {});

} // namespace Err
