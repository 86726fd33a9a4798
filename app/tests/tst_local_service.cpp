// The program's own start of parlavox-service: when it starts one, with what, where its
// output goes, what it leaves alone, and a translation that waits for the service it
// started. The service is played by a stand-in script (which records how it was started)
// and a small server the test opens on the port when it wants the service to listen.
#include "core/LocalService.h"
#include "core/ServiceAddresses.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/browser/NetworkState.h"
#include "platform/browser/WebBrowser.h"
#include "platform/desktop/MessageBox.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/TextBox.h"
#include "support/DesktopScript.h"
#include "pages/translator/TranslationExchange.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <corvel/Corvel.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray ReadyBody = "parlavox-service ready\n";

// A port of 127.0.0.1 where nothing listens (taken and given back).
quint16 FreePort() {
    // Listening without a port lets the system choose one. The probe closes when it goes out of
    // scope at the return, so the port is free again, though nothing holds it for the caller.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        qFatal("no free port");
    // The port is read while the probe still listens; after the return it is released.
    return probe.serverPort();
}

// A server on a given port: /ready answers as given, every other path with a small form;
// the paths asked for are recorded.
class PortServer : public QObject {
public:
    // readyStatus and readyBody are captured by value into both lambdas, so every connection on
    // this server gets the same /ready answer.
    PortServer(quint16 port, int readyStatus, QByteArray readyBody) {
        connect(&server_, &QTcpServer::newConnection, this, [this, readyStatus, readyBody] {
            // One newConnection signal may cover several waiting sockets, so all of them are taken
            // here.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket,
                        [this, socket, readyStatus, readyBody] {
                            // The whole request is assumed to arrive in one readyRead. The path is
                            // the second space-separated token of the request line: "GET /ready
                            // HTTP/1.1" gives "/ready", and a request without a space gives an
                            // empty path.
                            const QByteArray request = socket->readAll();
                            const QByteArray path = request.split(' ').value(1);
                            // Every request is recorded in arrival order; tests count the "/ready"
                            // entries and check which path came first.
                            paths.append(path);
                            const bool ready = path == "/ready";
                            const QByteArray body =
                                ready ? readyBody
                                      : "<form name=frmTrText><select name=lp><option "
                                        "value=en_fr>x</select><textarea "
                                        "name=trtext></textarea></form>";
                            // Any path other than /ready always gets status 200 with the form.
                            const int status = ready ? readyStatus : 200;
                            // The Content-Length matches the body and the connection is closed
                            // after one answer, so the client reads exactly this reply.
                            socket->write("HTTP/1.1 " + QByteArray::number(status) +
                                          " X\r\nContent-Type: text/html\r\nContent-Length: " +
                                          QByteArray::number(body.size()) +
                                          "\r\nConnection: close\r\n\r\n" + body);
                            socket->disconnectFromHost();
                        });
                // The socket is its own context, so it is deleted once the client side has
                // disconnected.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // A port already taken here stops the whole test run rather than failing one case.
        if (!server_.listen(QHostAddress::LocalHost, port))
            qFatal("cannot listen on %d", port);
    }
    // Public so tests can read which paths the program asked for.
    QList<QByteArray> paths;

private:
    QTcpServer server_;
};

// What the process writes to standard error meanwhile.
class StderrCapture {
public:
    // stderr is flushed first so earlier buffered text does not land in the file. fd 2 is saved
    // with dup, then the file is put in its place with dup2, and the extra descriptor is closed.
    // Everything written to standard error from now until Restore goes into the file.
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(qPrintable(file_.filePath("stderr")), O_WRONLY | O_CREAT, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // If Text was never called, the real standard error is still put back here.
    ~StderrCapture() { Restore(); }
    // Reading ends the capture: later output goes to the real standard error again. A second call
    // reads the same file.
    QString Text() {
        Restore();
        QFile f(file_.filePath("stderr"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void Restore() {
        // saved_ is -1 once restored, so Restore may run more than once without touching fd 2
        // again.
        if (saved_ < 0)
            return;
        // Flushing before fd 2 is switched back makes text still buffered in stderr reach the
        // file.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    // The file lives in its own temporary folder, which is removed only after the destructor has
    // already restored fd 2.
    QTemporaryDir file_;
    // Holds the saved copy of fd 2 while capturing, -1 otherwise.
    int saved_ = -1;
};

} // namespace

// Each slot gets a fresh temporary folder from init, which holds the services file, the program
// folder and the started.txt record.
class LocalServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void thisMachineAndOurReadyPage();
    void findsTheServiceBesideThenInTheInstalledBinThenOnPath();
    void startsItDetachedWhenNothingAnswers();
    void waitingIsBounded();
    void aServiceStartedMomentsAgoIsWaitedForNotStartedTwice();
    void leavesThePortAlone_data();
    void leavesThePortAlone();
    void aMissingServiceIsALineAndNoStart();
    void keepsItsServiceAliveAndStartsItAgainWhenGone();
    void theProgramsOwnInstanceStartsNothingInTests();
    void aTranslationWaitsForTheServiceTheProgramStarted();
    void stopEndsTheWait();

private:
    // A services file for this test naming home as the translation service.
    ServiceAddresses Addresses(const QString& home, const QByteArray& more = {});
    // A program folder holding the stand-in service.
    QString ProgramFolderWithStandIn();
    // The arguments the script was started with, one per line, or an empty string if it never ran.
    QString StartedWith() const;
    void StartTranslation(Form1& form);

    // Replaced before every test slot, which removes the previous slot's folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void LocalServiceTest::init() {
    // Assigning a new folder deletes the previous one with everything the earlier slot wrote.
    dir_ = std::make_unique<QTemporaryDir>();
}

// Writes the TranslationHome line, then `more` verbatim, so `more` must end with its own newline,
// as the data rows do. Truncate replaces what an earlier call in the same slot wrote.
ServiceAddresses LocalServiceTest::Addresses(const QString& home, const QByteArray& more) {
    const QString path = dir_->filePath("services.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("TranslationHome=" + home.toUtf8() + "\n" + more);
    file.close();
    return ServiceAddresses(path);
}

// The script writes its arguments to started.txt beside itself, prints one line to standard output
// and one to standard error, then exits. It never listens; PortServer plays the listening service
// when a test wants one.
QString LocalServiceTest::ProgramFolderWithStandIn() {
    const QString folder = dir_->filePath("program");
    QDir().mkpath(folder);
    QFile script(folder + "/parlavox-service");
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write the stand-in");
    script.write("#!/bin/sh\n"
                 "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/started.txt\"\n"
                 "echo \"stand-in out\"\n"
                 "echo \"stand-in err\" >&2\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// The same path the script computes from dirname "$0".
QString LocalServiceTest::StartedWith() const {
    QFile file(dir_->filePath("program/started.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void LocalServiceTest::thisMachineAndOurReadyPage() {
    for (const char* host : {"127.0.0.1", "localhost", "LocalHost", "::1", "[::1]"})
        QVERIFY2(LocalService::IsThisMachine(QString::fromLatin1(host)), host);
    for (const char* host : {"127.0.0.2", "example.org", "", "0.0.0.0", "::2"})
        QVERIFY2(!LocalService::IsThisMachine(QString::fromLatin1(host)), host);

    // 23 is the byte length of ReadyBody.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 23\r\n\r\n";
    QVERIFY(LocalService::IsReadyAnswer(head + ReadyBody));
    // HTTP/1.0 and a reply with no headers are accepted too; what matters is status 200 and the
    // exact body.
    QVERIFY(LocalService::IsReadyAnswer("HTTP/1.0 200 OK\r\n\r\n" + ReadyBody));
    QVERIFY(!LocalService::IsReadyAnswer("HTTP/1.1 404 Not Found\r\n\r\n" + ReadyBody));
    QVERIFY(!LocalService::IsReadyAnswer(head + "parlavox-service ready"));
    QVERIFY(!LocalService::IsReadyAnswer(head + ReadyBody + "more"));
    QVERIFY(!LocalService::IsReadyAnswer(head + "<html>ready</html>"));
    // A body with no status line, or an empty reply, is refused.
    QVERIFY(!LocalService::IsReadyAnswer(ReadyBody));
    QVERIFY(!LocalService::IsReadyAnswer({}));
}

// Candidates are placed from lowest priority to highest. Each time, the newly placed one must win:
// PATH, then <prefix>/bin two levels above the program folder, then the program folder itself.
void LocalServiceTest::findsTheServiceBesideThenInTheInstalledBinThenOnPath() {
    // <prefix>/lib/parlavox/parlavox and <prefix>/bin/parlavox-service, as installed.
    const QString prefix = dir_->filePath("prefix");
    const QString program = prefix + "/lib/parlavox";
    const QString onPath = dir_->filePath("path");
    for (const QString& folder : {program, prefix + "/bin", onPath})
        QVERIFY(QDir().mkpath(folder));
    // QVERIFY inside the lambda returns only from the lambda; a failure is recorded but the test
    // goes on.
    const auto place = [](const QString& file, bool executable = true) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                         (executable ? QFile::ExeOwner : QFile::Permissions()));
    };
    // PATH holds only onPath, so no installed copy elsewhere can be found. The guard restores it
    // on every exit, including a failed QCOMPARE.
    const QByteArray savedPath = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });
    qputenv("PATH", onPath.toUtf8());

    // Nothing placed yet: an empty result.
    QCOMPARE(LocalService::FindServiceProgram(program), QString());
    place(onPath + "/parlavox-service");
    QCOMPARE(LocalService::FindServiceProgram(program), onPath + "/parlavox-service");
    place(prefix + "/bin/parlavox-service");
    QCOMPARE(LocalService::FindServiceProgram(program), prefix + "/bin/parlavox-service");
    // A file that cannot be run beside the program is passed over.
    place(program + "/parlavox-service", false);
    QCOMPARE(LocalService::FindServiceProgram(program), prefix + "/bin/parlavox-service");
    place(program + "/parlavox-service");
    QCOMPARE(LocalService::FindServiceProgram(program), program + "/parlavox-service");
}

// XDG_STATE_HOME must be set to a folder under the temporary path. The folder is removed so the
// log starts empty and its contents come only from this start.
void LocalServiceTest::startsItDetachedWhenNothingAnswers() {
    const QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    QVERIFY(stateHome.startsWith(QDir::tempPath()));
    QDir(stateHome).removeRecursively();
    QCOMPARE(LocalService::LogPath(), stateHome + "/Quillmere/Parlavox/parlavox-service.log");

    // Nothing listens on this port, so the check finds no service and the program is started.
    const quint16 port = FreePort();
    LocalService service(ProgramFolderWithStandIn());
    int ran = 0;
    // Capture begins before Start so the "started ..." line is caught.
    StderrCapture err;
    service.Start(Addresses(QStringLiteral("http://localhost:%1/").arg(port)));
    // Start returns at once in Checking; the rest happens in the event loop that QTRY_COMPARE
    // spins.
    QCOMPARE(service.CurrentState(), LocalService::State::Checking);
    service.WhenSettled(this, 60000, [&] { ++ran; });
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Starting);
    QVERIFY(service.StartedPid() > 0);
    QTRY_COMPARE(StartedWith(),
                 QStringLiteral("--listen\n127.0.0.1:%1\n--idle-exit\n15\n").arg(port));
    // Its output, both streams, is appended to the log in the state folder.
    const auto log = [] {
        QFile file(LocalService::LogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY(log().contains("stand-in err") && log().contains("stand-in out"));
    QVERIFY(log().contains("starts " + dir_->filePath("program/parlavox-service").toUtf8()));
    QCOMPARE(ran, 0);

    // Until it listens the request waits; then it is ready.
    PortServer listening(port, 200, ReadyBody);
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Ready);
    QCOMPARE(ran, 1);
    // Reading the capture also ends it before the remaining checks.
    QVERIFY(err.Text().contains(QStringLiteral("started %1/parlavox-service --listen 127.0.0.1:%2")
                                    .arg(dir_->filePath("program"))
                                    .arg(port)));
    // Settled is past: a later wait runs at once.
    service.WhenSettled(this, 60000, [&] { ++ran; });
    QCOMPARE(ran, 2);
}

// Nothing ever listens. The 300 ms bound runs the callback anyway, and the state stays Starting.
void LocalServiceTest::waitingIsBounded() {
    LocalService service(ProgramFolderWithStandIn());
    service.Start(Addresses(QStringLiteral("http://127.0.0.1:%1/").arg(FreePort())));
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Starting);
    bool ran = false;
    // A context on the stack outlives the wait, so the callback is allowed to run.
    QObject context;
    service.WhenSettled(&context, 300, [&] { ran = true; });
    QTRY_VERIFY(ran);
    QCOMPARE(service.CurrentState(), LocalService::State::Starting);
    // A context that is gone takes its wait with it.
    auto gone = std::make_unique<QObject>();
    bool ranAfter = false;
    service.WhenSettled(gone.get(), 100, [&] { ranAfter = true; });
    gone.reset();
    // 300 ms is past the 100 ms bound; the wait must have gone with its context.
    QTest::qWait(300);
    QVERIFY(!ranAfter);
}

// A 100 ms keep-alive interval lets several checks happen within the QTRY timeout.
void LocalServiceTest::keepsItsServiceAliveAndStartsItAgainWhenGone() {
    const quint16 port = FreePort();
    LocalService service(ProgramFolderWithStandIn());
    service.SetKeepAliveInterval(100);
    {
        PortServer listening(port, 200, ReadyBody);
        service.Start(Addresses(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QTRY_COMPARE(service.CurrentState(), LocalService::State::Ready);
        // While the program is open the service is asked now and then, so it does not end
        // itself as idle under it.
        QTRY_VERIFY(listening.paths.count("/ready") >= 3);
        QCOMPARE(StartedWith(), QString());
    }
    // It has gone (ended, killed): the next question finds the port refused and starts it.
    StderrCapture err;
    QTRY_COMPARE(StartedWith(),
                 QStringLiteral("--listen\n127.0.0.1:%1\n--idle-exit\n15\n").arg(port));
    // The new process does not listen, so the state is back to Starting.
    QCOMPARE(service.CurrentState(), LocalService::State::Starting);
}

void LocalServiceTest::aServiceStartedMomentsAgoIsWaitedForNotStartedTwice() {
    // A program before its restart started the service, which does not listen yet: its pid
    // file names a live parlavox-service on the address.
    const quint16 port = FreePort();
    // exec -a gives the process the service's name as argv[0]. "x" becomes the inner script's $0,
    // and --listen with the address follow as arguments. The trailing true keeps the inner bash
    // running as the process, instead of replacing it with sleep, so the pid keeps that command
    // line.
    QProcess earlier;
    earlier.start("bash", {"-c", QStringLiteral("exec -a '%1/parlavox-service' bash -c 'sleep 60; "
                                                "true' x --listen 127.0.0.1:%2")
                                     .arg(dir_->path())
                                     .arg(port)});
    QVERIFY(earlier.waitForStarted());
    // The sleeping process is killed on every exit of the slot.
    const auto end = qScopeGuard([&] {
        earlier.kill();
        earlier.waitForFinished();
    });
    const auto cmdline = [&] {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(earlier.processId()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Past the exec: the name is the service's.
    QTRY_VERIFY(cmdline().startsWith(dir_->filePath("parlavox-service").toUtf8()));
    // The pid file's folder may be missing, since an earlier slot removed the state folder.
    QDir().mkpath(QFileInfo(LocalService::PidPath()).path());
    QFile pid(LocalService::PidPath());
    QVERIFY(pid.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pid.write(QByteArray::number(earlier.processId()) + "\n");
    pid.close();

    LocalService service(ProgramFolderWithStandIn());
    service.Start(Addresses(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Starting);
    // Time for a wrong second start to show in started.txt or in StartedPid.
    QTest::qWait(300);
    QCOMPARE(StartedWith(), QString());
    QCOMPARE(service.StartedPid(), 0);
    // Only once something answers /ready on the port does the waiting service become Ready.
    PortServer listening(port, 200, ReadyBody);
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Ready);

    // Another address, or a process that is gone, does not count.
    LocalService other(ProgramFolderWithStandIn());
    other.Start(Addresses(QStringLiteral("http://127.0.0.1:%1/").arg(FreePort())));
    QTRY_VERIFY(!StartedWith().isEmpty());
}

// Each row gives the services file, what a server on the port answers (or 0 for no server), the
// expected state, and text expected on standard error. An empty text means standard error must
// stay empty.
void LocalServiceTest::leavesThePortAlone_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QByteArray>("more");
    QTest::addColumn<int>("readyStatus"); // 0: nothing listens
    QTest::addColumn<QByteArray>("readyBody");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("said");
    const int idle = int(LocalService::State::Idle);
    const int ready = int(LocalService::State::Ready);
    const int failed = int(LocalService::State::Failed);
    QTest::newRow("ours already answers")
        << "http://127.0.0.1:%1/" << QByteArray() << 200 << ReadyBody << ready << QString();
    // Another program's 404 makes the state Failed. The message quotes its status line; "X" is the
    // reason phrase PortServer always sends.
    QTest::newRow("another program: not found")
        << "http://127.0.0.1:%1/" << QByteArray() << 404 << QByteArray("no such page") << failed
        << "answers, but not as parlavox-service (GET /ready: \"HTTP/1.1 404 X\")";
    // Status 200 with any body other than ReadyBody is still not the service.
    QTest::newRow("another program: a page of its own")
        << "http://127.0.0.1:%1/" << QByteArray() << 200 << QByteArray("ready") << failed
        << "answers, but not as parlavox-service";
    // StartService is read regardless of case and surrounding spaces. With it off, the state is
    // Idle and nothing is started.
    QTest::newRow("StartService=no") << "http://127.0.0.1:%1/" << QByteArray("StartService=no\n")
                                     << 0 << QByteArray() << idle << QString();
    QTest::newRow("StartService=No, spaced")
        << "http://127.0.0.1:%1/" << QByteArray("StartService = No \n") << 0 << QByteArray() << idle
        << QString();
    // An address that is not this machine leaves the state Idle, with no start and no message.
    QTest::newRow("another machine")
        << "http://192.0.2.1:%1/" << QByteArray() << 0 << QByteArray() << idle << QString();
}

void LocalServiceTest::leavesThePortAlone() {
    QFETCH(QString, home);
    QFETCH(QByteArray, more);
    QFETCH(int, readyStatus);
    QFETCH(QByteArray, readyBody);
    QFETCH(int, state);
    QFETCH(QString, said);
    const quint16 port = FreePort();
    std::unique_ptr<PortServer> other;
    if (readyStatus != 0)
        other = std::make_unique<PortServer>(port, readyStatus, readyBody);
    LocalService service(ProgramFolderWithStandIn());
    StderrCapture err;
    // home's %1 is filled with this row's free port.
    service.Start(Addresses(home.arg(port), more));
    QTRY_VERIFY(!service.IsPending());
    QCOMPARE(int(service.CurrentState()), state);
    // 100 ms more, so a start that comes after the check settles would still show.
    QTest::qWait(100);
    QCOMPARE(StartedWith(), QString());
    QCOMPARE(service.StartedPid(), 0);
    const QString text = err.Text();
    if (said.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.contains(said), qPrintable(text));
}

// PATH holds only the temporary folder and the program folder does not exist, so no program can be
// found anywhere.
void LocalServiceTest::aMissingServiceIsALineAndNoStart() {
    const QByteArray savedPath = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });
    qputenv("PATH", dir_->path().toUtf8());
    LocalService service(dir_->filePath("empty"));
    StderrCapture err;
    service.Start(Addresses(QStringLiteral("http://127.0.0.1:%1/").arg(FreePort())));
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Failed);
    QVERIFY(err.Text().contains("parlavox-service was not found"));
    bool ran = false;
    // On Failed the wait counts as settled, so the callback runs at once.
    service.WhenSettled(this, 60000, [&] { ran = true; });
    QVERIFY(ran);
}

void LocalServiceTest::theProgramsOwnInstanceStartsNothingInTests() {
    // The test home turned it off: the shipped file points at 127.0.0.1, and the real
    // service lies beside the tests.
    LocalService& own = LocalService::Instance();
    // With the default services file, the program's own instance stays Idle even though that file
    // asks for starting.
    own.Start(ServiceAddresses());
    QCOMPARE(own.CurrentState(), LocalService::State::Idle);
    QVERIFY(ServiceAddresses().StartService());
}

// The pair is chosen by its display text, and Combo1_Click applies it. The button at index 0 sends
// the request.
void LocalServiceTest::StartTranslation(Form1& form) {
    form.Translator->Combo1->setCurrentIndex(form.Translator->Combo1->findText("English to French"));
    form.Translator->Combo1_Click();
    form.Translator->Text1->SetText("The house is big.");
    form.Translator->Corvel1_Click(0);
}

void LocalServiceTest::aTranslationWaitsForTheServiceTheProgramStarted() {
    DesktopScript script;
    modSettings::SetEndProgram([] {});
    platform::browser::SetOnlineOverride(true);
    const auto online = qScopeGuard([] { platform::browser::SetOnlineOverride(std::nullopt); });
    const quint16 port = FreePort();
    const QString home = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    LocalService service(ProgramFolderWithStandIn());
    // The form's translation asks this instance, which is still Starting, rather than the
    // program's own.
    LocalService::SetInstance(&service);
    service.Start(Addresses(home));
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Starting);

    Form1 form;
    form.Form_Load();
    form.Form_Activate();
    modSettings::Settings().AgentOn = QStringLiteral("0");
    // Records from loading the form are dropped, so shown() below covers only the translation.
    script.clearRecords();
    TranslationExchange& exchange = form.Translator->Exchange();
    exchange.SetHomePage(home);
    // The load's "about:blank" has come in.
    QTRY_VERIFY(!exchange.WB2().Busy());
    StartTranslation(form);
    // The request is active and the status says it is connecting while the service is not ready.
    QVERIFY(exchange.RequestActive);
    QCOMPARE(form.StatusBar1->Panel(1)->Text(), QStringLiteral("Connecting, Please Wait..."));
    // The window goes on meanwhile.
    QTest::qWait(300);
    QVERIFY(exchange.RequestActive);
    const auto shown = platform::desktop::MessageBox::shown();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).prompt));

