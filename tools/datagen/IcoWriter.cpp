/*
 * Encodes a list of images as an .ico file, or a single image as a .cur file. encode writes a
 * 6-byte header, then a 16-byte directory entry per image, then the image bodies in the same
 * order. Each entry's offset is worked out from the sizes of the bodies before it. bitmap produces
 * each body as a DIB without a file header.
 */
#include "IcoWriter.h"

#include <QDataStream>
#include <QIODevice>

QByteArray IcoWriter::icon(const QList<QImage>& images) {
    return encode(images, 1, QPoint());
}

QByteArray IcoWriter::cursor(const QImage& image, QPoint hotSpot) {
    return encode({image}, 2, hotSpot);
}

QByteArray IcoWriter::encode(const QList<QImage>& images, quint16 type, QPoint hotSpot) {
    QList<QByteArray> bodies;
    for (const QImage& image : images)
        bodies.append(bitmap(image));

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Reserved zero, then type (1 for icon, 2 for cursor), then the image count.
    s << quint16(0) << type << quint16(images.size());
    // The first body starts right after the header and all the entries; for two images that is 6 +
    // 2 × 16 = 38.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        // A size of 256 is written as 0, as the format wants.
        s << quint8(image.width() & 0xff) << quint8(image.height() & 0xff) << quint8(0)
          << quint8(0);
        // For a cursor, the fields that hold planes and bit count in an icon carry the hot spot
        // instead.
        if (type == 2)
            s << quint16(hotSpot.x()) << quint16(hotSpot.y());
        else
            s << quint16(1) << quint16(32);
        s << quint32(bodies[i].size()) << offset;
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray& body : bodies)
        s.writeRawData(body.constData(), int(body.size()));
    return out;
}

QByteArray IcoWriter::bitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Mask rows are padded to whole 4-byte words: a width of 16 gives 4 bytes, and a width of 48
    // gives 8.
    const int maskStride = ((w + 31) / 32) * 4;

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    s << quint32(40) << qint32(w) << qint32(2 * h) << quint16(1) << quint16(32) << quint32(0)
      << quint32(w * h * 4 + maskStride * h) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    // DIB rows run bottom to top. Colour rows need no padding because each pixel takes 4 bytes.
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            s << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
              << quint8(qAlpha(row[x]));
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        s.writeRawData(mask.constData(), int(mask.size()));
    }
    return out;
}
