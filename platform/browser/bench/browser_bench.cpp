// Measures what the browser component adds on its own: parsing a page into the document
// model and reading its text (at growing sizes, to show the cost stays linear), and a
// whole translation-style round trip (home page, form filled and submitted, result page
// read) against a server on 127.0.0.1 that answers at once.
#include "platform/browser/HtmlDocument.h"
#include "platform/browser/WebBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

using platform::browser::HtmlDocument;
using platform::browser::WebBrowser;

namespace {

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
    for (int paragraphs : {5000, 20000, 80000}) {
        const QByteArray html = page(paragraphs);
        QElapsedTimer timer;
        timer.start();
        const HtmlDocument doc = HtmlDocument::parse(html, QUrl("http://bench.test/"));
        const QString text = doc.body().innerText();
        const int found = doc.all("t").length();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        std::printf("%-28s %10lld %10.1f %12.1f%s\n", "parse+innerText+all",
                    static_cast<long long>(html.size()), ms, html.size() / 1e3 / ms,
                    text.isEmpty() || found != 1 ? " (wrong result)" : "");
    }
}

// Answers every request at once: the home page with the form, or the result page.
class InstantServer : public QTcpServer {
public:
    InstantServer() {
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
        QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
        timer.start();
        browser.Navigate(home);
        done.wait(5000);
        auto doc = browser.Document();
        doc.all("lp").item(0).setValue("en_fr");
        doc.all("trtext").item(0).setValue(QString::fromUtf8("Gr\u00fc\u00dfe"));
        doc.all("frmTrText").item(0).submit();
        done.wait(5000);
        const QString result = browser.Document().all("p").item(1).value();
        total += timer.nsecsElapsed();
        if (result != "done")
            std::printf("wrong result\n");
    }
    std::printf("%-28s %10d %10.2f ms per round trip (two page loads)\n", "form round trip", rounds,
                static_cast<double>(total) / rounds / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchParse();
    benchRoundTrip();
    return 0;
}
