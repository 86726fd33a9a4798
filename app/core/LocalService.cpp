/*
 * Checks whether the local service answers at the translation address and launches it when it does
 * not, all on the event loop. Start picks host and port and calls Probe, which sends GET /ready on
 * a fresh socket. The outcome goes to ProbeAnswered, ProbeRefused or ProbeFailed, or to the probe
 * timeout. Each of these either settles the instance as Ready or Failed, or moves it to Starting,
 * where retry_ probes again and giveUp_ bounds the total wait. Settle stops every timer, drops the
 * socket and emits Settled. In Ready, keepAlive_ repeats the probe. Instance returns a test-chosen
 * instance before the program's own.
 */
#include "core/LocalService.h"

#include "core/ServiceAddresses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUrl>
#include <cstdio>
#include <memory>

namespace {

// A connect to this machine is answered at once; these bound a port that takes the
// connection and then says nothing, and a service that never comes up.
constexpr int kProbeTimeoutMs = 2000;
constexpr int kRetryMs = 150;
constexpr int kStartBoundMs = 60000;
// The service ends itself once it has been idle this long (its --idle-exit); the next program
// start brings it back.
const QString kIdleExit = QStringLiteral("15");
// Each question resets the service's idle clock; asked this often, it never ends under an open
// program.
constexpr int kKeepAliveMs = 5 * 60 * 1000;

// Read only by Start, and only for the instance Instance creates (programsOwn_); instances built
// directly ignore it.
bool& ProgramStartsAllowed() {
    static bool allowed = true;
    return allowed;
}

// Created lazily by Instance and cleared by the destructor, so it never outlives its object.
LocalService*& ProgramInstance() {
    static LocalService* instance = nullptr;
    return instance;
}

// Set by SetInstance and not owned here; while set, Instance returns it instead of the program's
// own.
LocalService*& ChosenInstance() {
    static LocalService* instance = nullptr;
    return instance;
}

} // namespace

// The created instance is parented to the application object, so it is deleted with it.
// programsOwn_ is what lets SetProgramStartsAllowed reach it.
LocalService& LocalService::Instance() {
    if (LocalService* chosen = ChosenInstance())
        return *chosen;
    LocalService*& instance = ProgramInstance();
    if (!instance) {
        instance =
            new LocalService(QCoreApplication::applicationDirPath(), QCoreApplication::instance());
        instance->programsOwn_ = true;
    }
    return *instance;
}

void LocalService::SetInstance(LocalService* service) {
    ChosenInstance() = service;
}

void LocalService::SetProgramStartsAllowed(bool allowed) {
    ProgramStartsAllowed() = allowed;
}

LocalService::LocalService(QString programFolder, QObject* parent)
    : QObject(parent), programFolder_(std::move(programFolder)) {
    // The probe timeout, retry and give-up timers are single-shot, so each start arms one firing;
    // only keepAlive_ repeats.
    probeTimeout_.setSingleShot(true);
    retry_.setSingleShot(true);
    giveUp_.setSingleShot(true);
    keepAlive_.setInterval(kKeepAliveMs);
    connect(&keepAlive_, &QTimer::timeout, this, &LocalService::KeepAlive);
    connect(&probeTimeout_, &QTimer::timeout, this,
            [this] { ProbeFailed(QStringLiteral("no answer within 2 s")); });
    connect(&retry_, &QTimer::timeout, this, &LocalService::Probe);
    connect(&giveUp_, &QTimer::timeout, this, [this] {
        Log(QStringLiteral("parlavox-service did not answer at %1:%2 within %3 s; see %4")
                .arg(host_)
                .arg(port_)
                .arg(kStartBoundMs / 1000)
                .arg(LogPath()));
        Settle(State::Failed);
    });
}

LocalService::~LocalService() {
    // Clearing the static pointers keeps Instance from handing out a deleted object.
    if (ProgramInstance() == this)
        ProgramInstance() = nullptr;
    if (ChosenInstance() == this)
        ChosenInstance() = nullptr;
}

void LocalService::Start(const ServiceAddresses& addresses) {
    // Only an Idle instance starts, so a second call is ignored; every early return below leaves
    // it Idle and never settles it.
    if (state_ != State::Idle)
        return;
    if (programsOwn_ && !ProgramStartsAllowed())
        return;
    if (!addresses.StartService())
        return;
    const QUrl home(addresses.TranslationHome());
    if (!IsThisMachine(home.host()))
        return;
    host_ = home.host();
    port_ = static_cast<quint16>(home.port(home.scheme() == QLatin1String("https") ? 443 : 80));
    state_ = State::Checking;
    Probe();
}

