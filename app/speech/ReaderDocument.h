#pragma once

#include <QByteArray>
#include <QString>

namespace platform::richtext {
class RichTextBox;
}

// Loading a file into the Reader page's preview, the way the rich-text box loads files:
// an RTF document as formatted text, anything else as plain text.
namespace ReaderDocument {

// Error raised when the file cannot be read.
constexpr long FileAccessError = 75;

// True when the bytes are an RTF document (they open with "{\rtf").
bool IsRtf(const QByteArray& bytes);

// Replaces the box's content with the file: RTF through the box's RTF reader, other text
// decoded by ReaderText::DecodeTextFile. Raises FileAccessError when the file cannot be
// opened or read.
void LoadFile(platform::richtext::RichTextBox* box, const QString& path);

} // namespace ReaderDocument
