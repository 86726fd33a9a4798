/*
 * Qt Test suite for mapping command lines to desktop tools and for the runner, shell, sound and
 * folder helpers. init runs before every test. It turns recording on and clears the records, so
 * nothing is really started and each test sees only its own calls. It also restores PATH, which
 * several tests replace to control what Find can see. Files and fake executables go under one
 * QTemporaryDir shared by every test.
 */
#include "platform/NumberedError.h"
#include "platform/desktop/DesktopTools.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "platform/desktop/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::desktop;
using Tool = DesktopTools::Tool;

namespace {

// Creates the parent folders first. QVERIFY inside this void helper returns from the helper only,
// not from the calling test.
void writeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A shell header plus owner execute permission lets the file pass ProgramRunner::Find's executable
// check.
void writeProgram(const QString& path) {
    writeFile(path, "#!/bin/sh\n");
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class DesktopSystemTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void classifyWindowsCommands_data();
    void classifyWindowsCommands();
    void firstInstalledStandInIsStarted();
    void missingToolFailsQuietly();
    void helpReferencesResolveToPages();
    void restartHelperStartsThisProgram();
    void programsInTheProgramFolderStartWithoutAShell();
    void shellOpensFilesAndAddresses();
    void soundOfAMissingFileIsIgnored();
    void appDataFollowsXdgConfigHome();

private:
    QTemporaryDir dir_;
    // PATH is captured once, when the test object is built, before any test changes it.
    QByteArray savedPath_ = qgetenv("PATH");
};

void DesktopSystemTest::init() {
    ProgramRunner::setRecording(true);
    ProgramRunner::clearStarted();
    Shell::setRecording(true);
    Shell::clearOpened();
    SoundPlayer::setRecording(true);
    SoundPlayer::clearPlayed();
    qputenv("PATH", savedPath_);
}

void DesktopSystemTest::classifyWindowsCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<Tool>("tool");
    // The rows expect classification by program name alone, whatever its case, any leading folders
    // with spaces or backslashes, or any trailing arguments.
    QTest::newRow("help") << "hh.exe /p/parlavox.chm" << Tool::HelpViewer;
    QTest::newRow("keyboard") << "osk.exe" << Tool::OnScreenKeyboard;
    QTest::newRow("access") << "rundll32.exe shell32.dll,Control_RunDLL access.cpl"
                            << Tool::AccessibilitySettings;
    QTest::newRow("firewall") << "rundll32.exe shell32.dll,Control_RunDLL firewall.cpl"
                              << Tool::FirewallSettings;
    QTest::newRow("internet") << "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,4"
                              << Tool::NetworkSettings;
    QTest::newRow("system info with spaces")
        << "/my apps/p\\Diagwell.exe" << Tool::SystemInformation;
    QTest::newRow("restart") << "C:\\p\\RUN.EXE" << Tool::RestartHelper;
    QTest::newRow("other") << "data\\updates\\Spchapi.exe /Q" << Tool::Other;
    QTest::newRow("empty") << "" << Tool::Other;
}

void DesktopSystemTest::classifyWindowsCommands() {
    QFETCH(QString, command);
    QFETCH(Tool, tool);
    QCOMPARE(DesktopTools::Classify(command), tool);
}

void DesktopSystemTest::firstInstalledStandInIsStarted() {
    const QString bin = dir_.path() + "/bin";
    writeProgram(bin + "/florence");
    writeProgram(bin + "/hardinfo");
    // PATH holds only the fake bin folder, so the two written programs are the only candidates.
    qputenv("PATH", bin.toLocal8Bit());
    QVERIFY(DesktopTools::StartWindowsCommand("osk.exe", dir_.path()));
    // A full path to Diagwell.exe is still classified by its name.
    QVERIFY(DesktopTools::StartWindowsCommand(dir_.path() + "/Diagwell.exe", dir_.path()));
    const auto started = ProgramRunner::started();
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.at(0).program, bin + "/florence");
    QCOMPARE(started.at(1).program, bin + "/hardinfo");
}

void DesktopSystemTest::missingToolFailsQuietly() {
    // With PATH pointing nowhere no tool can be found. The calls must return false and start
    // nothing.
    qputenv("PATH", QByteArray("/nonexistent"));
    QVERIFY(DesktopTools::Resolve(Tool::FirewallSettings).isEmpty());
    QVERIFY(!DesktopTools::StartWindowsCommand(
        "rundll32.exe shell32.dll,Control_RunDLL firewall.cpl", dir_.path()));
    // An Other command whose file is absent under the given folder also fails.
    QVERIFY(!DesktopTools::StartWindowsCommand("data\\updates\\Spchapi.exe /Q", dir_.path()));
    QVERIFY(ProgramRunner::started().isEmpty());
}

