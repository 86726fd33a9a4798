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
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        Err::Raise(FileAccessError, QStringLiteral("Path/File access error"),
                   QStringLiteral("RichTextBox"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Err::Raise(FileAccessError, QStringLiteral("Path/File access error"),
                   QStringLiteral("RichTextBox"));
    // RTF is 8-bit text: each byte stays one character for the box's reader.
    if (IsRtf(bytes))
        box->SetTextRTF(QString::fromLatin1(bytes));
    else
        box->SetText(ReaderText::DecodeTextFile(bytes));
}

} // namespace ReaderDocument
