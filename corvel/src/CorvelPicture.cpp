#include "corvel/CorvelPicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace corvel {

CorvelPicture::CorvelPicture(const QImage& image, const QString& sourcePath)
    : CorvelPicture(image, sourcePath, image.hasAlphaChannel()) {}

CorvelPicture::CorvelPicture(const QImage& image, const QString& sourcePath, bool icon)
    : m_image(image), m_path(sourcePath), m_icon(icon) {}

CorvelPicture CorvelPicture::FromFile(const QString& path, QString* error) {
    // Only a regular file: a FIFO would wait forever, a device might never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (error) {
            *error = QStringLiteral("cannot read the picture \"%1\": not a regular file").arg(path);
        }
        return {};
    }
    QImageReader reader(path);
    // The first image of an icon file, at its own size, as a picture object loads it.
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) {
            *error = QStringLiteral("cannot read the picture \"%1\": %2")
                         .arg(path, reader.errorString());
        }
        return {};
    }
    const bool icon =
        reader.format() == "ico" || reader.format() == "cur" ||
        QFileInfo(path).suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0 ||
        image.hasAlphaChannel();
    return CorvelPicture(image, path, icon);
}

bool CorvelPicture::operator==(const CorvelPicture& other) const {
    return m_icon == other.m_icon && m_image == other.m_image;
}

} // namespace corvel
