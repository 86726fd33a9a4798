/*
 * Plays a WAV file through a QSoundEffect cached by absolute path; in recording mode it only
 * records the path. A missing or unreadable file returns false before either branch runs.
 */
#include "platform/desktop/SoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace platform::desktop {

namespace {

struct State {
    bool recording = false;
    QStringList played;
    // Effects stay loaded: a cue plays again at once, and an effect must outlive its sound.
    QHash<QString, QSoundEffect*> effects;
};

State& state() {
    static State s;
    return s;
}

} // namespace

bool SoundPlayer::Play(const QString& wavPath) {
    const QFileInfo file(wavPath);
    if (!file.isFile() || !file.isReadable())
        return false;
    State& s = state();
    if (s.recording) {
        s.played.append(file.absoluteFilePath());
        return true;
    }
    // Binding a reference into the hash lets a new effect be stored in place. Effects are parented
    // to the application object, which owns them.
    QSoundEffect*& effect = s.effects[file.absoluteFilePath()];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    // A source that failed to load returns false. Any other status goes on to play.
    if (effect->status() == QSoundEffect::Error)
        return false;
    effect->play();
    return true;
}

void SoundPlayer::setRecording(bool recording) {
    state().recording = recording;
}

QStringList SoundPlayer::played() {
    return state().played;
}

void SoundPlayer::clearPlayed() {
    state().played.clear();
}

} // namespace platform::desktop
