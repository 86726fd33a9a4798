#pragma once

#include <QString>
#include <QStringList>

namespace platform::desktop {

// Plays short WAV cues without waiting for them. Tests turn on recording: the file is
// checked and recorded but nothing is played.
class SoundPlayer {
public:
    // False when the file does not exist or cannot be played; never throws.
    static bool Play(const QString& wavPath);

    static void setRecording(bool recording);
    static QStringList played();
    static void clearPlayed();
};

} // namespace platform::desktop
