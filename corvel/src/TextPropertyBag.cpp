/*
 * Keeps a text property bag as an ordered list of key=value entries parsed by the bagtext codec. A
 * case-folded index maps each key to its position, so lookups ignore case while keys keep their
 * written spelling. ReadProperty converts a raw value to the type of the supplied default; on a
 * bad value it records a problem and returns the default. WriteProperty formats a value by its
 * type and then replaces or appends the entry. Pictures are stored as a path relative to the base
 * directory, or embedded as base64 PNG when they have no source path.
 */
#include "corvel/TextPropertyBag.h"

#include "BagTextCodec.h"
#include "corvel/CorvelPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QSaveFile>

#include <new>

namespace corvel {

namespace {

// A value starting with this prefix, in any letter case, carries the picture inline instead of
// naming a file.
const QLatin1String kDataPrefix("data:image/png;base64,");

QFont ToFont(const bagtext::FontSpec& fontSpec) {
    QFont font(fontSpec.family);
    font.setPointSizeF(fontSpec.points);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeout);
    return font;
}

// The family, size and style flags are copied over, so a font read back from the written text
// keeps them. For example, a 12-pixel font is written as 9 points.
bagtext::FontSpec ToSpec(const QFont& font) {
    bagtext::FontSpec fontSpec;
    fontSpec.family = font.family();
    // A font sized in pixels is written in points at 96 dots per inch.
    fontSpec.points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    fontSpec.bold = font.bold();
    fontSpec.italic = font.italic();
    fontSpec.underline = font.underline();
    fontSpec.strikeout = font.strikeOut();
    return fontSpec;
}

} // namespace

TextPropertyBag::TextPropertyBag(const QString& text, const QString& baseDir) : m_baseDir(baseDir) {
    SetText(text);
}

// Replaces every entry and the whole problem list with the parsed result, keeps the parsed order
// and rebuilds the index to match.
void TextPropertyBag::SetText(const QString& text) {
    bagtext::Parsed parsed = bagtext::Parse(text);
    m_entries.clear();
    m_entries.reserve(parsed.entries.size());
    for (const bagtext::Entry& e : parsed.entries) {
        m_entries.append({e.key, e.value});
    }
    m_problems = parsed.problems;
    Reindex();
}

void TextPropertyBag::Reindex() {
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        // When two keys fold to the same text, the later insert overwrites the earlier one, so
        // lookups find the last entry.
        m_index.insert(m_entries[i].first.toCaseFolded(), i);
    }
}

// Values are already stored in their text form, so nothing is escaped here; each entry becomes one
// line, in list order.
QString TextPropertyBag::ToText() const {
    QString out;
    for (const auto& [key, value] : m_entries) {
        out += key + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    return out;
}

bool TextPropertyBag::LoadFile(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, why);
        }
        return false;
    };
    // Only a regular file: a FIFO would wait forever, a device such as /dev/zero never ends.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        return fail(QStringLiteral("not a regular file"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(file.errorString());
    }
    // Reading a huge file can throw bad_alloc, which is turned into an ordinary failure.
    try {
        const QString text = QString::fromUtf8(file.readAll());
        // A read error fails before SetText is reached, leaving the current entries and base
        // directory untouched.
        if (file.error() != QFileDevice::NoError) {
            return fail(file.errorString());
        }
        // The base directory becomes the file's own directory, so picture paths read later resolve
        // next to the bag file.
        m_baseDir = info.absolutePath();
        SetText(text);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("out of memory"));
    }
    return true;
}

