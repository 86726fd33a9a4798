#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QTcpSocket;
class ServiceAddresses;

// parlavox-service on this machine, started by the program when it needs one. At start the
// translation service's address is looked at: when it is on this machine and nothing
// answers there, parlavox-service is started detached (no shell), so it outlives this
// process and its restarts, and a later program finds it answering. What answers is ours
// when GET /ready gives 200 and "parlavox-service ready\n"; anything else on the port is
// left alone and named on standard error. Nothing here blocks: the check and the wait for
// the service to listen run on the event loop. While the program runs, the service it uses
// is asked now and then, so it does not end itself as idle under a program that is open,
// and is started again when it has gone.
class LocalService : public QObject {
    Q_OBJECT

public:
    enum class State {
        Idle,     // nothing looked at (not on this machine, not allowed, not started yet)
        Checking, // asking whether the port is ours
        Starting, // started here; waiting for it to listen
        Ready,    // our service answers
        Failed,   // not ours, not found, or it did not come up
    };

    // The program's one instance, for the program's own folder.
    static LocalService& Instance();
    // Tests turn the program's own instance off, so that a program test never starts a
    // real service; an instance they make themselves is not affected.
    static void SetProgramStartsAllowed(bool allowed);
    // Tests: the program uses this instance instead of its own (nullptr: its own again).
    static void SetInstance(LocalService* service);

    explicit LocalService(QString programFolder, QObject* parent = nullptr);
    ~LocalService() override;

    // Looks at the addresses and starts the service when they point at this machine,
    // StartService allows it and nothing answers there.
    void Start(const ServiceAddresses& addresses);

    // How often a ready service is asked again (default 5 minutes, well inside its idle exit).
    void SetKeepAliveInterval(int ms) { keepAlive_.setInterval(ms); }

    State CurrentState() const { return state_; }
    // The check or the start is still running: a request now would find nothing yet.
    bool IsPending() const { return state_ == State::Checking || state_ == State::Starting; }
    // Runs `then` once the check or the start has settled, or after maxWaitMs, whichever
    // comes first; at once when nothing is pending. Dropped when context goes first.
    void WhenSettled(QObject* context, int maxWaitMs, std::function<void()> then);

    // The service program for a program in programFolder: beside it, then in the installed
    // layout's bin folder (programFolder/../../bin), then on PATH. Empty when none is found.
    static QString FindServiceProgram(const QString& programFolder);
    // The file the started service writes its output to:
    // $XDG_STATE_HOME (else ~/.local/state) + "/Quillmere/Parlavox/parlavox-service.log".
    static QString LogPath();
    // Beside the log: the process id of the service the program started last.
    static QString PidPath();
    // Whether a host names this machine: 127.0.0.1, localhost, ::1.
    static bool IsThisMachine(const QString& host);
    // Whether an HTTP answer (status line, headers and body) is our service's ready page.
    static bool IsReadyAnswer(const QByteArray& answer);

    // The process id of the service started here (0 when none was started).
    qint64 StartedPid() const { return pid_; }

signals:
    void Settled();

private:
    void Probe();
    void DropSocket();
    void KeepAlive();
    void ProbeAnswered(const QByteArray& answer);
    void ProbeRefused();
    void ProbeFailed(const QString& why);
    bool Launch();
    bool StartingElsewhere() const;
    QString ListenAddress() const;
    void Settle(State state);
    void Log(const QString& line) const;

    QString programFolder_;
    bool programsOwn_ = false;
    QString host_;
    quint16 port_ = 0;
    State state_ = State::Idle;
    qint64 pid_ = 0;
    QTcpSocket* socket_ = nullptr;
    QByteArray answer_;
    QTimer probeTimeout_;
    QTimer retry_;
    QTimer giveUp_;
    QTimer keepAlive_;
};
