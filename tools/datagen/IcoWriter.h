#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// Writes icon (.ico) and cursor (.cur) files: one directory entry per image, each image a
// 32-bit BGRA bitmap with its alpha channel plus the 1-bit transparency mask that readers
// without alpha support use.
class IcoWriter {
public:
    static QByteArray icon(const QList<QImage>& images);
    static QByteArray cursor(const QImage& image, QPoint hotSpot);

private:
    static QByteArray encode(const QList<QImage>& images, quint16 type, QPoint hotSpot);
    static QByteArray bitmap(const QImage& image);
};
