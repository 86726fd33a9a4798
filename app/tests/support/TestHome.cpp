#include "support/TestHome.h"

#include "core/LocalService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

QString ExecutableFolder() {
    // Runs before QCoreApplication exists, so applicationDirPath() is not available yet.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

struct Home {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/parlavox-test-home-XXXXXX")};

    Home() {
        if (!folder.isValid())
            qFatal("cannot make a temporary home folder: %s", qPrintable(folder.errorString()));
        const QString home = folder.path();
        const QString data = home + QStringLiteral("/.local/share");
        for (const QString& sub : {QStringLiteral("/.config"), QStringLiteral("/.local/share"),
                                   QStringLiteral("/.local/state"), QStringLiteral("/.cache")})
            QDir().mkpath(home + sub);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
        TestHome::InstallShippedCharacters(data);
        // The shipped services file points at this machine: a program test that runs the
        // start-up must not leave a real service running behind it.
        LocalService::SetProgramStartsAllowed(false);
    }
};

Home& TheHome() {
    static Home home;
    return home;
}

// Set up before main(): the test's QApplication already reads the new HOME.
[[maybe_unused]] const bool homeReady = (TheHome(), true);

} // namespace

namespace TestHome {

QString Path() {
    return TheHome().folder.path();
}

int InstallShippedCharacters(const QString& dataHome) {
    const QString target = dataHome + QStringLiteral("/speaking-agent/chars/");
    QDir().mkpath(target);
    const QDir shipped(ExecutableFolder() + QStringLiteral("/data/updates"));
    int copied = 0;
    for (const QString& name : shipped.entryList({QStringLiteral("*.acs")}, QDir::Files)) {
        if (name.compare(QLatin1String("turnoff.acs"), Qt::CaseInsensitive) == 0)
            continue;
        QFile::remove(target + name);
        if (QFile::copy(shipped.filePath(name), target + name))
            ++copied;
    }
    return copied;
}

} // namespace TestHome
