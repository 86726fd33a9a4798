#include "speech/ReaderDocument.h"

#include "core/Err.h"
#include "speech/ReaderText.h"

#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

namespace ReaderDocument {

bool IsRtf(const QByteArray& bytes) {
    return bytes.startsWith("{\\rtf");
}

void LoadFile(QTextEdit* box, const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        Err::Raise(FileAccessError, QStringLiteral("Path/File access error"),
                   QStringLiteral("RichTextBox"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Err::Raise(FileAccessError, QStringLiteral("Path/File access error"),
                   QStringLiteral("RichTextBox"));
    if (IsRtf(bytes)) {
        // TODO(reader): the rich-text box's RTF reader
        box->setPlainText(QString::fromLatin1(bytes));
        return;
    }
    box->setPlainText(ReaderText::DecodeTextFile(bytes));
}

} // namespace ReaderDocument
