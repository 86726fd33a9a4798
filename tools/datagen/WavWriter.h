#pragma once

#include <QByteArray>
#include <QList>

// Encodes mono samples in -1..1 as a 16-bit PCM RIFF/WAVE file.
class WavWriter {
public:
    static QByteArray encode(const QList<float>& samples, int sampleRate);
};
