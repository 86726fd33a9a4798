#include "core/WritableDataFolder.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace WritableDataFolder {

namespace {

QString Normalised(const QString& relativePath) {
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return rel;
}

// Whether files can be made in the folder, made first when missing. Tried for real: the
// permission bits do not tell about read-only mounts.
bool CanWriteIn(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.parlavox-write-XXXXXX"));
    return probe.open();
}

// The folder part of a path (the path itself when it names a folder).
QString FolderOf(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : QFileInfo(path).path();
}

} // namespace

QString UserDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base) + QStringLiteral("/Quillmere/Parlavox/");
}

QString ResolveIn(const QString& programFolder, const QString& relativePath) {
    const QString rel = Normalised(relativePath);
    QString inProgram;
    if (programFolder == ProgramFolder::Path())
        inProgram = ProgramFolder::Resolve(rel);
    else
        inProgram = QDir::cleanPath(programFolder) + QLatin1Char('/') + rel;
    if (CanWriteIn(FolderOf(inProgram)))
        return inProgram;
    const QString inUser = UserDataFolder() + rel;
    QDir().mkpath(FolderOf(inUser));
    return inUser;
}

QString Resolve(const QString& relativePath) {
    return ResolveIn(ProgramFolder::Path(), relativePath);
}

} // namespace WritableDataFolder
