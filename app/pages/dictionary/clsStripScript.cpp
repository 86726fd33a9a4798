#include "pages/dictionary/clsStripScript.h"

#include "core/Err.h"
#include "pages/dictionary/DefinitionStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstring>

namespace {

constexpr char OpenTag[] = "<script";
constexpr qsizetype OpenLength = 7;
constexpr char CloseTag[] = "</script>";
constexpr qsizetype CloseLength = 9;

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// First position at or after from where the lower-case ASCII needle starts, ignoring case;
// -1 when none. Candidates are found by their first byte, so the search stays linear.
qsizetype FindNoCase(const char* text, qsizetype length, qsizetype from, const char* needle,
                     qsizetype needleLength) {
    const char first = needle[0];
    qsizetype at = from;
    while (at + needleLength <= length) {
        const void* hit = std::memchr(text + at, first, size_t(length - needleLength - at + 1));
        if (!hit)
            return -1;
        at = static_cast<const char*>(hit) - text;
        qsizetype i = 1;
        while (i < needleLength && Lower(text[at + i]) == needle[i])
            ++i;
        if (i == needleLength)
            return at;
        ++at;
    }
    return -1;
}

// Last position of the closing tag, ignoring case; -1 when none.
qsizetype FindLastClose(const char* text, qsizetype length) {
    for (qsizetype at = length - CloseLength; at >= 0; --at) {
        if (text[at] != '<')
            continue;
        qsizetype i = 1;
        while (i < CloseLength && Lower(text[at + i]) == CloseTag[i])
            ++i;
        if (i == CloseLength)
            return at;
    }
    return -1;
}

// Cuts every script block out of a line that holds a whole one: each opening tag (from
// "<script" to the next ">") is replaced by a line break, and everything up to the first
// closing tag after it goes with it; with no closing tag the rest of the line goes.
void RemoveInlineScripts(const char* line, qsizetype length, QByteArray& out) {
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = FindNoCase(line, length, pos, OpenTag, OpenLength);
        if (open < 0) {
            out.append(line + pos, length - pos);
            return;
        }
        out.append(line + pos, open - pos);
        out.append("\r\n");
        const void* gt = std::memchr(line + open, '>', size_t(length - open));
        if (!gt)
            return;
        const qsizetype tagEnd = static_cast<const char*>(gt) - line + 1;
        const qsizetype close = FindNoCase(line, length, tagEnd, CloseTag, CloseLength);
        if (close < 0)
            return;
        pos = close + CloseLength;
    }
}

} // namespace

QByteArray clsStripScript::Strip(const QByteArray& input, const std::function<void()>& pending) {
    QByteArray out;
    out.reserve(input.size() + input.size() / 16 + 2);
    const char* text = input.constData();
    const qsizetype size = input.size();
    bool inScript = false;
    qsizetype start = 0;
    while (start < size) {
        const void* cr = std::memchr(text + start, '\r', size_t(size - start));
        const qsizetype end = cr ? static_cast<const char*>(cr) - text : size;
        const char* line = text + start;
        const qsizetype length = end - start;

        const qsizetype a = FindNoCase(line, length, 0, OpenTag, OpenLength);
        const qsizetype b = FindNoCase(line, length, a < 0 ? 0 : a + 1, CloseTag, CloseLength);
        if (a >= 0 && b >= 0) {
            RemoveInlineScripts(line, length, out);
            out.append("\r\n");
        } else if (a >= 0) {
            out.append(line, a);
            out.append("\r\n");
            inScript = true;
        } else if (b >= 0) {
            const qsizetype last = FindLastClose(line, length);
            out.append(line + last + CloseLength, length - last - CloseLength);
            out.append("\r\n");
            inScript = false;
        } else if (!inScript) {
            out.append(line, length);
            out.append("\r\n");
        }

        start = end + 1;
        if (cr && start < size && text[start] == '\n')
            ++start;
        if (pending)
            pending();
    }
    return out;
}

void clsStripScript::StripScript(const QString& sInputHTMLFile, const QString& sOutputHTMLFile) {
    QFile input(sInputHTMLFile);
    if (!input.open(QIODevice::ReadOnly))
        Err::Raise(53, QStringLiteral("File not found"), QStringLiteral("clsStripScript"));
    const QByteArray text = input.readAll();
    input.close();

    // The window handles its events between lines; a page of many short lines asks for
    // that only every few milliseconds, which keeps it as responsive at a fraction of the
    // cost.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const QByteArray stripped = Strip(text, [&sinceEvents] {
        if (sinceEvents.elapsed() >= 10) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    });
    if (!DefinitionStore::WriteNewFile(sOutputHTMLFile, stripped))
        Err::Raise(75, QStringLiteral("Path/File access error"), QStringLiteral("clsStripScript"));
}
