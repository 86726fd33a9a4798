/*
 * Loads a file into the Reader page's rich-text box, choosing by the first bytes between the box's
 * RTF reader and plain text decoded by ReaderText. A directory, a file that will not open and a
 * failed read all raise the same FileAccessError, which the Reader page shows as a notice.
 */
#include "speech/ReaderDocument.h"

#include "core/Err.h"
#include "speech/ReaderText.h"

#include <QFile>
#include <QFileInfo>
#include <platform/richtext/RichTextBox.h>

namespace ReaderDocument {

bool IsRtf(const QByteArray& bytes) {
    return bytes.startsWith("{\\rtf");
}

void LoadFile(platform::richtext::RichTextBox* box, const QString& path) {
    QFile file(path);
    // A directory is refused before any reading, along with a file that cannot be opened.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        Err::Raise(FileAccessError, QStringLiteral("Path/File access error"),
                   QStringLiteral("RichTextBox"));
    const QByteArray bytes = file.readAll();
    // A read that stops partway is an error too, so part of a file is never shown.
    if (file.error() != QFileDevice::NoError)
        Err::Raise(FileAccessError, QStringLiteral("Path/File access error"),
                   QStringLiteral("RichTextBox"));
    // RTF is 8-bit text: the box's reader takes its bytes as they are.
    if (IsRtf(bytes))
        box->SetTextRTFBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
    else
        box->SetText(ReaderText::DecodeTextFile(bytes));
}

} // namespace ReaderDocument
