/*
 * Checks for a newer release by downloading a small version file from the maker's site into a
 * scratch file, reading it lower-cased and mapping it through Evaluate to one of three answers,
 * each with its own message box. Check4Update first asks Connectivity whether the machine is
 * online, drops any cached copy, downloads, reads and deletes the scratch file, and then reports.
 * The product homepage opens after a failed download, after an unrecognised answer, or when the
 * user accepts the new-version prompt.
 */
#include "translation/clsUpdate.h"

#include "core/Err.h"
#include "core/modMain.h"
#include "translation/Connectivity.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <platform/browser/UrlDownload.h>
#include <platform/desktop/MessageBox.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Every message of the update check is a plain box, never the character's balloon.
int Box(QWidget* owner, const QString& prompt, int code, const QString& title) {
    return platform::desktop::MessageBox::Show(owner, prompt, code, title);
}

} // namespace

clsUpdate::clsUpdate(QString makerSite, QWidget* owner)
    : makerSite_(std::move(makerSite)), owner_(owner) {
    while (makerSite_.endsWith(QLatin1Char('/')))
        makerSite_.chop(1);
}

QString clsUpdate::VersionFileAddress() const {
    return makerSite_ + QStringLiteral("/parlavox/update/v1.9.txt");
}

QString clsUpdate::ProductHome() const {
    return makerSite_ + QStringLiteral("/parlavox");
}

clsUpdate::Answer clsUpdate::Evaluate(const QString& content) {
    const QString lower = content.toLower();
    // Only an exact "1" or "0" counts: " 1" or "1" followed by a line end is Failed, since the
    // content is not trimmed.
    if (lower == QLatin1String("1"))
        return Answer::NewVersion;
    if (lower == QLatin1String("0"))
        return Answer::NoUpdate;
    return Answer::Failed;
}

void clsUpdate::Check4Update() {
    const QString title = modMain::ProductName;
    if (!Connectivity::IsOnline()) {
        Box(owner_,
            QStringLiteral("You need to be connected to the internet to check for updates."), 64,
            QStringLiteral("No Internet Connection Found"));
        return;
    }
    const QString scratch = QDir(QDir::tempPath())
                                .filePath(QString::number(QRandomGenerator::global()->bounded(25)) +
                                          QStringLiteral("file.tmp"));
    // A cached copy would hide a new release: always ask the site again.
    platform::browser::RemoveFromCache(VersionFileAddress());
    // Any nonzero result is a failure; the homepage opens after the box so the user can still
    // reach the product.
    if (platform::browser::DownloadToFile(VersionFileAddress(), scratch) != 0) {
        Box(owner_,
            QStringLiteral("There was an error while checking for updates.") + CRLF +
                QStringLiteral("The program was unable to connect to the server, please try "
                               "again later."),
            48, title);
        modMain::ShellOpen(ProductHome(), owner_);
        return;
    }
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly))
        Err::Raise(53, QStringLiteral("File not found"), QStringLiteral("clsUpdate"));
    content_ = QString::fromUtf8(file.readAll()).toLower();
    file.close();
    file.remove();

    switch (Evaluate(content_)) {
    case Answer::NewVersion:
        // The homepage opens only when the box returns 6; any other result ends the check.
        if (Box(owner_,
                QStringLiteral("Congratulations! New version is now available. Would you like to "
                               "download it now?"),
                32 + 4, title) == 6)
            modMain::ShellOpen(ProductHome(), owner_);
        break;
    case Answer::Failed:
        Box(owner_,
            QStringLiteral("There was an error while checking for updates.") + CRLF + CRLF +
                QStringLiteral("The program will now open the product homepage, click OK to "
                               "continue."),
            48, title);
        modMain::ShellOpen(ProductHome(), owner_);
        break;
    case Answer::NoUpdate:
        Box(owner_, QStringLiteral("No updates available, You are using the latest version."), 64,
            modMain::ProductName);
        break;
    }
}
