#pragma once

#include <QByteArray>
#include <QString>

// Text handling of the Reader page: what a text file's bytes say, and the cleaning of a
// document before it is read aloud.
namespace ReaderText {

// Replaces, in this order and each left to right without overlap: "|" by a space; "**",
// two spaces, "--" and "==" by nothing. Speech engines read these badly. What stands
// before `from` is kept as it is; the rest is cleaned in place.
QString Clean(QString text, qsizetype from = 0);

// A text file's characters. The whole file decides its encoding: a byte order mark
// (UTF-8, UTF-16), else UTF-8 when every byte sequence is valid UTF-8, else the legacy
// 8-bit code page Windows-1252. So a file is never decoded one way in one line and
// another way in the next.
QString DecodeTextFile(const QByteArray& bytes);

// Windows-1252 to Unicode; the five bytes the code page leaves undefined map to the C1
// controls of the same value.
QString FromWindows1252(const QByteArray& bytes);

} // namespace ReaderText
