/*
 * Resolves a program name to an executable path and starts it detached. In recording mode it only
 * appends the path, arguments and folder to a static list. Start calls Find first, so a program
 * that cannot be resolved returns false and is never recorded.
 */
#include "platform/desktop/ProgramRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform::desktop {

namespace {

struct State {
    bool recording = false;
    QList<StartedProgram> started;
};

State& state() {
    static State s;
    return s;
}

} // namespace

QString ProgramRunner::Find(const QString& program) {
    if (program.isEmpty())
        return {};
    // A name containing a slash is taken as a path (relative ones against the current folder) and
    // must be an executable file. A bare name is searched on PATH.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool ProgramRunner::Start(const QString& program, const QStringList& arguments,
                          const QString& workingFolder) {
    const QString path = Find(program);
    if (path.isEmpty())
        return false;
    State& s = state();
    if (s.recording) {
        s.started.append({path, arguments, workingFolder});
        return true;
    }
    return QProcess::startDetached(path, arguments, workingFolder);
}

void ProgramRunner::setRecording(bool recording) {
    state().recording = recording;
}

QList<StartedProgram> ProgramRunner::started() {
    return state().started;
}

void ProgramRunner::clearStarted() {
    state().started.clear();
}

} // namespace platform::desktop
