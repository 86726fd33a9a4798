/*
 * Keeps the mark-spoken-word preference in preferences.ini, placed in the settings file's folder,
 * defaulting to on.
 */
#include "core/Preferences.h"

#include "core/modMain.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Preferences {

namespace {

const QString MarkKey = QStringLiteral("Reading/MarkSpokenWord");

// Beside the settings file; none while the program has no settings path yet.
QString FilePath() {
    if (modMain::SettingsPath.isEmpty())
        return {};
    return QFileInfo(modMain::SettingsPath)
        .absoluteDir()
        .filePath(QStringLiteral("preferences.ini"));
}

} // namespace

bool MarkSpokenWord() {
    const QString path = FilePath();
    // A missing path or file reads as on without creating anything.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    return QSettings(path, QSettings::IniFormat).value(MarkKey, true).toBool();
}

void SetMarkSpokenWord(bool on) {
    const QString path = FilePath();
    // Nothing is written when the value already holds. Turning it on with no file, for example,
    // reads true and creates no file.
    if (path.isEmpty() || on == MarkSpokenWord())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings file(path, QSettings::IniFormat);
    file.setValue(MarkKey, on);
    file.sync();
}

} // namespace Preferences
