#include "editor/EditorDocument.h"

#include "platform/richtext/RichTextBox.h"

namespace EditorDocument {

QString Text(const platform::richtext::RichTextBox& editor) {
    return editor.Text();
}

// The bytes the box's own SaveFile writes for RTF; the Save page writes them itself so that a
// failed save leaves the earlier file whole.
QByteArray TextRTF(const platform::richtext::RichTextBox& editor) {
    return editor.TextRTF().toLatin1();
}

QString NoTextToSave() {
    return QStringLiteral("There is no text in the editor that can be saved, You first need to "
                          "copy the translation or meanings to the editor.");
}

} // namespace EditorDocument
