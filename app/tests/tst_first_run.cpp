// A new user's first start, end to end, with nothing played by the test: the real program
// in an empty home, its services file pointing at a free port of 127.0.0.1 where nothing
// answers. The program starts parlavox-service itself, shows the settings repair, restarts;
// the service outlives that restart, the restarted program finds it, and it translates.
//
// The program runs on an Xvfb display of its own (the repair message is answered with
// xdotool) from a copy laid out as installed: <prefix>/lib/parlavox/parlavox with data/
// beside it and <prefix>/bin/parlavox-service. The program folder it copies is the test's
// own (the build tree) unless PARLAVOX_PROGRAM_DIR names another, such as an installed
// copy's <prefix>/lib/parlavox.
#include "core/LocalService.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/browser/NetworkState.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/TextBox.h"
#include "support/DesktopScript.h"
#include "support/TestHome.h"
#include "support/XSession.h"
#include "pages/translator/TranslationExchange.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>

namespace {

struct Found {
    qint64 pid = 0;
    QList<QByteArray> cmdline;
    qint64 parent = 0;
};

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every process whose environment holds the marker, with its command line and parent.
QList<Found> ProcessesMarked(const QByteArray& marker) {
    QList<Found> found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : pids) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        const QByteArray environ = ReadFile(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.split('\0').contains(marker))
            continue;
        Found f;
        f.pid = pid;
        f.cmdline = ReadFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
        f.parent = stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        found.append(f);
    }
    return found;
}

bool Alive(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 &&
           !ReadFile(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z ");
}

// Ends a process that is not our child, and waits until it is gone.
void End(qint64 pid) {
    if (!Alive(pid))
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    for (int i = 0; i < 200 && Alive(pid); ++i)
        QTest::qWait(100);
    if (Alive(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        qFatal("no free port");
    return probe.serverPort();
}

// GET path on 127.0.0.1:port; empty when nothing answers.
QByteArray Get(quint16 port, const QByteArray& path) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(1000))
        return {};
    socket.write("GET " + path + " HTTP/1.0\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

} // namespace

class FirstRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void aNewUsersFirstStartRepairsRestartsAndTranslates();

private:
    QProcessEnvironment ProgramEnvironment() const;

    QTemporaryDir work_;
    QString sourceFolder_; // the program folder that is copied
    QString program_;      // the copy that runs
    QString home_;
    quint16 port_ = 0;
    QByteArray marker_;
    XDisplay display_;
};

QProcessEnvironment FirstRunTest::ProgramEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_);
    env.insert("XDG_CONFIG_HOME", home_ + "/.config");
    env.insert("XDG_DATA_HOME", home_ + "/.local/share");
    env.insert("XDG_STATE_HOME", home_ + "/.local/state");
    env.insert("XDG_CACHE_HOME", home_ + "/.cache");
    // An installed copy's characters are in its share folder.
    env.insert("XDG_DATA_DIRS",
               QDir::cleanPath(sourceFolder_ + "/../../share") + ":/usr/local/share:/usr/share");
    env.insert("DISPLAY", display_.Name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Leaks at the end of the program's own run are other tests' business.
    env.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    const int eq = marker_.indexOf('=');
    env.insert(QString::fromLatin1(marker_.left(eq)), QString::fromLatin1(marker_.mid(eq + 1)));
    return env;
}

void FirstRunTest::initTestCase() {
    if (!XDisplay::ToolsFound({"Xvfb", "xdotool"}))
        QSKIP("needs Xvfb and xdotool (bash scripts/deps.sh)");
    sourceFolder_ = qEnvironmentVariable("PARLAVOX_PROGRAM_DIR");
    if (sourceFolder_.isEmpty())
        sourceFolder_ = QCoreApplication::applicationDirPath();
    sourceFolder_ = QFileInfo(sourceFolder_).canonicalFilePath();
    QVERIFY2(QFileInfo(sourceFolder_ + "/parlavox").isExecutable(), qPrintable(sourceFolder_));
    const QString service = LocalService::FindServiceProgram(sourceFolder_);
    QVERIFY2(!service.isEmpty(), "parlavox-service is found for the program");
    {
        QProcess help;
        help.start(service, {"--help"});
        QVERIFY(help.waitForFinished(60000));
        const QByteArray text = help.readAllStandardOutput() + help.readAllStandardError();
        if (!text.contains("--idle-exit"))
            QSKIP("this parlavox-service has no --idle-exit yet");
    }

    // The installed layout, in a temporary prefix, with a services file of the test's.
    const QString prefix = work_.filePath("prefix");
    port_ = FreePort();
    const QByteArray site = "http://127.0.0.1:" + QByteArray::number(port_);
    program_ = XSession::CopyProgramAsInstalled(
        sourceFolder_, prefix,
        "TranslationHome=" + site + "/\nDictionaryHost=127.0.0.1:" + QByteArray::number(port_) +
            "\nMakerSite=" + site + "\nStartService=yes\n");
    QVERIFY(!program_.isEmpty());
    QVERIFY(QFile::link(service, prefix + "/bin/parlavox-service"));

    // An empty home; from the build tree, the characters the run command installs.
    home_ = work_.filePath("home");
    QVERIFY(QDir().mkpath(home_));
    if (qEnvironmentVariableIsEmpty("PARLAVOX_PROGRAM_DIR"))
        QVERIFY(TestHome::InstallShippedCharacters(home_ + "/.local/share") > 0);
    marker_ = "PARLAVOX_FIRST_RUN_TEST=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);

    QVERIFY(display_.Start());
}

