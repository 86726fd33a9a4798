// Measures what the browser component adds on its own: parsing a page into the document
// model and reading its text (at growing sizes, to show the cost stays linear), a whole
// translation-style round trip (home page, form filled and submitted, result page read)
// against a server on 127.0.0.1 that answers at once, and big or endless pages: how long
// the load takes, the longest the window could not handle events, and the peak memory.
#include "platform/browser/HtmlDocument.h"
#include "platform/browser/WebBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using platform::browser::HtmlDocument;
using platform::browser::WebBrowser;

namespace {

// Each paragraph adds a link, entities and a nested div, and the single textarea named t comes
// last, so all("t") must find exactly one element at every size.
QByteArray page(int paragraphs) {
    QByteArray html = "<html><head><title>bench</title></head><body><form name=f>";
    for (int i = 0; i < paragraphs; ++i)
        html += "<p class=x>Paragraph " + QByteArray::number(i) +
                " with <b>some</b> <a href='/w?q=" + QByteArray::number(i) +
                "'>linked words</a> &amp; entities &eacute;</p>\n<div><span>cell</span></div>";
    return html + "<textarea name=t>text</textarea></form></body></html>";
}

void benchParse() {
    std::printf("%-28s %10s %10s %12s\n", "document model", "bytes", "ms", "MB/s");
    // Each size is four times the one before, so a linear cost shows as a steady MB/s across the
    // rows.
    for (int paragraphs : {5000, 20000, 80000}) {
        const QByteArray html = page(paragraphs);
        QElapsedTimer timer;
        timer.start();
        const HtmlDocument doc = HtmlDocument::parse(html, QUrl("http://bench.test/"));
        const QString text = doc.body().innerText();
        const int found = doc.all("t").length();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        // Bytes per millisecond divided by 1000 gives MB/s: 2,000,000 bytes in 20 ms prints 100.0;
        // the row is flagged when the text is empty or the textarea count is not 1.
        std::printf("%-28s %10lld %10.1f %12.1f%s\n", "parse+innerText+all",
                    static_cast<long long>(html.size()), ms, html.size() / 1e3 / ms,
                    text.isEmpty() || found != 1 ? " (wrong result)" : "");
    }
}

// Answers every request at once: the home page with the form, or the result page.
class InstantServer : public QTcpServer {
public:
    InstantServer() {
        // Port 0 lets the system choose a free port, which callers read back with serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray request = s->readAll();
                    const QByteArray body =
                        request.startsWith("POST")
                            ? QByteArray("<textarea name=p>a</textarea><textarea name=p>done"
                                         "</textarea>")
                            : QByteArray("<form name=frmTrText method=post action=/r><select "
                                         "name=lp><option value=en_fr>x</select><textarea "
                                         "name=trtext></textarea></form>");
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                             body);
                    // The response carries Content-Length and Connection: close, and the socket
                    // closes right after so each page load ends at once.
                    s->disconnectFromHost();
                });
            }
        });
    }
};

void benchRoundTrip() {
    InstantServer server;
    const QString home = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    WebBrowser browser;
    constexpr int rounds = 50;
    QElapsedTimer timer;
    qint64 total = 0;
    for (int i = 0; i < rounds; ++i) {
        // A new spy each round so each wait sees only this round's DocumentComplete signals.
        QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
        timer.start();
        browser.Navigate(home);
        done.wait(5000);
        auto doc = browser.Document();
        doc.all("lp").item(0).setValue("en_fr");
        doc.all("trtext").item(0).setValue(QString::fromUtf8("Gr\u00fc\u00dfe"));
        doc.all("frmTrText").item(0).submit();
        done.wait(5000);
        // The round counts as correct only if the page loaded after the submit reports "done" in
        // its second p element.
        const QString result = browser.Document().all("p").item(1).value();
        total += timer.nsecsElapsed();
        if (result != "done")
            std::printf("wrong result\n");
    }
    std::printf("%-28s %10d %10.2f ms per round trip (two page loads)\n", "form round trip", rounds,
                static_cast<double>(total) / rounds / 1e6);
}

