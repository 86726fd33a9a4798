#pragma once

#include "TextSpan.h"

#include <QString>
#include <QStringList>
#include <deque>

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

// The same layout for one utterance, kept as speech moves on: it gives exactly the lines
// of the functions above, but remembers where it is, so that a position moving forward
// costs work in proportion to the words passed and it holds about a page, however long the
// text. A position moving back starts it over.
class BalloonFlow {
public:
    BalloonFlow(TextSpan text, int charsPerLine, int lines);

    int CharsPerLine() const { return width_; }
    int Lines() const { return lines_; }

    // BalloonLayout::PageAt(text, charsPerLine, lines, position)
    QStringList PageAt(qsizetype position);
    // BalloonLayout::Tail(BalloonLayout::Wrap(text.left(position), charsPerLine), lines)
    QStringList TailAt(qsizetype position);

private:
    // Greedy word wrap, one word at a time, as BalloonLayout::Wrap does it.
    struct Wrapper {
        int width = 1;
        std::size_t keep = 0; // completed lines kept: the last `keep`, or all from `from`
        qint64 from = -1;     // when not negative, keep every line from this one on
        qint64 completed = 0; // lines closed so far
        qint64 firstKept = 0; // number of the first line in `kept`
        QString line;         // the open line
        std::deque<QString> kept;
        void Feed(QStringView word);
        void Emit(QString line);
        qint64 Count() const { return completed + (line.isEmpty() ? 0 : 1); }
    };
    // The next word at or after `from`: false at the end of the text.
    bool NextWord(qsizetype from, qsizetype& start, qsizetype& end) const;
    // Feeds the saying cursor every word that ends at or before `position`.
    void AdvanceTo(qsizetype position);
    // The saying cursor with the word cut at `position` fed to it: the wrap of the prefix.
    Wrapper Prefix(qsizetype position);

    const TextSpan span_;
    const QStringView text_;
    const int width_;
    const int lines_;

    // Saying cursor: every word up to `sayNext_` fed; the word after it cached.
    Wrapper said_;
    qsizetype sayNext_ = 0;
    qsizetype peekStart_ = -1, peekEnd_ = -1, peekFrom_ = -1;

    // Page cursor: the whole text wrapped as far as the page asked for.
    Wrapper page_;
    qsizetype pageNext_ = 0;
};

} // namespace platform::agent
