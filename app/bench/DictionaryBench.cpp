// The dictionary's own costs: script stripping and block extraction must stay linear in
// the page's size (20 MB pages included), the word history lists 10,000 stored words, and
// a lookup on 127.0.0.1 adds little to the server's own time.
//   dictionary_bench [google benchmark options]
//   dictionary_bench --write-page FILE   writes the 20 MB page the stripping runs on
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/clsDiction.h"
#include "pages/dictionary/clsStripScript.h"
#include "shell/Form1.h"
#include "pages/dictionary/frmCache.h"
#include "platform/browser/InetControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

// A dictionary page of about `bytes`: definition blocks with links and markup, inline and
// multi-line scripts, advertisement labels, CR LF line ends.
QByteArray MakePage(qsizetype bytes) {
    static const char* const parts[] = {
        "<h2 style=\"margin-bottom: 2em;\"><b>run</b> <span class=\"pron\">/r\xca\x8cn/</span>\r\n",
        "<ol><li>to move swiftly on foot <a href=\"/search?q=swift\">swift</a></li>\r\n",
        "<li>to operate <script type=\"text/javascript\">ads.push(1);</script> a machine</li></ol>\r\n",
        "<div class=\"ad\">ADVERTISEMENT</div><script>\r\nvar x = 1;\r\nfunction f() {}\r\n</script>\r\n",
        "<p>More text about the word with <i>examples</i> and usage notes.</p>\r\n",
        "<td width=\"120\" align=\"center\">\r\n<p>between blocks</p>\r\n"};
    QByteArray page = "<html><head><title>run</title></head><body>\r\n";
    page.reserve(bytes + 512);
    // Whole blocks only: each one ends with its end marker.
    while (page.size() < bytes) {
        for (const char* part : parts)
            page += part;
    }
    return page + "</body></html>\r\n";
}

const QByteArray& Page20MB() {
    static const QByteArray page = MakePage(20 << 20);
    return page;
}

void BM_StripScript(benchmark::State& state) {
    const QByteArray page = state.range(0) == 20 << 20 ? Page20MB() : MakePage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(clsStripScript::Strip(page));
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_StripScript)->Arg(1 << 20)->Arg(4 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

void BM_ExtractBlocks(benchmark::State& state) {
    const QString page =
        QString::fromUtf8(state.range(0) == 20 << 20 ? Page20MB() : MakePage(state.range(0)));
    for (auto _ : state) {
        bool found = false;
        benchmark::DoNotOptimize(clsDiction::ExtractBlocks(page, found));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_ExtractBlocks)->Arg(1 << 20)->Arg(4 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

// The history window's list, 10,000 stored documents of a typical size (about 6 KB).
void BM_HistoryList(benchmark::State& state) {
    QTemporaryDir folder;
    DefinitionStore::SetFolder(folder.path());
    const QByteArray document = MakePage(6000) + "</BODY><!ISDEFINITION=TRUE></HTML>\r\n\r\n";
    for (int i = 0; i < state.range(0); ++i) {
        QFile file(folder.path() + QStringLiteral("/word%1.htm").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(document);
    }
    Form1 form;
    frmCache window(*form.Dictionary);
    for (auto _ : state) {
        window.GetCache();
        if (window.lstWords->count() != state.range(0))
            state.SkipWithError("not every word listed");
    }
    DefinitionStore::SetFolder({});
}
BENCHMARK(BM_HistoryList)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A dictionary on 127.0.0.1 serving a 60 KB page; the time it spends on a request is
// measured inside it, so the counter "added_ms" is what the lookup itself costs.
class PageServer : public QObject {
public:
    PageServer() : page_(MakePage(60000)) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    QElapsedTimer own;
                    own.start();
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                  "Cache-Control: no-store\r\nContent-Length: " +
                                  QByteArray::number(page_.size()) +
                                  "\r\nConnection: close\r\n\r\n" + page_);
                    socket->disconnectFromHost();
                    serverNs += own.nsecsElapsed();
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    qint64 serverNs = 0;

private:
    QTcpServer server_;
    QByteArray page_;
};

void BM_LookupRoundTrip(benchmark::State& state) {
    QTemporaryDir folder;
    DefinitionStore::SetFolder(folder.path());
    PageServer server;
    platform::browser::InetControl inet;
    qint64 totalNs = 0;
    for (auto _ : state) {
        QElapsedTimer lookup;
        lookup.start();
        if (clsDiction(inet, server.host()).OpenDefinition(QStringLiteral("run")).isEmpty())
            state.SkipWithError("lookup failed");
        totalNs += lookup.nsecsElapsed();
    }
    const double n = double(state.iterations());
    state.counters["server_ms"] = double(server.serverNs) / n / 1e6;
    state.counters["added_ms"] = double(totalNs - server.serverNs) / n / 1e6;
    DefinitionStore::SetFolder({});
}
BENCHMARK(BM_LookupRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-page") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(Page20MB()) == Page20MB().size() ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
