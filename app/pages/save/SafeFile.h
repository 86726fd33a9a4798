#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file beside its target and moves it into place only when it was written
// completely, so a failed save never destroys the file it would have replaced. Raises a
// numbered error on failure: 70 permission denied, 76 path not found, 61 disk full, 75 any
// other file access error; the description names the file and the system's reason.
namespace SafeFile {

void Write(const QString& path, const QByteArray& content);

// The numbers above: failures of writing a file rather than of the program.
bool IsFileError(long number);

} // namespace SafeFile
