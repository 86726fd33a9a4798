#include "speech/SpeechTags.h"

#include "core/Err.h"

#include <algorithm>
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
    // The markup's level runs from 0 to 65535; a value from an edited file (1e300, inf)
    // is held to that range before it becomes an integer. NaN is not a number at all.
    if (std::isnan(percent))
        Err::Raise(13, QStringLiteral("Type mismatch"), QStringLiteral("Form1"));
    const double level = std::clamp(std::nearbyint(percent * 655.35), 0.0, 65535.0);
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
