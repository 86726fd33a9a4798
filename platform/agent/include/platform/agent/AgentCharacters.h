#pragma once

#include <QString>
#include <map>
#include <memory>

namespace platform::agent {

class AgentCharacter;

// The collection of loaded characters, each under an ID chosen by the caller.
class AgentCharacters {
public:
    AgentCharacters();
    ~AgentCharacters();
    AgentCharacters(const AgentCharacters&) = delete;
    AgentCharacters& operator=(const AgentCharacters&) = delete;

    // Loads a character file under `id` (IDs compare without regard to case). `file` is a
    // name relative to the character folder (CharacterFolder::Path) or a full path; the
    // file name is matched without regard to case and ".acs" is added when missing.
    // Throws NumberedError: FileNotFound, PathNotFound, InvalidData, IdInUse.
    void Load(const QString& id, const QString& file);

    // Unloads the character: it stops, disappears, and objects handed out for it raise
    // ObjectNotSet from then on. Throws NotLoaded when nothing is loaded under `id`.
    void Unload(const QString& id);

    // The character loaded under `id`. Throws NotLoaded.
    std::shared_ptr<AgentCharacter> Character(const QString& id) const;

    int Count() const { return static_cast<int>(loaded_.size()); }

private:
    std::map<QString, std::shared_ptr<AgentCharacter>> loaded_;
};

} // namespace platform::agent
