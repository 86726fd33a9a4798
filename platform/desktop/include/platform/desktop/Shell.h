#pragma once

#include <QString>
#include <QStringList>

namespace platform::desktop {

// Opens documents, web addresses and e-mail links with the desktop's default program.
// Tests turn on recording: the target is recorded instead of opened.
class Shell {
public:
    // Result values of the program's "open" convention: above 32 means it was handed over.
    static constexpr int Opened = 42;
    static constexpr int FileNotFound = 2;
    static constexpr int NoAssociation = 31;

    static int Open(const QString& target);

    static void setRecording(bool recording);
    static QStringList opened();
    static void clearOpened();
};

} // namespace platform::desktop
