#include "translation/WordCount.h"

namespace WordCounting {

namespace {

// Removes space characters (and only those) from both ends.
QStringView trimmedSpaces(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

int WordCount(const QString& text) {
    // A word broken at a line end by a hyphen is one word.
    QString joined = text;
    joined.replace(QStringLiteral("-\r\n"), QString());
    QString spaced = trimmedSpaces(joined).toString();
    spaced.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const QStringView words = trimmedSpaces(spaced);
    if (words.isEmpty())
        return 0;
    // Runs of spaces count as one separator, so counting the runs counts the gaps.
    int count = 1;
    bool inRun = false;
    for (const QChar c : words) {
        const bool space = c == QLatin1Char(' ');
        if (space && !inRun)
            ++count;
        inRun = space;
    }
    return count;
}

QString StatusText(int n) {
    if (n < WordLimit)
        return QStringLiteral("You can type %1 More Word(s).").arg(WordLimit - n);
    if (n == WordLimit)
        return QStringLiteral("There are 200 words in the textbox.");
    return QStringLiteral("Please Remove %1 word(s) from the textbox.").arg(n - WordLimit);
}

QString LimitHint(int n, bool balloon) {
    return QStringLiteral("You can only translate upto 200 words, please remove %1 word(s) from "
                          "the textbox%2")
        .arg(n - WordLimit)
        .arg(balloon ? QString() : QStringLiteral("."));
}

} // namespace WordCounting
