#pragma once

#include <QByteArray>
#include <QString>

namespace platform::richtext {
class RichTextBox;
}

// What the Save page reads of the editor's rich-text box, and what both pages say when
// there is nothing in it to save.
namespace EditorDocument {

// The plain text, lines ended by CR LF.
QString Text(const platform::richtext::RichTextBox& editor);
// The document as RTF.
QByteArray TextRTF(const platform::richtext::RichTextBox& editor);
// The hint of the Editor's Save and of "&Save Now!" for an empty editor.
QString NoTextToSave();

} // namespace EditorDocument
