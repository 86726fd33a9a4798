#include "save/EditorDocument.h"

#include "forms/Form1.h"
#include "platform/NumberedError.h"

#include <QTextEdit>

namespace EditorDocument {

QString Text(const Form1& form) {
    QString text = form.RichTextBox2->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QByteArray TextRTF(const Form1&) {
    throw platform::NumberedError(438, "Object doesn't support this property or method");
}

} // namespace EditorDocument
