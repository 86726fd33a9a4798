#pragma once

#include <QByteArray>
#include <QString>

class Form1;

// What the Save page reads of the Editor page's rich-text box.
namespace EditorDocument {

// The plain text, lines ended by CR LF.
QString Text(const Form1& form);
// The document as RTF.
QByteArray TextRTF(const Form1& form);

} // namespace EditorDocument
