/*
 * Confines the definition store's file work to one folder. Folder picks the folder: a test
 * override or the writable data folder. FindEntry matches names against the folder's own listing
 * instead of opening them as paths. The writers either create a file exclusively or rename a
 * finished temporary into place. Reads skip entries that are links or otherwise not regular files.
 */
#include "pages/dictionary/DefinitionStore.h"

#include "core/WritableDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace DefinitionStore {

namespace {

QString& FolderOverride() {
    static QString folder;
    return folder;
}

// isFile follows links, so the link test is needed too, or a link to a file elsewhere would pass.
bool IsPlainFile(const QFileInfo& info) {
    return info.isFile() && !info.isSymLink();
}

} // namespace

QString Folder() {
    const QString& forced = FolderOverride();
    if (!forced.isEmpty())
        return forced.endsWith(QLatin1Char('/')) ? forced : forced + QLatin1Char('/');
    return WritableDataFolder::Folder(QStringLiteral("definitions"));
}

void SetFolder(const QString& folder) {
    FolderOverride() = folder;
}

QString FileStem(const QString& word) {
    QString stem = word;
    stem.remove(QLatin1Char('\\'));
    stem.remove(QLatin1Char('/'));
    stem.remove(QLatin1Char('.'));
    return stem;
}

QString FindEntry(const QString& name) {
    const QString folder = Folder();
    // A name holding a separator or a NUL can never be an entry of the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return {};
    QString match;
    const QFileInfo exact(folder + name);
    // The exact name is tried first. Only when that is not a plain file is the listing scanned,
    // and the first case-insensitive plain match in unsorted order is taken.
    if (exact.fileName() == name && IsPlainFile(exact)) {
        match = name;
    } else {
        const QStringList entries =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0 &&
                IsPlainFile(QFileInfo(folder + entry))) {
                match = entry;
                break;
            }
        }
    }
    return match.isEmpty() ? QString() : folder + match;
}

QString StoredDocument(const QString& word) {
    return FindEntry(word + QStringLiteral(".htm"));
}

int MarkerLines(const QString& path) {
    if (!IsPlainFile(QFileInfo(path)))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    const QByteArrayView marker(Marker);
    int lines = 0;
    qsizetype from = 0;
    // After a hit, the search resumes past the next CR, so two markers on one line count once. For
    // example, "M M\r\nM" counts 2, and a marker on a last line without CR ends the count.
    while ((from = text.indexOf(marker, from)) >= 0) {
        ++lines;
        // Further markers count only from the next line on.
        const qsizetype cr = text.indexOf('\r', from + marker.size());
        if (cr < 0)
            break;
        from = cr + 1;
    }
    return lines;
}

QStringList DocumentFiles() {
    const QString folder = Folder();
    QStringList files;
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : entries) {
        if (info.fileName().endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) &&
            IsPlainFile(info))
            files << info.absoluteFilePath();
    }
    return files;
}

bool WriteNewFile(const QString& path, const QByteArray& bytes) {
    // NewOnly refuses any existing name, so the name is cleared first. isSymLink catches a
    // dangling link, which exists() misses.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        file.remove();
        return false;
    }
    return true;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    // The hidden temporary sits in the target's own folder, so the rename stays on one file
    // system; for example "cat.htm" gives ".cat.htm.XXXXXX.part".
    QTemporaryFile part(target.path() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    if (!part.open())
        return false;
    if (part.write(bytes) != bytes.size() || !part.flush())
        return false;
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    part.close();
    // rename(2) replaces the name itself, so a link of that name is replaced, not followed.
    if (std::rename(QFile::encodeName(part.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return false;
    // Auto-removal is turned off only after the rename succeeds; on every earlier failure the
    // destructor deletes the temporary.
    part.setAutoRemove(false);
    return true;
}

} // namespace DefinitionStore