void FirstRunTest::cleanupTestCase() {
    if (!marker_.isEmpty()) {
        // The restarted program, then the service it found: neither is a child of ours.
        for (const Found& p : ProcessesMarked(marker_))
            if (!p.cmdline.contains("--listen"))
                End(p.pid);
        for (const Found& p : ProcessesMarked(marker_))
            End(p.pid);
    }
}

void FirstRunTest::aNewUsersFirstStartRepairsRestartsAndTranslates() {
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment());
    // Output to a file, which the restarted program inherits: a pipe of ours would be
    // gone under it.
    const QString output = work_.filePath("program-output.txt");
    first.setStandardOutputFile(output, QIODevice::Append);
    first.setStandardErrorFile(output, QIODevice::Append);
    first.start(program_, {});
    QVERIFY(first.waitForStarted());

    // The first start: the settings file is missing. The program has started the service
    // by now, in the background.
    const QString repair = display_.WaitForWindow("Parlavox: Settings File Error", 120000);
    QVERIFY2(!repair.isEmpty(), ReadFile(output).constData());
    const QString settings = home_ + "/.config/Quillmere/Parlavox/settings.ini";
    QVERIFY(!QFile::exists(settings));
    // OK is the default button. There is no window manager: the focus is set by hand.
    for (int attempt = 0; attempt < 3 && first.state() != QProcess::NotRunning; ++attempt) {
        display_.Xdotool({"windowfocus", "--sync", repair});
        display_.Xdotool({"key", "--window", repair, "Return"});
        first.waitForFinished(20000);
    }
    QVERIFY(first.waitForFinished(60000) || first.state() == QProcess::NotRunning);
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(QFile::exists(settings));

    // The restart: the same program file again, not a child of ours.
    qint64 restarted = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const Found& p : ProcessesMarked(marker_))
                if (!p.cmdline.contains("--listen") && p.pid != first.processId())
                    restarted = p.pid;
            return restarted != 0;
        }(),
        30000);
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(restarted)).canonicalFilePath(),
             QFileInfo(program_).canonicalFilePath());
    QVERIFY2(!display_.WaitForWindow("Parlavox", 120000).isEmpty(), ReadFile(output).constData());
    QVERIFY(Alive(restarted));

    // One service, on the port, answering as ours; started once, detached.
    QTRY_VERIFY_WITH_TIMEOUT(LocalService::IsReadyAnswer(Get(port_, "/ready")), 180000);
    QList<Found> services;
    for (const Found& p : ProcessesMarked(marker_))
        if (p.cmdline.contains("--listen"))
            services.append(p);
    QCOMPARE(services.size(), 1);
    const QByteArray address = "127.0.0.1:" + QByteArray::number(port_);
    QVERIFY(services[0].cmdline.contains(address));
    QVERIFY(services[0].cmdline.contains("--idle-exit"));
    QVERIFY(services[0].parent != first.processId() && services[0].parent != restarted);
    const QByteArray log =
        ReadFile(home_ + "/.local/state/Quillmere/Parlavox/parlavox-service.log");
    QCOMPARE(log.count(" starts "), 1);
    QVERIFY(Alive(restarted));

    // The translation, through the service the program started.
    DesktopScript script;
    modSettings::SetEndProgram([] {});
    platform::browser::SetOnlineOverride(true);
    {
        Form1 form;
        form.Form_Load();
        form.Form_Activate();
        form.Translator->Exchange().SetHomePage("http://" + address + "/");
        form.Translator->Combo1->setCurrentIndex(form.Translator->Combo1->findText("English to French"));
        form.Translator->Combo1_Click();
        form.Translator->Text1->SetText("The house is big.");
        form.Translator->Corvel1_Click(0);
        QTRY_COMPARE_WITH_TIMEOUT(form.StatusBar1->Panel(1)->Text(),
                                  QStringLiteral("Translation Completed..."), 120000);
        QVERIFY2(form.Translator->Text2->Text().contains("maison"), qPrintable(form.Translator->Text2->Text()));
    }
    platform::browser::SetOnlineOverride(std::nullopt);
    QVERIFY2(!ReadFile(output).contains("not as parlavox-service"), ReadFile(output).constData());
}

QTEST_MAIN(FirstRunTest)
#include "tst_first_run.moc"