void LocalService::DropSocket() {
    if (!socket_)
        return;
    // Its signals must not reach us once it is dropped; it goes when the event loop allows.
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

// Each probe gets a new socket and an empty answer_. The lambdas capture that socket so they never
// act on a later one.
void LocalService::Probe() {
    DropSocket();
    answer_.clear();
    socket_ = new QTcpSocket(this);
    // A proxy from the environment must not stand between us and this machine.
    socket_->setProxy(QNetworkProxy::NoProxy);
    QTcpSocket* socket = socket_;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        // HTTP/1.0 with Connection: close makes the service close after answering, so
        // "disconnected" marks a complete answer.
        socket->write("GET /ready HTTP/1.0\r\nHost: " + host_.toUtf8() + ':' +
                      QByteArray::number(port_) + "\r\nConnection: close\r\n\r\n");
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        answer_ += socket->readAll();
        // Our ready page is a few bytes; anything this long is not it.
        if (answer_.size() > 64 * 1024)
            socket->abort();
    });
    connect(socket, &QTcpSocket::disconnected, this,
            [this, socket] { ProbeAnswered(answer_ + socket->readAll()); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                if (error == QAbstractSocket::RemoteHostClosedError)
                    return; // the answer is complete; "disconnected" takes it
                if (error == QAbstractSocket::ConnectionRefusedError)
                    ProbeRefused();
                else
                    ProbeFailed(socket->errorString());
            });
    // Armed before connecting, so it bounds both the connect and the answer.
    probeTimeout_.start(kProbeTimeoutMs);
    socket->connectToHost(host_, port_);
}

void LocalService::KeepAlive() {
    if (state_ != State::Ready)
        return;
    // Asked as at start: ours answers and stays; a refused port starts it again.
    state_ = State::Checking;
    Probe();
}

// A ready page settles Ready in any state. With "HTTP/1.1 503 ...", the code begins at offset 9,
// so mid(9, 3) is "503". In Checking, a 503 moves to Starting and arms giveUp_ once. While
// Starting, any answer that is not the ready page is retried. Anything else in Checking is logged
// with its first line, cut to 80 characters, and fails.
void LocalService::ProbeAnswered(const QByteArray& answer) {
    probeTimeout_.stop();
    if (IsReadyAnswer(answer)) {
        Settle(State::Ready);
        return;
    }
    // A service that is still loading may already listen and not be ready yet.
    const bool busy = answer.startsWith("HTTP/1.") && answer.mid(9, 3) == "503";
    if (state_ == State::Starting || busy) {
        if (state_ == State::Checking) {
            state_ = State::Starting;
            giveUp_.start(kStartBoundMs);
        }
        retry_.start(kRetryMs);
        return;
    }
    Log(QStringLiteral("%1:%2 answers, but not as parlavox-service (GET /ready: \"%3\"); "
                       "no service is started there")
            .arg(host_)
            .arg(port_)
            .arg(QString::fromLatin1(answer.left(answer.indexOf('\r')).left(80))));
    Settle(State::Failed);
}

// While Starting, a refusal only means the service is not listening yet. From Checking, a live
// service recorded in the pid file is waited for. Otherwise one is launched, and a failed launch
// settles Failed. Both paths end in Starting under the start bound.
void LocalService::ProbeRefused() {
    probeTimeout_.stop();
    if (state_ == State::Starting) {
        retry_.start(kRetryMs);
        return;
    }
    // A service started moments ago (by this program before its restart, or by a second
    // one) may not listen yet: it is waited for, not started twice.
    if (!StartingElsewhere() && !Launch()) {
        Settle(State::Failed);
        return;
    }
    state_ = State::Starting;
    giveUp_.start(kStartBoundMs);
    retry_.start(kRetryMs);
}

QString LocalService::ListenAddress() const {
    if (host_.contains(QLatin1Char(':')))
        return QStringLiteral("[%1]:%2").arg(host_).arg(port_);
    const QString host = host_ == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host_;
    return QStringLiteral("%1:%2").arg(host).arg(port_);
}

QString LocalService::PidPath() {
    return QFileInfo(LogPath()).path() + QStringLiteral("/parlavox-service.pid");
}

