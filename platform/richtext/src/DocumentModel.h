#pragma once

#include "RtfDocument.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <cstdint>
#include <string>

class QTextCursor;
class QTextDocument;

namespace platform::richtext {

// Twips per document unit: the document lays out in pixels at 96 dots per inch.
constexpr double kTwipsPerUnit = 15.0;

CharStyle StyleOf(const QTextCharFormat& format, const QTextDocument& document);
QTextCharFormat FormatOf(const CharStyle& style);
QTextBlockFormat BlockFormatOf(const Paragraph& paragraph);

// A run's text as the document takes it: no breaks inside a paragraph.
QString RunText(const TextRun& run);

// The range [from, to) of the document as a model; to < 0: the end.
RtfDocument ModelOf(const QTextDocument& document, int from = 0, int to = -1);

// Replaces the cursor's selection by the model (see InsertRtf).
// RTF held in a QString as the bytes the reader takes.
std::string RtfBytesOf(const QString& rtf);

// Paragraphs [first, last) only: a `first` above 0 continues a document that holds the
// paragraphs before it, with the cursor at its end.
void InsertModel(QTextCursor& cursor, const RtfDocument& model, bool wholeDocument,
                 size_t first = 0, size_t last = SIZE_MAX);

} // namespace platform::richtext