void DesktopSystemTest::helpReferencesResolveToPages() {
    const QString root = dir_.path() + "/prog";
    writeFile(root + "/data/help/index.htm");
    writeFile(root + "/data/help/files/Troub.htm");
    const QString chm = root + "/parlavox.chm";
    // A bare .chm path expects data/help/index.htm beside it. A ::/ suffix names a page under
    // data/help, matched regardless of case: troub.htm finds Troub.htm.
    QCOMPARE(DesktopTools::ResolveHelpPage(chm), root + "/data/help/index.htm");
    QCOMPARE(DesktopTools::ResolveHelpPage(chm + "::/files/troub.htm"),
             root + "/data/help/files/Troub.htm");
    QVERIFY(DesktopTools::ResolveHelpPage(chm + "::/files/none.htm").isEmpty());
    // A reference that climbs out of the help folder expects no page.
    QVERIFY(DesktopTools::ResolveHelpPage(chm + "::/../../etc/passwd").isEmpty());

    // The help command hands the resolved page to Shell, which records it instead of opening it.
    QVERIFY(DesktopTools::StartWindowsCommand("hh.exe " + chm + "::/files/troub.htm", root));
    QCOMPARE(Shell::opened().size(), 1);
    QVERIFY(Shell::opened().first().endsWith("/data/help/files/Troub.htm"));
}

void DesktopSystemTest::restartHelperStartsThisProgram() {
    // run.exe matches the restart helper even in lowercase. It starts this program itself, with no
    // arguments.
    QVERIFY(DesktopTools::StartWindowsCommand(dir_.path() + "/run.exe", dir_.path()));
    QCOMPARE(ProgramRunner::started().size(), 1);
    QCOMPARE(ProgramRunner::started().first().program, QCoreApplication::applicationFilePath());
    QVERIFY(ProgramRunner::started().first().arguments.isEmpty());
}

void DesktopSystemTest::programsInTheProgramFolderStartWithoutAShell() {
    const QString root = dir_.path() + "/prog2";
    writeProgram(root + "/data/updates/Tool");
    // The test expects the backslashed relative path to resolve under the root, matching Tool
    // regardless of case and without .exe.
    QVERIFY(DesktopTools::StartWindowsCommand("data\\updates\\tool.exe /Q; rm -rf x", root));
    const auto started = ProgramRunner::started();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().program, root + "/data/updates/Tool");
    // Arguments pass through as words; nothing interprets them.
    QCOMPARE(started.first().arguments, QStringList({"/Q;", "rm", "-rf", "x"}));
}

void DesktopSystemTest::shellOpensFilesAndAddresses() {
    writeFile(dir_.path() + "/page.htm");
    QCOMPARE(Shell::Open(dir_.path() + "/page.htm"), Shell::Opened);
    // In recording mode these calls return Opened without launching any handler.
    QCOMPARE(Shell::Open("https://example.org/a?b=c"), Shell::Opened);
    QCOMPARE(Shell::Open("mailto:?subject=Parlavox&body=Parlavox. x"), Shell::Opened);
    // Missing and empty targets are rejected before recording, so only three entries appear.
    QCOMPARE(Shell::Open(dir_.path() + "/missing.htm"), Shell::FileNotFound);
    QCOMPARE(Shell::Open(""), Shell::FileNotFound);
    const QStringList opened = Shell::opened();
    QCOMPARE(opened.size(), 3);
    QVERIFY(opened.at(0).startsWith("file://"));
    QCOMPARE(opened.at(1), QString("https://example.org/a?b=c"));
    QVERIFY(opened.at(2).startsWith("mailto:"));
}

void DesktopSystemTest::soundOfAMissingFileIsIgnored() {
    QVERIFY(!SoundPlayer::Play(dir_.path() + "/none.wav"));
    // The file only needs to exist and be readable; in recording mode it is never loaded.
    writeFile(dir_.path() + "/click.wav", "RIFF");
    QVERIFY(SoundPlayer::Play(dir_.path() + "/click.wav"));
    QCOMPARE(SoundPlayer::played(), QStringList{dir_.path() + "/click.wav"});
}

void DesktopSystemTest::appDataFollowsXdgConfigHome() {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    QCOMPARE(SpecialFolders::GetFolderPath(SpecialFolders::AppData), dir_.path() + "/");
    // A relative value is ignored, and the home-based default is expected.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    QCOMPARE(SpecialFolders::GetFolderPath(SpecialFolders::AppData),
             QDir::homePath() + "/.config/");
    // The saved value is restored before the throw check, so a failure there cannot leave the
    // change behind.
    qputenv("XDG_CONFIG_HOME", saved);
    // An unknown id reaches the default branch, leaves the path empty and raises NumberedError.
    QVERIFY_THROWS_EXCEPTION(platform::NumberedError, SpecialFolders::GetFolderPath(12345));
}

QTEST_MAIN(DesktopSystemTest)
#include "tst_DesktopSystem.moc"
