#pragma once

#include <QString>

namespace platform::desktop {

// The user's special folders by the numbers the program asks for them with.
class SpecialFolders {
public:
    static constexpr int AppData = 26; // per-user settings: $XDG_CONFIG_HOME, else ~/.config
    static constexpr int Personal = 5; // documents
    static constexpr int Desktop = 16;
    static constexpr int Temp = -1; // scratch files

    // The folder with a "/" at its end. Raises NumberedError "Cannot get path" when the
    // system cannot name it.
    static QString GetFolderPath(int folder);
};

} // namespace platform::desktop
