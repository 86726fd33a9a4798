/*
 * Maps a folder id to a directory path ending in a slash. It raises NumberedError when the id is
 * unknown or no path is found. App data follows XDG_CONFIG_HOME when that is absolute, and
 * otherwise uses the home folder plus /.config.
 */
#include "platform/desktop/SpecialFolders.h"

#include "platform/NumberedError.h"

#include <QDir>
#include <QStandardPaths>

namespace platform::desktop {

namespace {

QString configHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values are invalid by the XDG rules and ignored.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    const QString home = QDir::homePath();
    // With no usable home folder the result is empty, so GetFolderPath raises instead of returning
    // "/.config".
    if (home.isEmpty() || home == QLatin1String("/"))
        return {};
    return home + QStringLiteral("/.config");
}

} // namespace

QString SpecialFolders::GetFolderPath(int folder) {
    QString path;
    switch (folder) {
    case AppData:
        path = configHome();
        break;
    case Personal:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case Desktop:
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case Temp:
        path = QDir::tempPath();
        break;
    default:
        break;
    }
    if (path.isEmpty())
        throw platform::NumberedError(5, "Cannot get path", "SpecialFolders");
    // Example: /tmp becomes /tmp/, so callers can append a file name directly.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace platform::desktop
