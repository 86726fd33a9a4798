#pragma once

#include <QString>

// Special folders by the program's folder numbers.
class clsSplFolders {
public:
    static constexpr int CSIDL_APPDATA = 26;

    // The folder with "/" appended when it lacks one; raises "Cannot get path" when the
    // system cannot name it.
    QString GetFolderPath(int folder) const;
};
