#pragma once

// The pieces of the text form of a property bag that need nothing but Qt Core: splitting
// the lines, escapes, numbers, flags and font descriptions. Kept apart so that the parser
// of outside text can be fuzzed on its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvel::bagtext {

struct Entry {
    QString key;
    QString value;
};

struct Parsed {
    QList<Entry> entries;
    QStringList problems;
};

// One KEY=value per line; blank lines and '#' comments skipped; a later duplicate key
// replaces the earlier value in place.
Parsed Parse(const QString& text);

// "\n", "\r" and "\\" in the text form; any other backslash stands for itself.
QString Escape(const QString& value);
QString Unescape(const QString& text);

// Decimal (with an optional sign) or 0x hexadecimal; anything outside what 32 bits hold,
// signed or unsigned, is rejected.
std::optional<qint64> ParseNumber(const QString& text);
// True / False, in any case; also -1, 1 and 0.
std::optional<bool> ParseFlag(const QString& text);

struct FontSpec {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// family,size[,bold][,italic][,underline][,strikeout]
std::optional<FontSpec> ParseFont(const QString& text);
QString FormatFont(const FontSpec& font);

} // namespace corvel::bagtext