// Serves one page of a given size, or an endless one (size < 0), at full speed.
class BulkServer : public QTcpServer {
public:
    explicit BulkServer(qint64 size) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, size] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s, size] {
                    s->readAll();
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
                    if (size >= 0)
                        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
                    s->write(head + "Connection: close\r\n\r\n");
                    // The remaining byte count is shared by every copy of the writer below, so
                    // writes across many bytesWritten signals count down one total.
                    auto left = std::make_shared<qint64>(size);
                    const QByteArray piece = QByteArray("<p>Some words of a long page.</p>\n")
                                                 .repeated(2048); // 70 KB
                    const auto more = [s, left, piece] {
                        // Keeps at most about 1 MB queued on the socket and refills as bytes go
                        // out; an endless page starts at -1 and never reaches 0.
                        while (s->bytesToWrite() < 1024 * 1024 && *left != 0) {
                            const qint64 n = *left < 0 ? piece.size()
                                                       : std::min<qint64>(*left, piece.size());
                            s->write(piece.constData(), n);
                            if (*left > 0)
                                *left -= n;
                        }
                    };
                    // Each bytesWritten tops the queue up again, so the page streams as fast as
                    // the browser reads it.
                    connect(s, &QTcpSocket::bytesWritten, s, more);
                    more();
                });
            }
        });
    }
};

long peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

struct BigPage {
    const char* name;
    qint64 size; // < 0: endless
    bool onScreen;
};

// Sizes are in bytes: 8 << 20 is 8 MiB; a negative size asks the server for an endless page.
const BigPage kBigPages[] = {
    {"8 MB, browser off screen", 8 << 20, false},
    {"15 MB, browser off screen", 15 << 20, false},
    {"15 MB, browser on screen", 15 << 20, true},
    {"50 MB, browser off screen", 50 << 20, false},
    {"50 MB, browser on screen", 50 << 20, true},
    {"endless, browser off screen", -1, false},
};

// One case per process, so that the peak memory is that case's own.
void benchBigPage(const BigPage& c) {
    BulkServer server(c.size);
    QWidget window;
    window.resize(640, 480);
    auto* browser = new WebBrowser(&window);
    browser->resize(640, 480);
    if (c.onScreen)
        window.show();
    else
        browser->hide();
    // The longest stretch the event loop could not run: what the user feels.
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer probe;
    // The probe fires every 5 ms and records the longest gap between firings, so a long gap means
    // the event loop was blocked that long.
    QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });
    QSignalSpy done(browser, &WebBrowser::DocumentComplete);
    QSignalSpy failed(browser, &WebBrowser::NavigateError);
    // Pending events are handled before the baseline memory reading, so it is taken with the
    // window set up but before the page arrives.
    QCoreApplication::processEvents();
    const long before = peakRssMb();
    QElapsedTimer timer;
    timer.start();
    tick.start();
    probe.start(5);
    browser->Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    // Waits up to two minutes for the load to finish; an endless page relies on the browser ending
    // it itself.
    done.wait(120000);
    const qint64 ms = timer.elapsed();
    probe.stop();
    // The stretch since the last probe tick also counts, in case the loop was blocked right up to
    // the end.
    longest = std::max(longest, tick.elapsed());
    std::printf("%-30s %10lld %9lld ms %10ld %10ld %10s\n", c.name, static_cast<long long>(ms),
                static_cast<long long>(longest), before, peakRssMb(),
                done.isEmpty() ? "hung" : failed.isEmpty() ? "page" : "refused");
    // Flushed at once because the parent forwards this process's output and should print the rows
    // in order.
    std::fflush(stdout);
}

void benchBigPages(const QString& program) {
    std::printf("\n%-30s %10s %12s %10s %10s %10s\n", "big pages", "load ms", "longest",
                "RSS MB", "peak MB", "outcome");
    std::fflush(stdout);
    for (size_t i = 0; i < std::size(kBigPages); ++i) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // Each case runs in a fresh copy of this program, waited on for up to five minutes.
        one.start(program, {QStringLiteral("--big"), QString::number(i)});
        one.waitForFinished(300000);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Test mode keeps any files the browser writes out of the user's own standard folders.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--big")) {
        // An index past the end falls back to the last case.
        benchBigPage(kBigPages[std::min<size_t>(args[2].toUInt(), std::size(kBigPages) - 1)]);
        return 0;
    }
    benchParse();
    benchRoundTrip();
    benchBigPages(QCoreApplication::applicationFilePath());
    return 0;
}
