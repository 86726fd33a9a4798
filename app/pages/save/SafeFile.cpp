/*
 * Saves bytes through QSaveFile, which writes beside the target and replaces it only on commit,
 * and turns each failure into a numbered error. Write checks the open, the write and the commit in
 * turn. It captures errno right after each failing call and hands it to Fail. IsFileError
 * recognises the four numbers Fail can raise.
 */
#include "pages/save/SafeFile.h"

#include "platform/NumberedError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace SafeFile {

namespace {

[[noreturn]] void Fail(const QString& path, const QString& reason, int error) {
    // Unknown errno values, 0 included, fall back to 75; for example, ENOSPC gives 61 with "Disk
    // full: '<path>' (reason)".
    long number = 75;
    const char* what = "Path/File access error";
    if (error == EACCES || error == EPERM || error == EROFS) {
        number = 70;
        what = "Permission denied";
    } else if (error == ENOENT || error == ENOTDIR) {
        number = 76;
        what = "Path not found";
    } else if (error == ENOSPC || error == EDQUOT) {
        number = 61;
        what = "Disk full";
    }
    const QString description = QString::fromLatin1(what) + QStringLiteral(": '") +
                                QDir::toNativeSeparators(path) + QStringLiteral("' (") + reason +
                                QLatin1Char(')');
    throw platform::NumberedError(number, description.toStdString(), "SafeFile");
}

} // namespace

void Write(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        // A missing folder counts as ENOENT, so 76, whatever errno said.
        Fail(path, file.errorString(), QFileInfo(path).dir().exists() ? error : ENOENT);
    }
    if (file.write(content) != content.size()) {
        const int error = errno;
        // Cancelling discards the partial copy, leaving the target as it was.
        file.cancelWriting();
        Fail(path, file.errorString(), error);
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        Fail(path, file.errorString(), error);
    }
}

bool IsFileError(long number) {
    return number == 70 || number == 75 || number == 76 || number == 61;
}

} // namespace SafeFile
