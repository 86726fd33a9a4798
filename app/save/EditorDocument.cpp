#include "save/EditorDocument.h"

#include "forms/Form1.h"
#include "platform/richtext/RichTextBox.h"

namespace EditorDocument {

QString Text(const Form1& form) {
    return form.Editor->RichTextBox2->Text();
}

// The bytes the box's own SaveFile writes for RTF; the Save page writes them itself so that a
// failed save leaves the earlier file whole.
QByteArray TextRTF(const Form1& form) {
    return form.Editor->RichTextBox2->TextRTF().toLatin1();
}

} // namespace EditorDocument
