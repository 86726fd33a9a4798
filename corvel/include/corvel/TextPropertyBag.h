#pragma once

// A property bag kept as text, one KEY=value per line, as the program's window designs
// store their buttons:
//
//   BTYPE=9
//   TX=Save &As\nfile        strings as they are; \n is a line break, \\ a backslash
//   ENAB=True                flags True / False
//   BCOL=0x8000000F          numbers in decimal or 0x hexadecimal
//   FONT=DejaVu Sans,9,bold  family,size[,bold][,italic][,underline][,strikeout]
//   PICN=icons/save.ico      pictures: the path of an image file (relative to the bag's
//                            folder), or data:image/png;base64,... for one without a file
//
// Keys are matched without regard to case; blank lines and lines starting with '#' are
// skipped. A value that does not read as the type asked for gives the default and a line
// in Problems(); nothing else is lost.

#include "corvel/PropertyBag.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

namespace corvel {

class CORVEL_EXPORT TextPropertyBag : public PropertyBag {
public:
    TextPropertyBag() = default;
    // `baseDir` is where relative picture paths are looked up and written from.
    explicit TextPropertyBag(const QString& text, const QString& baseDir = {});

    void SetText(const QString& text);
    QString ToText() const;
    bool LoadFile(const QString& path, QString* error = nullptr);
    bool SaveFile(const QString& path, QString* error = nullptr) const;

    QString BaseDir() const { return m_baseDir; }
    void SetBaseDir(const QString& dir) { m_baseDir = dir; }

    QStringList Keys() const;
    bool Contains(const QString& key) const;
    QString RawValue(const QString& key) const;
    QStringList Problems() const { return m_problems; }

    QVariant ReadProperty(const QString& key, const QVariant& defaultValue) override;
    void WriteProperty(const QString& key, const QVariant& value) override;

private:
    int IndexOf(const QString& key) const;

    void Reindex();

    QList<QPair<QString, QString>> m_entries;
    // Case-folded key to its place in m_entries, so a bag of many keys reads in linear time.
    QHash<QString, int> m_index;
    QString m_baseDir;
    QStringList m_problems;
};

} // namespace corvel