    PortServer listening(port, 200, ReadyBody);
    QTRY_VERIFY(listening.paths.contains("/"));
    // The service's /ready check comes before the form page is fetched: the request waited for
    // readiness.
    QCOMPARE(listening.paths.first(), QByteArray("/ready"));
    QTRY_VERIFY(form.StatusBar1->Panel(1)->Text() != QStringLiteral("Connecting, Please Wait..."));
    // Stopping ends the request before the form is destroyed.
    exchange.Stop();
}

void LocalServiceTest::stopEndsTheWait() {
    DesktopScript script;
    modSettings::SetEndProgram([] {});
    platform::browser::SetOnlineOverride(true);
    const auto online = qScopeGuard([] { platform::browser::SetOnlineOverride(std::nullopt); });
    const quint16 port = FreePort();
    const QString home = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    LocalService service(ProgramFolderWithStandIn());
    LocalService::SetInstance(&service);
    service.Start(Addresses(home));
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Starting);

    Form1 form;
    form.Form_Load();
    form.Form_Activate();
    modSettings::Settings().AgentOn = QStringLiteral("0");
    form.Translator->Exchange().SetHomePage(home);
    QTRY_VERIFY(!form.Translator->Exchange().WB2().Busy());
    StartTranslation(form);
    // Stop during the wait ends the request at once and enables the input box again.
    form.Translator->Exchange().Stop();
    QVERIFY(!form.Translator->Exchange().RequestActive);
    QVERIFY(form.Translator->Text1->isEnabled());

    PortServer listening(port, 200, ReadyBody);
    QTRY_COMPARE(service.CurrentState(), LocalService::State::Ready);
    QTest::qWait(300);
    // Even after the service is ready, the stopped request never fetches "/".
    QVERIFY2(!listening.paths.contains("/"), "a stopped request is not sent");
}

QTEST_MAIN(LocalServiceTest)
#include "tst_local_service.moc"
