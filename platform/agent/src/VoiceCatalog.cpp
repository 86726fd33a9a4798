/*
 * Lists the speech engine's voices by 1-based number: the constructor copies each voice's name and
 * id into parallel lists once. ModeName and ModeID check the number and then read the same slot,
 * so a number out of range raises InvalidIndex instead of indexing past the lists.
 */
#include "platform/agent/VoiceCatalog.h"

#include "Raise.h"
#include "SpeechEngine.h"
#include "platform/agent/AgentErrorNumbers.h"

namespace platform::agent {

VoiceCatalog::VoiceCatalog() {
    for (const auto& voice : SpeechEngine::Instance().Voices()) {
        names_ << QString::fromStdString(voice.name);
        ids_ << QString::fromStdString(voice.id);
    }
}

void VoiceCatalog::Check(int index) const {
    if (index < 1 || index > CountEngines())
        Raise(AgentErrorNumbers::InvalidIndex,
              QStringLiteral("There is no voice number %1").arg(index));
}

QString VoiceCatalog::ModeName(int index) const {
    Check(index);
    return names_[index - 1];
}

QString VoiceCatalog::ModeID(int index) const {
    Check(index);
    return ids_[index - 1];
}

} // namespace platform::agent
