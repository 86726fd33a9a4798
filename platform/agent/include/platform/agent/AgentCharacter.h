#pragma once

#include "platform/agent/AgentBalloon.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::agent {

class CharacterState;

// One loaded character: an animated figure in its own frameless, always-on-top,
// see-through window, with a word balloon and a voice. Show, Hide (not fast), Play and
// Speak are requests: they are queued, run in turn and return at once. Every operation
// raises NumberedError ObjectNotSet once the character has been unloaded.
class AgentCharacter : public QObject {
    Q_OBJECT
public:
    ~AgentCharacter() override;

    // Top-left corner of the character window, in screen pixels.
    void MoveTo(int x, int y);
    // Fast: at once, without the appearing or leaving animation and outside the queue.
    void Show(bool fast = false);
    void Hide(bool fast = false);
    // Ends every queued and running request (speech, animation) at once.
    void StopAll();
    // Queues an animation by name ("read", "idle", ...; no regard to case).
    // Throws RequestFailed when the character has no such animation.
    void Play(const QString& animation);
    // Queues the text; \Spd=n\ \Pit=n\ \Vol=n\ tags inside it set speed, pitch and volume.
    void Speak(const QString& text);

    AgentBalloon& Balloon();

    // The voice, by the identifier of VoiceCatalog::ModeID, with or without braces.
    // Throws RequestFailed for a voice that is not installed.
    void SetTTSModeID(const QString& modeId);
    QString TTSModeID() const;

    // What the program and the tests can observe.
    QString Name() const;
    QStringList AnimationNames() const;
    bool Visible() const;
    QPoint Position() const;
    QRect Geometry() const;
    bool IsSpeaking() const;
    bool IsBusy() const;
    int QueuedRequests() const;
    // 0 closed to 100 wide open: the mouth as drawn now.
    int MouthOpening() const;
    QString CurrentAnimation() const;
    // The text being spoken without its tags, as the word positions count it: `text` from
    // `*from` on. Nothing is copied (a text with only leading tags is the spoken string
    // itself); empty while nothing is spoken or the text is still being taken apart.
    QString SpokenText(qsizetype* from) const;

signals:
    void SpeakingStarted();
    // The visible text revealed so far: [0, end) of the spoken text without its tags.
    void WordReached(int end);
    // The word being spoken: [start, end) of the spoken text without its tags (SpokenText).
    void WordSpoken(int start, int end);
    void SpeakingFinished();
    // The queue has run empty.
    void RequestsDone();

private:
    friend class AgentCharacters;
    explicit AgentCharacter(std::unique_ptr<CharacterState> state);
    void Unloaded();
    CharacterState& Live() const;

    std::unique_ptr<CharacterState> state_;
};

} // namespace platform::agent
