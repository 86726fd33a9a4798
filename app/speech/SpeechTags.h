#pragma once

#include <QString>

// The speech markup put before every text read aloud, built from the settings on start-up
// and on Apply: speed, pitch and volume, in this order.
namespace SpeechTags {

extern QString SpeedTag;
extern QString PitchTag;
extern QString VolumeTag;

QString MakeSpeedTag(const QString& speed);
QString MakePitchTag(const QString& pitch);
// Percent times 655.35, rounded half to even: 30 gives 19660, 50 gives 32768; held to
// 0..65535, and NaN raises 13.
QString MakeVolumeTag(double percent);
// Sets the three tags; the volume text must be a number (13 otherwise).
void Compose(const QString& speed, const QString& pitch, const QString& volume);
QString Prefix();

} // namespace SpeechTags
