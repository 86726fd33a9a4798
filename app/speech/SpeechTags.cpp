#include "speech/SpeechTags.h"

#include "core/Err.h"

#include <cfenv>
#include <cmath>

namespace SpeechTags {

QString SpeedTag = QStringLiteral("\\Spd=150\\");
QString PitchTag = QStringLiteral("\\Pit=85\\");
QString VolumeTag = QStringLiteral("\\Vol=65535\\");

QString MakeSpeedTag(const QString& speed) {
    return QStringLiteral("\\Spd=") + speed + u'\\';
}

QString MakePitchTag(const QString& pitch) {
    return QStringLiteral("\\Pit=") + pitch + u'\\';
}

QString MakeVolumeTag(double percent) {
    // nearbyint rounds in the current mode, which is to the nearest, halves to even.
    std::fesetround(FE_TONEAREST);
    const double level = std::nearbyint(percent * 655.35);
    return QStringLiteral("\\Vol=") + QString::number(qint64(level)) + u'\\';
}

void Compose(const QString& speed, const QString& pitch, const QString& volume) {
    bool ok = false;
    const double percent = volume.trimmed().toDouble(&ok);
    if (!ok)
        Err::Raise(13, QStringLiteral("Type mismatch"), QStringLiteral("Form1"));
    SpeedTag = MakeSpeedTag(speed);
    PitchTag = MakePitchTag(pitch);
    VolumeTag = MakeVolumeTag(percent);
}

QString Prefix() {
    return SpeedTag + PitchTag + VolumeTag;
}

} // namespace SpeechTags
