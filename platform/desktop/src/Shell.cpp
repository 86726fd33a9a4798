/*
 * Opens a file or an address with the desktop's handler and returns Opened, FileNotFound or
 * NoAssociation. In recording mode the URL text is stored instead of being opened. Text that
 * starts with a scheme is parsed as a URL; anything else is a local path that must exist and is
 * turned into a file: URL.
 */
#include "platform/desktop/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace platform::desktop {

namespace {

struct State {
    bool recording = false;
    QStringList opened;
};

State& state() {
    static State s;
    return s;
}

bool looksLikeAddress(const QString& target) {
    // The pattern needs a letter and at least one more scheme character before the colon, so
    // "https:" and "mailto:" match.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // "C:" style drive letters are one letter long and so never match.
    return scheme.match(target).hasMatch();
}

} // namespace

int Shell::Open(const QString& target) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return FileNotFound;
    QUrl url;
    if (looksLikeAddress(trimmed)) {
        url = QUrl(trimmed, QUrl::TolerantMode);
        // A file: URL must still point at an existing file.
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return FileNotFound;
    } else {
        if (!QFileInfo::exists(trimmed))
            return FileNotFound;
        url = QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath());
    }
    if (!url.isValid())
        return NoAssociation;
    State& s = state();
    if (s.recording) {
        s.opened.append(url.toString());
        return Opened;
    }
    return QDesktopServices::openUrl(url) ? Opened : NoAssociation;
}

void Shell::setRecording(bool recording) {
    state().recording = recording;
}

QStringList Shell::opened() {
    return state().opened;
}

void Shell::clearOpened() {
    state().opened.clear();
}

} // namespace platform::desktop
