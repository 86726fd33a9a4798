/*
 * Runs a private Xvfb display for a test and drives it with xdotool, one short-lived process per
 * call, each given that display in DISPLAY. Helper programs started on the display belong to the
 * XDisplay, and its destructor ends them before the server. Start must succeed first; until then
 * Xdotool, WaitForWindow and StartClient pass an empty DISPLAY. CopyProgramAsInstalled stands
 * apart: it builds an installed-style folder from a build folder.
 */
#include "support/XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

XDisplay::~XDisplay() {
    // Clients are asked to end first and killed after five seconds, so none is left running
    // against a server that is gone.
    for (auto& client : clients_) {
        client->terminate();
        if (!client->waitForFinished(5000))
            client->kill();
    }
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();
        xvfb_.waitForFinished(10000);
    }
}

bool XDisplay::ToolsFound(const QStringList& programs) {
    for (const QString& program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    return true;
}

bool XDisplay::Start() {
    // The server picks a free number itself and writes it out when it is ready. Two servers
    // starting at once may both write the same number before one of them finds the display
    // taken and ends: the display counts as ours only while our server still runs.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A server left from a failed attempt is killed before the next one starts, so xvfb_ holds
        // one process at a time.
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
        // -displayfd 1 makes Xvfb write its chosen number to standard output, the channel readLine
        // reads; -nolisten tcp keeps the display off the network.
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted())
            return false;
        // One 20-second deadline per attempt covers both the wait for the number and the wait for
        // the server to answer.
        QDeadlineTimer deadline(20000);
        while (!xvfb_.canReadLine() && xvfb_.state() == QProcess::Running &&
               !deadline.hasExpired())
            xvfb_.waitForReadyRead(100);
        const QByteArray number = xvfb_.readLine().trimmed();
        // No line means the server ended or the deadline passed before it chose a number, so the
        // next attempt starts.
        if (number.isEmpty())
            continue;
        display_ = u':' + QString::fromLatin1(number);
        while (!deadline.hasExpired() && xvfb_.state() == QProcess::Running) {
            // xdotool prints the display geometry only once the server accepts clients, so
            // non-empty output means it answers.
            if (!Xdotool({QStringLiteral("getdisplaygeometry")}).isEmpty()) {
                // A moment later: a server that lost the display ends at once.
                QTest::qWait(500);
                if (xvfb_.state() == QProcess::Running)
                    return true;
                break;
            }
            QTest::qWait(100);
        }
    }
    // After five attempts without a running, answering server, Name returns empty.
    display_.clear();
    return false;
}

QString XDisplay::Xdotool(const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString XDisplay::WaitForWindow(const QString& title, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The title is anchored at both ends, so only an exact match counts; when several windows
        // match, the first id printed is taken.
        const QString id = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), u'^' + title + u'$'})
                               .section(u'\n', 0, 0);
        if (!id.isEmpty())
            return id;
        QTest::qWait(200);
    }
    return {};
}

bool XDisplay::StartClient(const QString& program, const QStringList& arguments) {
    auto client = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    client->setProcessEnvironment(env);
    client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client->start(program, arguments);
    if (!client->waitForStarted())
        return false;
    clients_.push_back(std::move(client));
    return true;
}

namespace XSession {

QString CopyProgramAsInstalled(const QString& sourceFolder, const QString& prefix,
                               const QByteArray& servicesFile) {
    const QString folder = prefix + QStringLiteral("/lib/parlavox");
    if (!QDir().mkpath(folder + QStringLiteral("/data")) ||
        !QDir().mkpath(prefix + QStringLiteral("/bin")))
        return {};
    const QString program = folder + QStringLiteral("/parlavox");
    // The program itself is a real copy, readable and executable by its owner only. The libraries
    // and data entries are symbolic links back to sourceFolder.
    if (!QFile::copy(sourceFolder + QStringLiteral("/parlavox"), program) ||
        !QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner))
        return {};
    for (const QFileInfo& lib :
         QDir(sourceFolder).entryInfoList({QStringLiteral("*.so*")}, QDir::Files))
        if (!QFile::link(lib.absoluteFilePath(), folder + u'/' + lib.fileName()))
            return {};
    const QDir data(sourceFolder + QStringLiteral("/data"));
    for (const QFileInfo& entry : data.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // The source's services.ini is skipped, so the file written below is the only one in
        // data/.
        if (entry.fileName().compare(QStringLiteral("services.ini"), Qt::CaseInsensitive) != 0 &&
            !QFile::link(entry.absoluteFilePath(), folder + QStringLiteral("/data/") + entry.fileName()))
            return {};
    }
    QFile ini(folder + QStringLiteral("/data/services.ini"));
    // A short write fails the layout just as an open error does.
    if (!ini.open(QIODevice::WriteOnly) || ini.write(servicesFile) != servicesFile.size())
        return {};
    return program;
}

} // namespace XSession