// The recorded pid counts only when its /proc command line, split on NUL, starts with a path
// ending in the service's name, has "--listen" after it and has this instance's ListenAddress
// right after that. A missing file, a non-number (parsed as 0) or a gone process gives false.
bool LocalService::StartingElsewhere() const {
    QFile file(PidPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong();
    if (pid <= 0)
        return false;
    // The process must still be that service on this address, not a reused number.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> words = cmdline.readAll().split('\0');
    const qsizetype listen = words.indexOf("--listen");
    return !words.isEmpty() && words.first().endsWith("parlavox-service") && listen > 0 &&
           words.value(listen + 1) == ListenAddress().toUtf8();
}

// While Starting, errors and timeouts count as "not listening yet" and are retried until giveUp_
// fires. In Checking the port's state is unknown, so nothing is launched and it fails.
void LocalService::ProbeFailed(const QString& why) {
    probeTimeout_.stop();
    DropSocket();
    if (state_ == State::Starting) {
        retry_.start(kRetryMs);
        return;
    }
    Log(QStringLiteral("cannot tell whether parlavox-service answers at %1:%2 (%3); no service "
                       "is started there")
            .arg(host_)
            .arg(port_)
            .arg(why));
    Settle(State::Failed);
}

// A timestamped line naming the command is appended to the log first, so the service's own output,
// appended to the same file, follows it. The pid goes to pid_ and the pid file for
// StartingElsewhere after a restart. A pid file that cannot be written is passed over.
bool LocalService::Launch() {
    const QString program = FindServiceProgram(programFolder_);
    if (program.isEmpty()) {
        Log(QStringLiteral("parlavox-service was not found (beside the program, in %1 or on "
                           "PATH); nothing answers at %2:%3")
                .arg(QDir::cleanPath(programFolder_ + QStringLiteral("/../../bin")))
                .arg(host_)
                .arg(port_));
        return false;
    }
    const QString log = LogPath();
    QDir().mkpath(QFileInfo(log).path());
    const QString address = ListenAddress();
    const QStringList arguments = {QStringLiteral("--listen"), address,
                                   QStringLiteral("--idle-exit"), kIdleExit};
    {
        QFile file(log);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((QDateTime::currentDateTime().toString(Qt::ISODate) +
                        QStringLiteral(" parlavox (pid %1) starts %2 %3\n")
                            .arg(QCoreApplication::applicationPid())
                            .arg(program, arguments.join(QLatin1Char(' '))))
                           .toUtf8());
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(log, QIODevice::Append);
    process.setStandardErrorFile(log, QIODevice::Append);
    // It outlives this process: it holds no folder of ours.
    process.setWorkingDirectory(QDir::rootPath());
    if (!process.startDetached(&pid_)) {
        Log(QStringLiteral("cannot start %1: %2").arg(program, process.errorString()));
        pid_ = 0;
        return false;
    }
    QFile pidFile(PidPath());
    if (pidFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        pidFile.write(QByteArray::number(pid_) + '\n');
    Log(QStringLiteral("started %1 %2 (pid %3); its messages go to %4")
            .arg(program, arguments.join(QLatin1Char(' ')))
            .arg(pid_)
            .arg(log));
    return true;
}

// The only place Ready and Failed are set. Stopping all three probe timers and dropping the socket
// keeps late signals from re-entering. keepAlive_ is started only when inactive, so a keep-alive
// probe that ends Ready keeps its period. Settled is emitted on every settle, keep-alive probes
// included.
void LocalService::Settle(State state) {
    state_ = state;
    if (state == State::Ready) {
        if (!keepAlive_.isActive())
            keepAlive_.start();
    } else {
        keepAlive_.stop();
    }
    probeTimeout_.stop();
    retry_.stop();
    giveUp_.stop();
    DropSocket();
    emit Settled();
}

// Both the connection and the timer are tied to context, so neither runs once it is destroyed.
// std::exchange empties the shared function on the first run, so the later trigger finds nothing
// to call.
void LocalService::WhenSettled(QObject* context, int maxWaitMs, std::function<void()> then) {
    if (!IsPending()) {
        then();
        return;
    }
    // Whichever comes first, the settling or the bound, runs it; the other finds it gone.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [once] {
        if (!*once)
            return;
        const std::function<void()> body = std::exchange(*once, nullptr);
        body();
    };
    connect(this, &LocalService::Settled, context, run, Qt::SingleShotConnection);
    QTimer::singleShot(maxWaitMs, context, run);
}

// The first two candidates must be executable regular files and come back as cleaned absolute
// paths. Otherwise the PATH search decides, empty when nothing is found.
QString LocalService::FindServiceProgram(const QString& programFolder) {
    const QString name = QStringLiteral("parlavox-service");
    for (const QString& candidate : {programFolder + QLatin1Char('/') + name,
                                     programFolder + QStringLiteral("/../../bin/") + name}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QStandardPaths::findExecutable(name);
}

QString LocalService::LogPath() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored just like an unset one.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base) + QStringLiteral("/Quillmere/Parlavox/parlavox-service.log");
}

bool LocalService::IsThisMachine(const QString& host) {
    QString h = host.toLower();
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    return h == QLatin1String("127.0.0.1") || h == QLatin1String("localhost") ||
           h == QLatin1String("::1");
}

// The header must be complete, the status code exactly "200" and the body exactly the ready text.
// A trailing byte or a missing newline makes it false.
bool LocalService::IsReadyAnswer(const QByteArray& answer) {
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QByteArray statusLine = answer.left(answer.indexOf("\r\n"));
    const QList<QByteArray> parts = statusLine.split(' ');
    if (parts.size() < 2 || !parts[0].startsWith("HTTP/1.") || parts[1] != "200")
        return false;
    return answer.mid(headEnd + 4) == "parlavox-service ready\n";
}

void LocalService::Log(const QString& line) const {
    // Flushed at once so each line shows up in order with other output on standard error.
    std::fprintf(stderr, "parlavox: %s\n", qPrintable(line));
    std::fflush(stderr);
}
