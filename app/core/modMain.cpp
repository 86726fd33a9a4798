#include "core/modMain.h"

#include "core/Err.h"
#include "core/LocalService.h"
#include "core/ProgramFolder.h"
#include "core/ServiceAddresses.h"
#include "core/clsFS.h"
#include "core/clsSplFolders.h"
#include "core/clsWinVerMin.h"
#include "platform/desktop/DesktopTools.h"
#include "platform/desktop/Shell.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>

namespace modMain {

bool IsXPPlus = false;
QString SettingsPath;

namespace {

struct MainWindowRecord {
    QPointer<QWidget> window;
    std::function<void(const QString&, bool)> showStatus;
};

MainWindowRecord& mainWindow() {
    static MainWindowRecord record;
    return record;
}

} // namespace

QWidget* MainWindow() {
    return mainWindow().window.data();
}

void SetMainWindow(QWidget* window, std::function<void(const QString&, bool)> showStatus) {
    mainWindow() = {window, std::move(showStatus)};
}

void ShowMainStatus(const QString& text, bool busy) {
    const MainWindowRecord& record = mainWindow();
    if (record.window && record.showStatus)
        record.showStatus(text, busy);
}

void Main(const std::function<void()>& showWindows) {
    // Step 1, the common controls, is Qt's own set-up: nothing to do here.
    IsXPPlus = clsWinVerMin().IsWinXPPlus();
    const QString appData = clsSplFolders().GetFolderPath(clsSplFolders::CSIDL_APPDATA);
    clsFS fs;
    fs.CreateDir(appData + QStringLiteral("Quillmere/"));
    fs.CreateDir(appData + QStringLiteral("Quillmere/Parlavox/"));
    SettingsPath = appData + QStringLiteral("Quillmere/Parlavox/settings.ini");
    // Our service on this machine is started now when nothing answers there, in the
    // background, so it listens by the time the first translation goes out.
    LocalService::Instance().Start(ServiceAddresses());
    showWindows();
}

void OpenHelp() {
    StartProgram(QStringLiteral("hh.exe ") + ProgramFolder::Path() +
                 QStringLiteral("/parlavox.chm"));
}

void OpenTroubleshooting() {
    OpenHelpTopic(QStringLiteral("files/troub.htm"));
}

void OpenHelpTopic(const QString& topic) {
    StartProgram(QStringLiteral("hh.exe ") + ProgramFolder::Path() +
                 QStringLiteral("/parlavox.chm::/") + topic);
}

int ShellOpen(const QString& target, QWidget*, const QString&, const QString&, int) {
    // Parameters, folder and show code mean nothing to the desktop's "open" on Linux.
    return platform::desktop::Shell::Open(target);
}

bool StartProgram(const QString& windowsCommandLine) {
    return platform::desktop::DesktopTools::StartWindowsCommand(windowsCommandLine,
                                                                ProgramFolder::Path());
}

void SetCueBanner(QLineEdit* box, const QString& hint) {
    box->setPlaceholderText(hint);
}

void FillFontList(QComboBox* list) {
    list->clear();
    list->addItems(QFontDatabase::families());
}

} // namespace modMain
