#include "core/WritableDataFolder.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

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

QString WritableDataFolderIn(const QString& programFolder, const QString& name) {
    const QString beside = Beside(programFolder, name);
    if (CanWriteInto(beside))
        return beside + QLatin1Char('/');
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmere/Parlavox/") + name + QLatin1Char('/');
}

QString WritableDataFolder(const QString& name) {
    return WritableDataFolderIn(ProgramFolder::Path(), name);
}