bool TextPropertyBag::SaveFile(const QString& path, QString* error) const {
    QSaveFile file(path);
    // QSaveFile writes to a temporary and replaces the target only on commit, so a failed save
    // leaves an existing file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(ToText().toUtf8()) < 0 || !file.commit()) {
        if (error) {
            *error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

// Keys come in entry order, spelled as written.
QStringList TextPropertyBag::Keys() const {
    QStringList keys;
    for (const auto& entry : m_entries) {
        keys << entry.first;
    }
    return keys;
}

// Case-folded lookup, so "Caption" and "CAPTION" find the same entry; -1 when the key is absent.
int TextPropertyBag::IndexOf(const QString& key) const {
    return m_index.value(key.toCaseFolded(), -1);
}

bool TextPropertyBag::Contains(const QString& key) const {
    return IndexOf(key) >= 0;
}

QString TextPropertyBag::RawValue(const QString& key) const {
    const int i = IndexOf(key);
    return i < 0 ? QString() : m_entries[i].second;
}

// The default's type picks the conversion. A missing key returns the default without recording a
// problem.
QVariant TextPropertyBag::ReadProperty(const QString& key, const QVariant& defaultValue) {
    const int i = IndexOf(key);
    if (i < 0) {
        return defaultValue;
    }
    const QString& raw = m_entries[i].second;
    // Each bad value appends "key: reason" to m_problems, which is why this method is not const.
    auto bad = [&](const QString& what) {
        m_problems << QStringLiteral("%1: %2").arg(key, what);
        return defaultValue;
    };
    const int type = defaultValue.metaType().id();
    switch (type) {
    case QMetaType::Bool: {
        const auto flag = bagtext::ParseFlag(raw);
        return flag ? QVariant(*flag) : bad(QStringLiteral("not True or False: ") + raw);
    }
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const auto number = bagtext::ParseNumber(raw);
        if (!number) {
            return bad(QStringLiteral("not a 32-bit number: ") + raw);
        }
        // Numbers are kept to their low 32 bits (16 for a 16-bit entry), as stored.
        const auto low32 = static_cast<quint32>(*number);
        // For example, 65537 read as Short keeps its low 16 bits, giving 1, while read as Int it
        // stays 65537.
        switch (type) {
        case QMetaType::Short:
            return QVariant::fromValue(static_cast<short>(low32 & 0xFFFF));
        case QMetaType::UShort:
            return QVariant::fromValue(static_cast<ushort>(low32 & 0xFFFF));
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return QVariant::fromValue(low32);
        default:
            // Signed types, 64-bit ones included, get the low 32 bits as a signed 32-bit value.
            return QVariant::fromValue(static_cast<qint32>(low32));
        }
    }
    case QMetaType::QFont: {
        const auto fontSpec = bagtext::ParseFont(raw);
        return fontSpec ? QVariant(ToFont(*fontSpec))
                        : bad(QStringLiteral("not family,size[,bold]...: ") + raw);
    }
    default:
        break;
    }
    // A picture's metatype is not a compile-time constant, so it is checked after the switch
    // instead of as a case label.
    if (defaultValue.metaType() == QMetaType::fromType<CorvelPicture>()) {
        const QString value = raw.trimmed();
        // A blank value reads as a null picture, not as a problem.
        if (value.isEmpty()) {
            return QVariant::fromValue(CorvelPicture());
        }
        // The base64 after the prefix is decoded and must load as PNG; otherwise the default comes
        // back and a problem is recorded.
        if (value.startsWith(kDataPrefix, Qt::CaseInsensitive)) {
            const QByteArray bytes =
                QByteArray::fromBase64(value.mid(kDataPrefix.size()).toLatin1());
            QImage image;
            if (!image.loadFromData(bytes, "PNG")) {
                return bad(QStringLiteral("the embedded picture cannot be read"));
            }
            return QVariant::fromValue(CorvelPicture(image));
        }
        // Any other value is an escaped file path, resolved against the base directory;
        // QDir::filePath passes an absolute path through unchanged.
        const QString path = QDir(m_baseDir).filePath(bagtext::Unescape(value));
        QString error;
        CorvelPicture picture = CorvelPicture::FromFile(path, &error);
        if (picture.IsNull()) {
            return bad(error);
        }
        // Keep the path as written so that saving the bag names the same file.
        return QVariant::fromValue(
            CorvelPicture(picture.Image(), bagtext::Unescape(value), picture.IsIcon()));
    }
    return QVariant(bagtext::Unescape(raw));
}

// Writing a null picture removes the key instead of storing an empty value. It reindexes because
// every later entry shifts down one place.
void TextPropertyBag::WriteProperty(const QString& key, const QVariant& value) {
    QString text;
    const int type = value.metaType().id();
    if (value.metaType() == QMetaType::fromType<CorvelPicture>()) {
        const auto picture = value.value<CorvelPicture>();
        if (picture.IsNull()) {
            const int i = IndexOf(key);
            if (i >= 0) {
                m_entries.removeAt(i);
                Reindex();
            }
            return;
        }
        if (!picture.SourcePath().isEmpty()) {
            const QString path = picture.SourcePath();
            // An absolute path is stored relative to the base directory when one is set; for
            // example, base /a and picture /a/img/x.png store img/x.png.
            text = QFileInfo(path).isRelative() || m_baseDir.isEmpty()
                       ? path
                       : QDir(m_baseDir).relativeFilePath(path);
            text = bagtext::Escape(text);
        } else {
            // A picture with no source path is embedded as base64 PNG behind the data prefix,
            // which ReadProperty decodes.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.Image().save(&buffer, "PNG");
            text = kDataPrefix + QString::fromLatin1(bytes.toBase64());
        }
    } else {
        switch (type) {
        case QMetaType::Bool:
            text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Colours read best in hexadecimal: 0x8000000F, 0x00FF00FF.
            text = QStringLiteral("0x") + QString::number(value.toULongLong() & 0xFFFFFFFFu, 16)
                                              .toUpper()
                                              .rightJustified(8, QLatin1Char('0'));
            break;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            text = QString::number(value.toLongLong());
            break;
        case QMetaType::QFont:
            text = bagtext::FormatFont(ToSpec(value.value<QFont>()));
            break;
        default:
            text = bagtext::Escape(value.toString());
            break;
        }
    }
    // An existing key keeps its original spelling and position. A new key is appended and indexed
    // at the end, so no full reindex is needed.
    const int i = IndexOf(key);
    if (i >= 0) {
        m_entries[i].second = text;
    } else {
        m_index.insert(key.toCaseFolded(), int(m_entries.size()));
        m_entries.append({key, text});
    }
}

} // namespace corvel
