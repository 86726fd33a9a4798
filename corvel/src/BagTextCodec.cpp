/*
 * Splits the text form of a property bag into raw key/value entries and reads typed values out of
 * that raw text. Parse only divides lines and records problems; values stay untouched for
 * Unescape, ParseNumber, ParseFlag or ParseFont to read one at a time. Escape writes what Unescape
 * reads, and FormatFont writes the layout ParseFont reads.
 */
#include "BagTextCodec.h"

#include <QHash>

#include <limits>

namespace corvel::bagtext {

Parsed Parse(const QString& text) {
    Parsed out;
    // Keys compare without regard to case; the index keeps a bag of many keys linear.
    QHash<QString, qsizetype> indexOfKey;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) {
            // Drops the carriage return that CRLF endings leave after the split on '\n'.
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // '=' is searched in the untrimmed line and only the key is trimmed, so spaces after '='
        // stay in the value; a line with no '=' or an empty key becomes a problem with its 1-based
        // line number.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        if (key.isEmpty()) {
            out.problems << QStringLiteral("line %1: not KEY=value: %2").arg(i + 1).arg(trimmed);
            continue;
        }
        const QString value = line.mid(eq + 1);
        const QString folded = key.toCaseFolded();
        const auto it = indexOfKey.constFind(folded);
        if (it == indexOfKey.constEnd()) {
            indexOfKey.insert(folded, out.entries.size());
            out.entries.append({key, value});
        } else {
            out.entries[*it].value = value;
        }
    }
    return out;
}

QString Escape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        // Backslashes are doubled, so one before an 'n' is not read back as a break: C:\new
        // escapes to C:\\new and unescapes to C:\new.
        if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

QString Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash before any other character, or at the very end, is kept, so "\t" stays two
        // characters.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::optional<qint64> ParseNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        // At most 8 hex digits; "0x8000000F" becomes 2147483663, kept positive in the qint64.
        if (digits.isEmpty() || digits.size() > 8) {
            return std::nullopt;
        }
        v = static_cast<qint64>(digits.toULongLong(&ok, 16));
    } else {
        v = t.toLongLong(&ok, 10);
    }
    // Accepted range is -2147483648 to 4294967295; "4294967296" gives nullopt.
    if (!ok || v < std::numeric_limits<qint32>::min() ||
        v > static_cast<qint64>(std::numeric_limits<quint32>::max())) {
        return std::nullopt;
    }
    return v;
}

std::optional<bool> ParseFlag(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") ||
        t == QLatin1String("1")) {
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        return false;
    }
    // Other text, such as "yes" or "2", gives nullopt rather than false.
    return std::nullopt;
}

std::optional<FontSpec> ParseFont(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2) {
        return std::nullopt;
    }
    FontSpec font;
    font.family = parts[0].trimmed();
    bool ok = false;
    font.points = parts[1].trimmed().toDouble(&ok);
    // The negated comparison also rejects a NaN size.
    if (font.family.isEmpty() || !ok || !(font.points > 0) || font.points > 1638) {
        return std::nullopt;
    }
    // Flags may come in any order or case; an empty part such as a trailing comma is skipped, but
    // any unknown word rejects the whole font.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QString flag = parts[i].trimmed().toLower();
        if (flag == QLatin1String("bold")) {
            font.bold = true;
        } else if (flag == QLatin1String("italic")) {
            font.italic = true;
        } else if (flag == QLatin1String("underline")) {
            font.underline = true;
        } else if (flag == QLatin1String("strikeout")) {
            font.strikeout = true;
        } else if (!flag.isEmpty()) {
            return std::nullopt;
        }
    }
    return font;
}

QString FormatFont(const FontSpec& font) {
    // QString::number prints 9 as "9" and 10.5 as "10.5"; with bold set the result is "DejaVu
    // Sans,9,bold".
    QString out = font.family + QLatin1Char(',') + QString::number(font.points);
    if (font.bold) {
        out += QLatin1String(",bold");
    }
    if (font.italic) {
        out += QLatin1String(",italic");
    }
    if (font.underline) {
        out += QLatin1String(",underline");
    }
    if (font.strikeout) {
        out += QLatin1String(",strikeout");
    }
    return out;
}

} // namespace corvel::bagtext
