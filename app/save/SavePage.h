#pragma once

#include <QString>

class Form1;

// The Save page's helpers that are not window handlers.
namespace SavePage {

// The six lines that begin every saved HTML page, each ended by CR LF.
QString HtmlPageHead();
// The longest prefix of the text that reads as a decimal number; 0 when there is none.
double LeadingNumber(const QString& text);
// Where the editor's text is kept for the PDF writer (the per-user data folder when the
// program folder cannot be written): chosen afresh by each PDF choice, then kept, so the
// writer reads the file that choice wrote.
QString PdfTempFile();
QString ChoosePdfTempFile();

} // namespace SavePage
