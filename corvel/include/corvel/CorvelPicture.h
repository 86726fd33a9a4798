#pragma once

// A picture given to a button: the image, where it came from (kept so that a saved bag
// can name the file again) and whether it is an icon, which the blitter first draws onto
// the mask colour, or a bitmap, which it uses as it is. Copies share the image.

#include "corvel/CorvelExport.h"

#include <QImage>
#include <QMetaType>
#include <QString>

namespace corvel {

class CORVEL_EXPORT CorvelPicture {
public:
    CorvelPicture() = default;
    // An image with an alpha channel counts as an icon unless `icon` says otherwise.
    explicit CorvelPicture(const QImage& image, const QString& sourcePath = {});
    CorvelPicture(const QImage& image, const QString& sourcePath, bool icon);

    // Loads an ICO, BMP, PNG (or any image Qt reads); a null picture and a message in
    // `error` when the file cannot be read.
    static CorvelPicture FromFile(const QString& path, QString* error = nullptr);

    bool IsNull() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    QString SourcePath() const { return m_path; }
    bool IsIcon() const { return m_icon; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    bool operator==(const CorvelPicture& other) const;
    bool operator!=(const CorvelPicture& other) const { return !(*this == other); }

private:
    QImage m_image;
    QString m_path;
    bool m_icon = false;
};

} // namespace corvel

Q_DECLARE_METATYPE(corvel::CorvelPicture)
