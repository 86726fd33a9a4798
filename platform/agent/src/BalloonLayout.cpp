/*
 * BalloonLayout wraps a whole string greedily at spaces, then picks either its last lines or the
 * page that holds a character position. BalloonFlow gives the same lines for one utterance without
 * rewrapping. It uses two Wrapper cursors over the same view. The saying cursor, said_, is fed
 * each word that has fully ended and keeps a rolling window of lines. The page cursor, page_,
 * wraps from the text start only as far as the current page. Each cursor starts over when asked
 * for an earlier position.
 */
#include "BalloonLayout.h"

#include <algorithm>
#include <utility>

namespace platform::agent {

// simplified() turns every run of whitespace, newlines included, into one space, so the words are
// the non-space runs. Example, width 5, "ab cdefghijk l": "ab" opens a line. "cdefghijk" closes
// it, emits "cdefg" and leaves "hijk" open. "l" does not fit after "hijk" (6 > 5), so the result
// is ab, cdefg, hijk, l.
QStringList BalloonLayout::Wrap(const QString& text, int charsPerLine) {
    const int width = std::max(1, charsPerLine);
    QStringList lines;
    QString line;
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    for (QString word : words) {
        // Any open line is closed first. The word is then cut into full-width pieces, each on a
        // line of its own, and its remainder goes on as an ordinary word.
        while (word.size() > width) {
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << word.left(width);
            word = word.mid(width);
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += u' ' + word;
        else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// n below 1 counts as 1; with fewer lines than n, all of them are returned.
QStringList BalloonLayout::Tail(const QStringList& wrapped, int lines) {
    const int n = std::max(1, lines);
    return wrapped.mid(std::max<qsizetype>(0, wrapped.size() - n));
}

QStringList BalloonLayout::PageAt(const QString& text, int charsPerLine, int lines, int position) {
    const QStringList all = Wrap(text, charsPerLine);
    const QStringList before =
        Wrap(text.left(std::clamp<qsizetype>(position, 0, text.size())), charsPerLine);
    const int n = std::max(1, lines);
    const qsizetype current = std::max<qsizetype>(0, before.size() - 1);
    return all.mid(current / n * n, n);
}

// span_ keeps the text alive for the view text_, which is why span_ is declared, and so
// initialised, first. said_ keeps the last `lines` lines; page_ keeps every line from 0.
BalloonFlow::BalloonFlow(TextSpan text, int charsPerLine, int lines)
    : span_(std::move(text)), text_(span_.View()), width_(std::max(1, charsPerLine)),
      lines_(std::max(1, lines)) {
    said_.width = width_;
    said_.keep = std::size_t(lines_);
    page_.width = width_;
    page_.from = 0;
}

void BalloonFlow::Wrapper::Emit(QString done) {
    const qint64 number = completed++;
    if (from >= 0) {
        if (number < from)
            return;
        if (kept.empty())
            firstKept = number;
        kept.push_back(std::move(done));
        return;
    }
    kept.push_back(std::move(done));
    if (kept.size() > keep)
        kept.pop_front();
    firstKept = completed - qint64(kept.size());
}

// Same steps as the loop body of BalloonLayout::Wrap, but on a view, so a word is copied only when
// it joins a line.
void BalloonFlow::Wrapper::Feed(QStringView word) {
    while (word.size() > width) {
        if (!line.isEmpty())
            Emit(std::exchange(line, QString()));
        Emit(word.left(width).toString());
        word = word.mid(width);
    }
    if (line.isEmpty()) {
        line = word.toString();
    } else if (line.size() + 1 + word.size() <= width) {
        line += u' ';
        line += word;
    } else {
        // Closes the full line and opens a new one with the word in one step.
        Emit(std::exchange(line, word.toString()));
    }
}

// Skips whitespace; start..end is the next non-space run. When only whitespace remains, it returns
// false and leaves start and end untouched.
bool BalloonFlow::NextWord(qsizetype from, qsizetype& start, qsizetype& end) const {
    const qsizetype n = text_.size();
    qsizetype i = from;
    while (i < n && text_[i].isSpace())
        ++i;
    if (i == n)
        return false;
    start = i;
    while (i < n && !text_[i].isSpace())
        ++i;
    end = i;
    return true;
}

// A position before sayNext_ means the cursor moved back, so said_ is rebuilt empty and refed from
// the start. peekFrom_ records where the cached next word was looked up, so repeated calls at the
// same place do not search again.
void BalloonFlow::AdvanceTo(qsizetype position) {
    if (position < sayNext_) {
        said_ = Wrapper{};
        said_.width = width_;
        said_.keep = std::size_t(lines_);
        sayNext_ = 0;
        peekFrom_ = -1;
    }
    for (;;) {
        if (peekFrom_ != sayNext_) {
            peekFrom_ = sayNext_;
            // At the end of the text the peek becomes an empty range at text_.size(), which ends
            // the loop.
            if (!NextWord(sayNext_, peekStart_, peekEnd_))
                peekStart_ = peekEnd_ = text_.size();
        }
        // Only words that end at or before position are fed; a word still being spoken stays in
        // the peek for Prefix to cut.
        if (peekStart_ == peekEnd_ || peekEnd_ > position)
            return;
        said_.Feed(QStringView(text_).sliced(peekStart_, peekEnd_ - peekStart_));
        sayNext_ = peekEnd_;
    }
}

// Feeds a copy of said_ the part of the current word before position, so a half-spoken word shows
// as its spoken part while said_ keeps whole words only. Example: peek 10..15 "hello", position
// 12, so "he" is fed.
BalloonFlow::Wrapper BalloonFlow::Prefix(qsizetype position) {
    AdvanceTo(position);
    Wrapper w = said_;
    if (peekStart_ < position && position < peekEnd_)
        w.Feed(QStringView(text_).sliced(peekStart_, position - peekStart_));
    return w;
}

QStringList BalloonFlow::PageAt(qsizetype position) {
    const Wrapper before = Prefix(std::clamp<qsizetype>(position, 0, text_.size()));
    const qint64 current = std::max<qint64>(0, before.Count() - 1);
    const qint64 first = current / lines_ * lines_;
    // A page earlier than the last one asked for rebuilds the page cursor from the text start.
    if (first < page_.from) {
        page_ = Wrapper{};
        page_.width = width_;
        pageNext_ = 0;
    }
    page_.from = first;
    // Setting from makes later Emits skip lines before first; lines already kept from an earlier
    // page are popped here.
    while (!page_.kept.empty() && page_.firstKept < first) {
        page_.kept.pop_front();
        ++page_.firstKept;
    }
    qsizetype start = 0, end = 0;
    // Wraps on only until the page's last line has closed or the text ends.
    while (page_.completed < first + lines_ && NextWord(pageNext_, start, end)) {
        page_.Feed(QStringView(text_).sliced(start, end - start));
        pageNext_ = end;
    }
    // One long word can close several lines at once, so kept may run past the page; only the first
    // lines_ are taken.
    QStringList out;
    for (const QString& line : page_.kept)
        if (out.size() < lines_)
            out << line;
    // Short of the page's end only at the end of the text: the open line is the last one.
    if (page_.completed < first + lines_ && page_.completed >= first && !page_.line.isEmpty())
        out << page_.line;
    return out;
}

// An out-of-range position, negative included, means the whole text.
QStringList BalloonFlow::TailAt(qsizetype position) {
    if (position < 0 || position > text_.size())
        position = text_.size();
    // said_ keeps at most lines_ closed lines; adding the open line can make one too many, and the
    // mid below drops the oldest.
    const Wrapper w = Prefix(position);
    QStringList out(w.kept.begin(), w.kept.end());
    if (!w.line.isEmpty())
        out << w.line;
    return out.mid(std::max<qsizetype>(0, out.size() - lines_));
}

} // namespace platform::agent
