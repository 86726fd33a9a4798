#pragma once

#include <QByteArray>

namespace platform::browser {

// Chooses the encoding to decode page bytes with, by HTML's order: a byte order mark, the
// transport's charset, a <meta> declaration near the start; else UTF-8 when the bytes are
// valid UTF-8, else windows-1252 (what browsers take for Latin-1 pages).
QByteArray sniffCharset(const QByteArray& bytes, const QByteArray& transportCharset);

} // namespace platform::browser
