#pragma once

#include <QString>
#include <QStringList>

namespace platform::agent {

// The installed text-to-speech voices, counted from 1 as the program's voice list counts.
class VoiceCatalog {
public:
    VoiceCatalog();

    int CountEngines() const { return static_cast<int>(names_.size()); }
    // Throws NumberedError InvalidIndex for an index outside 1..CountEngines().
    QString ModeName(int index) const;
    // The voice's identifier, without braces; AgentCharacter::SetTTSModeID takes it.
    QString ModeID(int index) const;

private:
    void Check(int index) const;

    QStringList names_;
    QStringList ids_;
};

} // namespace platform::agent
