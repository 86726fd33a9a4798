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

// A folder can take new files when it is a writable folder, or when it can be made in a
// writable parent.
bool CanWriteInto(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir() && info.isWritable();
    const QFileInfo parent(info.path());
    return parent.isDir() && parent.isWritable();
}

// data/<name> below the folder, matching existing names without regard to case.
QString Beside(const QString& programFolder, const QString& name) {
    QString current = programFolder;
    for (const QString& part : {QStringLiteral("data"), name}) {
        QString match = part;
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        current += QLatin1Char('/') + match;
    }
    return current;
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

QString FolderIn(const QString& programFolder, const QString& name) {
    const QString beside = Beside(programFolder, name);
    if (CanWriteInto(beside))
        return beside + QLatin1Char('/');
    return UserDataFolder() + name + QLatin1Char('/');
}

QString Folder(const QString& name) {
    return FolderIn(ProgramFolder::Path(), name);
}

} // namespace WritableDataFolder
