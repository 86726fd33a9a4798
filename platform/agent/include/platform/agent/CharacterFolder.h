#pragma once

#include <QString>

namespace platform::agent {

// The per-user folder of installed characters: $XDG_DATA_HOME/speaking-agent/chars/
// (XDG_DATA_HOME defaults to ~/.local/share). Every *.acs file there is a character.
class CharacterFolder {
public:
    // Full path with a trailing slash. The folder may not exist.
    static QString Path();
};

} // namespace platform::agent
