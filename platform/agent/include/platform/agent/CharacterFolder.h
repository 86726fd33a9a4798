#pragma once

#include <QString>
#include <QStringList>

namespace platform::agent {

// Where characters are found, the way the desktop finds shared data: the per-user character
// folder $XDG_DATA_HOME/speaking-agent/chars/ (XDG_DATA_HOME defaults to ~/.local/share)
// first, then <dir>/speaking-agent/chars/ for each dir of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share), where an installed copy puts the shipped ones. Every *.acs
// file there is a character; on a name found twice the earlier folder wins, so a user's own
// file replaces a shipped one.
class CharacterFolder {
public:
    // The per-user folder, full path with a trailing slash (repairs copy into it). The folder
    // may not exist.
    static QString Path();
    // Every folder looked in, in order, each with a trailing slash; they may not exist.
    static QStringList SearchPath();
    // The file a relative character file name means ("rodovo", "RoDoVo.acs", "sub/x.acs"):
    // ".acs" may be left out and the name is matched without regard to case, in the first
    // folder of SearchPath that holds it. Empty when none does.
    static QString Find(const QString& file);
    // Whether the folder part of a relative file name exists in any folder of SearchPath.
    static bool AnyFolderHolds(const QString& file);
    // Every character file, full paths, one per name (compared without regard to case),
    // the earlier folder's file winning.
    static QStringList List();
};

} // namespace platform::agent
