/*
 * Locates .acs character files in the per-user data folder and the system data folders named by
 * the XDG variables. SearchPath lists the user folder first, then each absolute XDG_DATA_DIRS
 * entry without duplicates. Find and List walk that list in order, so an earlier folder wins.
 * Names match without regard to case, both in Find and when List drops same-named files from later
 * folders.
 */
#include "platform/agent/CharacterFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace platform::agent {

namespace {

const QString Sub = QStringLiteral("/speaking-agent/chars");

// Appends .acs unless it is already there in any case, so "Genie" and "Genie.ACS" name the same
// file.
QString WithExtension(const QString& file) {
    return file.endsWith(QStringLiteral(".acs"), Qt::CaseInsensitive)
               ? file
               : file + QStringLiteral(".acs");
}

// The file in folder, its name matched without regard to case; empty when there is none.
QString MatchIn(const QString& folder, const QString& file) {
    // The exact-case path is tried first; the directory scan runs only when it misses.
    const QFileInfo info(folder + WithExtension(file));
    if (info.isFile())
        return info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        return {};
    // Hidden and system entries are listed too, so the scan sees the files a direct lookup would.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    return {};
}

} // namespace

QString CharacterFolder::Path() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and ~/.local/share is used instead.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // cleanPath folds doubled and trailing slashes so equal folders compare equal in SearchPath's
    // duplicate check. The added slash lets callers append a file name directly.
    return QDir::cleanPath(base + Sub) + u'/';
}

QStringList CharacterFolder::SearchPath() {
    QStringList folders = {Path()};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The default used when XDG_DATA_DIRS is unset or empty.
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        // A relative entry means nothing here and is passed over.
        if (!QDir::isAbsolutePath(dir))
            continue;
        const QString folder = QDir::cleanPath(dir + Sub) + u'/';
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString CharacterFolder::Find(const QString& file) {
    for (const QString& folder : SearchPath()) {
        const QString found = MatchIn(folder, file);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// True when, in some search folder, the directory that would hold file exists; the file itself is
// not checked.
bool CharacterFolder::AnyFolderHolds(const QString& file) {
    for (const QString& folder : SearchPath())
        if (QFileInfo(folder + file).absoluteDir().exists())
            return true;
    return false;
}

QStringList CharacterFolder::List() {
    QStringList files;
    QSet<QString> names;
    for (const QString& folder : SearchPath()) {
        const QDir dir(folder);
        const QStringList entries = dir.entryList(
            {QStringLiteral("*.acs")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QString& entry : entries) {
            // Lower-cased keys let an earlier folder's file hide a later one that differs only in
            // case.
            const QString key = entry.toLower();
            if (names.contains(key))
                continue;
            names.insert(key);
            files.append(dir.absoluteFilePath(entry));
        }
    }
    return files;
}

} // namespace platform::agent
