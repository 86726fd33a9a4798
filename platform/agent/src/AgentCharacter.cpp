/*
 * Forwards each character operation to its CharacterState, always through Live, so that a call
 * made after unloading raises ObjectNotSet instead of reaching freed state. Play and SetTTSModeID
 * check their argument before queueing or setting anything, and raise RequestFailed when the check
 * fails. Unloaded drops the state. The AgentCharacter object itself can outlive the state through
 * the shared pointers that callers hold.
 */
#include "platform/agent/AgentCharacter.h"

#include "CharacterState.h"
#include "Raise.h"
#include "SpeechEngine.h"
#include "platform/agent/AgentErrorNumbers.h"

namespace platform::agent {

// The state gets a pointer back to this object. It never outlives it, because Unloaded and the
// destructor both destroy the state.
AgentCharacter::AgentCharacter(std::unique_ptr<CharacterState> state) : state_(std::move(state)) {
    state_->Attach(this);
}

AgentCharacter::~AgentCharacter() = default;

// Called by AgentCharacters on Unload and on its own destruction. After this, holders of the
// shared pointer still have a valid object, but every call on it raises.
void AgentCharacter::Unloaded() {
    state_.reset();
}

// Relies on Raise throwing, since state_ is dereferenced right after the check.
CharacterState& AgentCharacter::Live() const {
    if (!state_)
        Raise(AgentErrorNumbers::ObjectNotSet, QStringLiteral("The character has been unloaded"));
    return *state_;
}

void AgentCharacter::MoveTo(int x, int y) {
    Live().MoveTo(x, y);
}

void AgentCharacter::Show(bool fast) {
    if (fast)
        Live().ShowFast();
    else
        Live().QueueShow();
}

void AgentCharacter::Hide(bool fast) {
    if (fast)
        Live().HideFast();
    else
        Live().QueueHide();
}

void AgentCharacter::StopAll() {
    Live().StopAll();
}

// The name is looked up in the model before queueing, so an unknown animation fails at the call
// rather than later in the queue.
void AgentCharacter::Play(const QString& animation) {
    CharacterState& s = Live();
    const int index = s.Model().FindAnimation(animation.toStdString());
    if (index < 0)
        Raise(AgentErrorNumbers::RequestFailed,
              QStringLiteral("The character has no animation named \"%1\"").arg(animation));
    s.QueuePlay(index);
}

void AgentCharacter::Speak(const QString& text) {
    Live().QueueSpeak(text);
}

// CharacterState itself serves as the balloon.
AgentBalloon& AgentCharacter::Balloon() {
    return Live();
}

// Example: " {ABC} " is trimmed, loses its outer braces and is checked as ABC. Braces are removed
// only as a matching outer pair. The error message quotes the argument as it was given.
void AgentCharacter::SetTTSModeID(const QString& modeId) {
    CharacterState& s = Live();
    QString id = modeId.trimmed();
    if (id.startsWith(u'{') && id.endsWith(u'}'))
        id = id.mid(1, id.size() - 2);
    if (id.isEmpty() || !SpeechEngine::Instance().HasVoice(id.toStdString()))
        Raise(AgentErrorNumbers::RequestFailed,
              QStringLiteral("No voice with the mode ID \"%1\" is installed").arg(modeId));
    s.SetVoice(id);
}

// The voice is stored without braces and returned with them; an empty voice gives an empty string
// rather than "{}".
QString AgentCharacter::TTSModeID() const {
    const QString voice = Live().Voice();
    return voice.isEmpty() ? QString() : u'{' + voice + u'}';
}

QString AgentCharacter::Name() const {
    return QString::fromStdString(Live().Model().name);
}

QStringList AgentCharacter::AnimationNames() const {
    QStringList names;
    for (const auto& a : Live().Model().animations)
        names << QString::fromStdString(a.name);
    return names;
}

bool AgentCharacter::Visible() const {
    return Live().Window().isVisible();
}
QPoint AgentCharacter::Position() const {
    return Live().Window().pos();
}
QRect AgentCharacter::Geometry() const {
    return Live().Window().geometry();
}
bool AgentCharacter::IsSpeaking() const {
    return Live().Speaking();
}
bool AgentCharacter::IsBusy() const {
    return Live().Busy();
}
int AgentCharacter::QueuedRequests() const {
    return Live().Queued();
}
int AgentCharacter::MouthOpening() const {
    return Live().Mouth();
}
QString AgentCharacter::CurrentAnimation() const {
    return Live().AnimationName();
}
QString AgentCharacter::SpokenText(qsizetype* from) const {
    return Live().SpokenText(from);
}

} // namespace platform::agent
