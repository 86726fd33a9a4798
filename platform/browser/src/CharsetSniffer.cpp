/*
 * Picks the label used to decode page bytes, in a fixed order: a leading byte order mark, then a
 * non-blank transport charset, then a charset in a <meta> tag within the first 1024 bytes, and
 * last a UTF-8 validity check. Transport and page labels pass through normalized(), so Latin-1 and
 * ASCII aliases come back as windows-1252.
 */
#include "CharsetSniffer.h"

#include <QByteArrayView>

namespace platform::browser {

namespace {

// Trims, lower-cases and folds known aliases; any other label comes back unchanged apart from
// case. Example: " UTF8 " becomes "utf-8".
QByteArray normalized(QByteArray label) {
    label = label.trimmed().toLower();
    if (label == "iso-8859-1" || label == "latin1" || label == "us-ascii" || label == "ascii" ||
        label == "iso8859-1" || label == "l1")
        return "windows-1252";
    if (label == "utf8")
        return "utf-8";
    return label;
}

QByteArray charsetAfterKeyword(const QByteArray& tag) {
    const int at = tag.toLower().indexOf("charset");
    if (at < 0)
        return {};
    // 7 skips the word "charset". Only spaces may surround the equals sign, and one opening quote
    // is stepped over. Example: charset = 'koi8-r' yields koi8-r, stopping at the closing quote.
    int i = at + 7;
    while (i < tag.size() && tag[i] == ' ')
        ++i;
    if (i >= tag.size() || tag[i] != '=')
        return {};
    ++i;
    while (i < tag.size() && tag[i] == ' ')
        ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\''))
        ++i;
    int end = i;
    while (end < tag.size() && !QByteArray(" \"';>/\t\r\n").contains(tag[end]))
        ++end;
    return tag.mid(i, end - i);
}

QByteArray metaCharset(const QByteArray& bytes) {
    // A tag cut off by the 1024-byte limit is read up to the end of what was kept.
    const QByteArray head = bytes.left(1024);
    const QByteArray lower = head.toLower();
    for (int from = 0;;) {
        const int start = lower.indexOf("<meta", from);
        if (start < 0)
            return {};
        int end = lower.indexOf('>', start);
        if (end < 0)
            end = lower.size();
        const QByteArray found = charsetAfterKeyword(head.mid(start, end - start));
        if (!found.isEmpty())
            return found;
        // A meta tag without a usable charset moves the search past its closing bracket.
        from = end;
    }
}

} // namespace

QByteArray sniffCharset(const QByteArray& bytes, const QByteArray& transportCharset) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    if (bytes.startsWith("\xFE\xFF"))
        return "utf-16be";
    if (bytes.startsWith("\xFF\xFE"))
        return "utf-16le";
    // A blank or whitespace-only transport charset counts as absent.
    if (!transportCharset.trimmed().isEmpty())
        return normalized(transportCharset);
    const QByteArray declared = metaCharset(bytes);
    // A page cannot declare itself UTF-16 in ASCII bytes; such a declaration means UTF-8.
    if (!declared.isEmpty())
        return normalized(declared).startsWith("utf-16") ? QByteArray("utf-8")
                                                         : normalized(declared);
    return QByteArrayView(bytes).isValidUtf8() ? QByteArray("utf-8")
                                               : QByteArray("windows-1252");
}

} // namespace platform::browser
