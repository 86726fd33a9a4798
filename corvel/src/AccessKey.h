#pragma once

#include <QChar>
#include <QString>

namespace corvel {

// The access key a caption marks with '&' (lower case), or a null character. "&&" is a
// literal ampersand; only one such pair before the marker is looked past.
QChar DeriveAccessKey(const QString& caption);

} // namespace corvel
