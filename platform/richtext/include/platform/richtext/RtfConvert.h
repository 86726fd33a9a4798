#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

namespace platform::richtext {

// The document (or the range [from, to) of document positions) written as RTF.
QString DocumentToRtf(const QTextDocument& document, int from = 0, int to = -1);

// Replaces the cursor's selection by the RTF's content. With `wholeDocument` every
// paragraph of the RTF becomes one block of the document; otherwise paragraphs keep their
// marks and the last one runs on into the text after the cursor.
void InsertRtf(QTextCursor& cursor, const QString& rtf, bool wholeDocument = false);

} // namespace platform::richtext
