#include "speech/ReaderText.h"

#include "encoding/Windows1252.h"

#include <QStringDecoder>
#include <algorithm>

namespace ReaderText {

QString Clean(QString text, qsizetype from) {
    // One look over a long text finds which of the steps have anything to do; a step that
    // changes the text may give the later ones something, so they all run after it.
    bool bar = false, pairs[4] = {false, false, false, false};
    constexpr char16_t kPair[4] = {u'*', u' ', u'-', u'='};
    qsizetype n = text.size();
    from = std::clamp<qsizetype>(from, 0, n);
    const QChar* p = text.constData();
    for (qsizetype i = from; i < n; ++i) {
        bar = bar || p[i] == u'|';
        if (i + 1 < n && p[i] == p[i + 1])
            for (int k = 0; k < 4; ++k)
                pairs[k] = pairs[k] || p[i] == kPair[k];
    }
    if (!bar && !pairs[0] && !pairs[1] && !pairs[2] && !pairs[3])
        return text;
    QChar* s = text.data();
    bool changed = false;
    if (bar) {
        for (qsizetype i = from; i < n; ++i)
            if (s[i] == u'|')
                s[i] = u' ';
        changed = true;
    }
    for (int k = 0; k < 4; ++k) {
        if (!changed && !pairs[k])
            continue;
        const QChar c(kPair[k]);
        qsizetype out = from;
        for (qsizetype i = from; i < n;) {
            if (i + 1 < n && s[i] == c && s[i + 1] == c) {
                i += 2;
                continue;
            }
            s[out++] = s[i++];
        }
        changed = changed || out != n;
        n = out;
    }
    text.truncate(n);
    return text;
}

namespace {

// Undefined bytes keep their value (the C1 control of that number), as Windows reads
// them: the reader shows a legacy file with nothing dropped or replaced.
constexpr auto kWindows1252 =
    encoding::Windows1252::DecodingTable(encoding::Windows1252::Undefined::OwnValue);

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : mark) {
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    }
    return true;
}

} // namespace

QString FromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(kWindows1252[b]);
    }
    return text;
}

QString DecodeTextFile(const QByteArray& bytes) {
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (StartsWith(bytes, {0xFF, 0xFE}) || StartsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromWindows1252(bytes);
}

} // namespace ReaderText
