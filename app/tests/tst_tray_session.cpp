// The tray icon in a real notification area, as a person uses it: the real program on an X
// display of its own, with a notification-area host (trayer) and the mouse driven by
// xdotool. A right click on the icon while the About window is open closes About and opens
// the menu; Exit from that menu ends the program with status 0 and a clean sanitizer report.
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "support/TestHome.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

} // namespace

class TraySessionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void rightClickClosesAboutAndExitEndsTheProgramCleanly();

private:
    // The program's visible windows.
    QStringList Windows() const;
    Geometry GeometryOf(const QString& window) const;
    // The window that became visible after `before` was taken, waited for.
    QString NewWindow(const QStringList& before) const;
    void ClickAt(int x, int y, int button) const;
    QString Output() const { return QString::fromUtf8(ReadFile(work_.filePath("output.txt"))); }

    QTemporaryDir work_;
    QString program_;
    QString home_;
    XDisplay display_;
    QProcess run_;
};

void TraySessionTest::initTestCase() {
    if (!XDisplay::ToolsFound({"Xvfb", "xdotool", "trayer"}))
        QSKIP("needs Xvfb, xdotool and trayer (bash scripts/deps.sh)");
    const QString source = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    // Nothing to translate here: the services file points at no service and starts none.
    program_ = XSession::CopyProgramAsInstalled(
        source, work_.filePath("prefix"),
        "TranslationHome=http://127.0.0.1:9/\nDictionaryHost=127.0.0.1:9\nStartService=no\n");
    QVERIFY(!program_.isEmpty());

    // A home with good settings (no repair, no restart) and the shipped characters.
    home_ = work_.filePath("home");
    QVERIFY(TestHome::InstallShippedCharacters(home_ + "/.local/share") > 0);
    const QString folder = home_ + "/.config/Quillmere/Parlavox";
    QVERIFY(QDir().mkpath(folder));
    const QString ownSettings = modMain::SettingsPath;
    modMain::SettingsPath = folder + "/settings.ini";
    modSettings::WriteDefaultSettings();
    modMain::SettingsPath = ownSettings;
    QVERIFY(QFile::exists(folder + "/settings.ini"));

    QVERIFY(display_.Start());
    // The notification area, in the bottom right corner, one icon wide.
    QVERIFY(display_.StartClient("trayer", {"--edge", "bottom", "--align", "right", "--widthtype",
                                            "pixel", "--width", "32", "--height", "32",
                                            "--SetDockType", "false", "--expand", "false"}));
    QTRY_VERIFY2_WITH_TIMEOUT(
        !display_.Xdotool({"search", "--onlyvisible", "--class", "trayer"}).isEmpty(),
        qPrintable("no notification area on display " + display_.Name()), 20000);
}

void TraySessionTest::cleanup() {
    if (run_.state() != QProcess::NotRunning) {
        run_.kill();
        run_.waitForFinished(10000);
    }
}

QStringList TraySessionTest::Windows() const {
    return display_
        .Xdotool({"search", "--onlyvisible", "--pid", QString::number(run_.processId())})
        .split(u'\n', Qt::SkipEmptyParts);
}

Geometry TraySessionTest::GeometryOf(const QString& window) const {
    Geometry g;
    for (const QString& line : display_.Xdotool({"getwindowgeometry", "--shell", window}).split(u'\n')) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith("X="))
            g.x = value.toInt();
        else if (line.startsWith("Y="))
            g.y = value.toInt();
        else if (line.startsWith("WIDTH="))
            g.width = value.toInt();
        else if (line.startsWith("HEIGHT="))
            g.height = value.toInt();
    }
    return g;
}

QString TraySessionTest::NewWindow(const QStringList& before) const {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        for (const QString& window : Windows())
            if (!before.contains(window))
                return window;
        QTest::qWait(100);
    }
    return {};
}

void TraySessionTest::ClickAt(int x, int y, int button) const {
    display_.Xdotool({"mousemove", "--sync", QString::number(x), QString::number(y)});
    display_.Xdotool({"click", QString::number(button)});
}

void TraySessionTest::rightClickClosesAboutAndExitEndsTheProgramCleanly() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(name);
    env.insert("DISPLAY", display_.Name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    // A sanitizer finding ends the program with an error status and its report.
    env.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    env.insert("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1");
    run_.setProcessEnvironment(env);
    run_.setStandardOutputFile(work_.filePath("output.txt"));
    run_.setStandardErrorFile(work_.filePath("output.txt"));
    run_.start(program_, {});
    QVERIFY(run_.waitForStarted());
    const QString main = display_.WaitForWindow("Parlavox", 120000);
    QVERIFY2(!main.isEmpty(), qPrintable(Output()));

    // The icon sits in the notification area, which is one icon wide.
    const QString tray = display_.Xdotool({"search", "--onlyvisible", "--class", "trayer"})
                             .section(u'\n', 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(GeometryOf(tray).width > 0, 10000);
    const Geometry area = GeometryOf(tray);
    const int iconX = area.x + area.width / 2;
    const int iconY = area.y + area.height / 2;

    // About, from the main window's Help menu.
    display_.Xdotool({"windowfocus", "--sync", main});
    display_.Xdotool({"key", "--window", main, "alt+h"});
    QTest::qWait(300);
    display_.Xdotool({"key", "a"});
    const QString about = display_.WaitForWindow("About Parlavox", 20000);
    QVERIFY2(!about.isEmpty(), qPrintable(Output()));

    // A right click on the icon closes About and opens the menu.
    QStringList before = Windows();
    before.removeAll(about);
    ClickAt(iconX, iconY, 3);
    QString menu = NewWindow(before);
    QVERIFY2(!menu.isEmpty(), "the tray menu opened");
    QTRY_VERIFY_WITH_TIMEOUT(!Windows().contains(about), 10000);

    // Exit is the menu's last item.
    const Geometry m = GeometryOf(menu);
    QVERIFY(m.height > 100);
    ClickAt(m.x + m.width / 2, m.y + m.height - 10, 1);
    QVERIFY2(run_.waitForFinished(60000), "the program ends");
    const QString output = Output();
    QCOMPARE(run_.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run_.exitCode() == 0, qPrintable(output));
    QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"),
             qPrintable(output));
}

QTEST_MAIN(TraySessionTest)
#include "tst_tray_session.moc"
