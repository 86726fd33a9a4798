/*
 * Finds paths under the program's folder, matching each path part on disk without regard to case.
 */
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFolder {

QString Path() {
    return QCoreApplication::applicationDirPath();
}

// Backslashes become slashes and empty parts are dropped, so a leading "\" or a doubled separator
// vanishes. For each part the exact name is used when it exists, else the first entry equal to it
// ignoring case, else the part as given. With "sounds" on disk, "\data\Sounds\x.wav" becomes
// "<folder>/data/sounds/x.wav". The result can name a path that does not exist, and a trailing
// separator is kept.
QString Resolve(const QString& relativePath) {
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = Path();
    for (const QString& part : parts) {
        const QString exact = current + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        QString match;
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        current += QLatin1Char('/') + (match.isEmpty() ? part : match);
    }
    if (rel.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}

} // namespace ProgramFolder
