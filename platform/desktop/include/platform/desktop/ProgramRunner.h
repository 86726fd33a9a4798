#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::desktop {

struct StartedProgram {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// Starts a program directly, never through a shell, so no argument is ever interpreted.
// The caller does not wait. Tests turn on recording: the start is recorded, not made.
class ProgramRunner {
public:
    // False when the program is not installed or cannot be started.
    static bool Start(const QString& program, const QStringList& arguments = {},
                      const QString& workingFolder = {});
    // The full path of an installed program, or empty.
    static QString Find(const QString& program);

    static void setRecording(bool recording);
    static QList<StartedProgram> started();
    static void clearStarted();
};

} // namespace platform::desktop
