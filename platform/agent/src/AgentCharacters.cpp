/*
 * Keeps the loaded characters in a map keyed by the lowercased ID. Load resolves the file name,
 * reads and checks the whole file, and wraps the model in a CharacterState owned by a new
 * AgentCharacter. Each failure raises a NumberedError before the map changes, so a failed Load
 * leaves nothing behind. Unload and destruction call Unloaded on a character, so pointers handed
 * out by Character raise ObjectNotSet from then on.
 */
#include "platform/agent/AgentCharacters.h"

#include "CharacterFile.h"
#include "CharacterState.h"
#include "Raise.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/agent/CharacterFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::agent {

namespace {

// 2 MiB; a larger file is refused as InvalidData before any of it is read.
constexpr qint64 MaxFileSize = 2 * 1024 * 1024;

// Lowercasing makes "Ab" and "AB" the same key.
QString Key(const QString& id) {
    return id.toLower();
}

// The file the caller means: relative names are looked up in the character folders
// (CharacterFolder::Find), ".acs" may be left out, and the name is matched without regard to
// case.
QString Resolve(const QString& file) {
    // Relative name: the search folders are tried first. If none holds the file, the error names
    // the per-user folder with ".acs" added, so "x" is reported as Path() + "x.acs".
    if (!QFileInfo(file).isAbsolute()) {
        const QString found = CharacterFolder::Find(file);
        if (!found.isEmpty())
            return found;
        QString path = CharacterFolder::Path() + file;
        if (!path.endsWith(QStringLiteral(".acs"), Qt::CaseInsensitive))
            path += QStringLiteral(".acs");
        // PathNotFound only when no search folder holds the name's folder part, as with "sub/x"
        // when no "sub" folder exists anywhere; otherwise FileNotFound.
        if (!CharacterFolder::AnyFolderHolds(file))
            Raise(AgentErrorNumbers::PathNotFound,
                  QStringLiteral("The folder of the character file was not found: %1")
                      .arg(QFileInfo(path).absolutePath()));
        Raise(AgentErrorNumbers::FileNotFound,
              QStringLiteral("The character file was not found: %1").arg(path));
    }
    // Absolute name: an exact file is used as it is. Otherwise the folder is listed and the first
    // entry that matches without regard to case is used, so /d/RoDoVo.ACS finds /d/rodovo.acs.
    QString path = file;
    if (!path.endsWith(QStringLiteral(".acs"), Qt::CaseInsensitive))
        path += QStringLiteral(".acs");
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        Raise(AgentErrorNumbers::PathNotFound,
              QStringLiteral("The folder of the character file was not found: %1").arg(dir.path()));
    if (info.isFile())
        return info.absoluteFilePath();
    // Hidden and system entries are listed too, so such files can still match.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    Raise(AgentErrorNumbers::FileNotFound,
          QStringLiteral("The character file was not found: %1").arg(path));
}

// Resolve has already found the file, so a failed open and an oversize file are both reported as
// InvalidData.
CharacterModel ReadCharacter(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Raise(AgentErrorNumbers::InvalidData,
              QStringLiteral("The character file cannot be read: %1").arg(path));
    // Checked before readAll, so an oversize file is never loaded into memory.
    if (f.size() > MaxFileSize)
        Raise(AgentErrorNumbers::InvalidData,
              QStringLiteral("The character file is too large: %1").arg(path));
    const QByteArray data = f.readAll();
    auto result = CharacterFile::Read(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                      std::size_t(data.size()));
    // The reader's reason, result.error, goes into the message next to the path.
    if (!result.ok)
        Raise(AgentErrorNumbers::InvalidData,
              QStringLiteral("The character file is damaged (%1): %2")
                  .arg(QString::fromStdString(result.error), path));
    return std::move(result.model);
}

} // namespace

AgentCharacters::AgentCharacters() = default;

// Characters handed out can outlive the collection. Marking them unloaded first makes later calls
// on them raise instead of running on.
AgentCharacters::~AgentCharacters() {
    for (auto& [id, character] : loaded_)
        character->Unloaded();
}

// Checks run in order: duplicate ID, then blank name, then resolve and read. The map entry is
// added last. The duplicate check uses the lowercased key, so loading "A" after "a" raises
// IdInUse.
void AgentCharacters::Load(const QString& id, const QString& file) {
    if (loaded_.count(Key(id)))
        Raise(AgentErrorNumbers::IdInUse,
              QStringLiteral("A character is already loaded under the ID \"%1\"").arg(id));
    // A blank or all-space name is FileNotFound, with no lookup at all.
    if (file.trimmed().isEmpty())
        Raise(AgentErrorNumbers::FileNotFound, QStringLiteral("No character file was named"));
    CharacterModel model = ReadCharacter(Resolve(file));
    auto state = std::make_unique<CharacterState>(std::move(model));
    // new is used because the constructor is private and reachable only by this friend class;
    // make_shared would call it from library code that has no access.
    loaded_[Key(id)] = std::shared_ptr<AgentCharacter>(new AgentCharacter(std::move(state)));
}

void AgentCharacters::Unload(const QString& id) {
    auto it = loaded_.find(Key(id));
    if (it == loaded_.end())
        Raise(AgentErrorNumbers::NotLoaded,
              QStringLiteral("No character is loaded under the ID \"%1\"").arg(id));
    // Unloaded runs before the erase: callers still holding the pointer keep the object, but its
    // calls now raise ObjectNotSet.
    it->second->Unloaded();
    loaded_.erase(it);
}

// Returns the shared pointer itself, so the caller shares the object until Unload.
std::shared_ptr<AgentCharacter> AgentCharacters::Character(const QString& id) const {
    auto it = loaded_.find(Key(id));
    if (it == loaded_.end())
        Raise(AgentErrorNumbers::NotLoaded,
              QStringLiteral("No character is loaded under the ID \"%1\"").arg(id));
    return it->second;
}

} // namespace platform::agent
