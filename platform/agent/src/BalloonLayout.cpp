#include "BalloonLayout.h"

#include <algorithm>

namespace platform::agent {

QStringList BalloonLayout::Wrap(const QString& text, int charsPerLine) {
    const int width = std::max(1, charsPerLine);
    QStringList lines;
    QString line;
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    for (QString word : words) {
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

} // namespace platform::agent
