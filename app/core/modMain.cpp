#include "core/modMain.h"

#include "core/Err.h"
#include "core/LocalService.h"
#include "core/ProgramFolder.h"
#include "core/ServiceAddresses.h"
#include "core/clsFS.h"
#include "core/clsSplFolders.h"
#include "core/clsWinVerMin.h"
#include "forms/Form1.h"
#include "forms/frmSysTray.h"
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

QPointer<Form1>& mainForm() {
    static QPointer<Form1> form;
    return form;
}

} // namespace

Form1* MainForm() {
    return mainForm().data();
}

void SetMainForm(Form1* form) {
    mainForm() = form;
}

void Main() {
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
    frmSysTray::Create()->Show();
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
