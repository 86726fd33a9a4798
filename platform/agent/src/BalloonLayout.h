#pragma once

#include <QString>
#include <QStringList>

namespace platform::agent {

// How the word balloon lays text out: word-wrapped to a number of characters per line,
// a word longer than a line broken across lines, and only as many lines as the balloon holds.
class BalloonLayout {
public:
    static QStringList Wrap(const QString& text, int charsPerLine);
    // Auto-pace: the last `lines` lines of what has been said so far.
    static QStringList Tail(const QStringList& wrapped, int lines);
    // Whole text: the page of `lines` lines that holds character `position` of the text.
    static QStringList PageAt(const QString& text, int charsPerLine, int lines, int position);
};

} // namespace platform::agent
