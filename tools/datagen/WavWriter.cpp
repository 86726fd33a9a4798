/*
 * Writes a 44-byte RIFF/WAVE header followed by the samples, all little-endian, into one byte
 * array.
 */
#include "WavWriter.h"

#include <QDataStream>
#include <QIODevice>
#include <QtGlobal>
#include <cmath>

QByteArray WavWriter::encode(const QList<float>& samples, int sampleRate) {
    // Each sample takes two bytes, so 1000 samples give 2000 data bytes and a RIFF size of 36 +
    // 2000.
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVE", 4);
    s.writeRawData("fmt ", 4);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2)
      << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    for (float v : samples)
        s << qint16(std::lround(qBound(-1.0f, v, 1.0f) * 32767.0f));
    return out;
}
