/*
 * Drives InetControl::OpenURL and the DownloadToFile and RemoveFromCache functions against
 * HttpTestServer. The tests cover text decoding, distinct error numbers, calls made while events
 * run, cancellation, caching, and the size and time bounds that stop endless, trickling or
 * oversized answers. errorOf() turns a thrown NumberedError into its number, or 0 when the call
 * succeeds.
 */
#include "platform/browser/InetControl.h"

#include "HttpTestServer.h"
#include "QtPrinters.h"
#include "platform/NumberedError.h"
#include "platform/browser/UrlDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using platform::NumberedError;
using platform::browser::InetControl;

namespace {

// A silent response: the server never answers and keeps the connection open, so only a time-out or
// Cancel ends the request.
HttpTestServer::Response hang(const HttpTestServer::Request&) {
    HttpTestServer::Response r;
    r.silent = true;
    return r;
}

// The listening server is destroyed on return, so the port it was given has nothing listening and
// a connection to it is refused.
QString refusedAddress() {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
}

long errorOf(InetControl& inet, const QString& url) {
    try {
        inet.OpenURL(url);
    } catch (const NumberedError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

// The Latin-1 Content-Type header decides how byte E9 is decoded. page() serves UTF-8, so the
// two-byte é decodes to the same text.
TEST(InetControl, OpenUrlReturnsTheBodyAsText) {
    HttpTestServer server;
    server.route("/latin", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=ISO-8859-1"}};
        r.body = "caf\xE9";
        return r;
    });
    server.page("/utf8", "caf\xC3\xA9 <h2>x</h2>");
    InetControl inet;
    EXPECT_EQ(inet.OpenURL(server.url("/latin").toString()), QString::fromUtf8("caf\u00e9"));
    // The address goes out as given, dots and all.
    EXPECT_EQ(inet.OpenURL(server.url("/utf8?q=e.g.").toString()),
              QString::fromUtf8("caf\u00e9 <h2>x</h2>"));
    // Checks on the server side that the query arrived exactly as written.
    EXPECT_EQ(server.requests().back().target, QByteArray("/utf8?q=e.g."));
}

// A hang gives ErrorTimeout. A refused connection and a 404 both give ErrorRetrieval. After these
// failures the control is idle again.
TEST(InetControl, FailuresHaveDistinctNumbers) {
    HttpTestServer server;
    server.route("/hang", hang);
    InetControl inet;
    inet.setRequestTimeout(1);
    EXPECT_EQ(errorOf(inet, server.url("/hang").toString()), InetControl::ErrorTimeout);
    EXPECT_EQ(errorOf(inet, refusedAddress()), InetControl::ErrorRetrieval);
    EXPECT_EQ(errorOf(inet, server.url("/missing").toString()), InetControl::ErrorRetrieval);
    EXPECT_FALSE(inet.StillExecuting());
}

TEST(InetControl, BlocksWhileEventsRunAndCancels) {
    HttpTestServer server;
    server.route("/hang", hang);
    InetControl inet;
    long nested = 0;
    bool timerRan = false;
    // Events keep running while the caller waits: this timer fires inside OpenURL.
    QTimer::singleShot(100, [&] {
        timerRan = inet.StillExecuting();
        nested = errorOf(inet, server.url("/hang").toString());
        inet.Cancel();
    });
    EXPECT_EQ(errorOf(inet, server.url("/hang").toString()), InetControl::ErrorCancelled);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(nested, InetControl::ErrorStillExecuting);
    inet.Cancel(); // idle: nothing happens
}

TEST(UrlDownload, DownloadsToAFileAndCacheRemovalForcesAFreshCopy) {
    HttpTestServer server;
    int version = 0;
    // version rises on every request that reaches the server, so the file's content shows whether
    // the cache or the server answered.
    server.route("/v.txt", [&](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.headers = {{"Content-Type", "text/plain"}, {"Cache-Control", "max-age=3600"}};
        r.body = QByteArray::number(++version);
        return r;
    });
    QTemporaryDir dir;
    const QString file = dir.filePath("17file.tmp");
    auto read = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    const QString url = server.url("/v.txt").toString();
    // Clears any entry left by an earlier run, so the first download must reach the server.
    platform::browser::RemoveFromCache(url);
    ASSERT_EQ(platform::browser::DownloadToFile(url, file), 0);
    EXPECT_EQ(read(), QByteArray("1"));
    ASSERT_EQ(platform::browser::DownloadToFile(url, file), 0);
    EXPECT_EQ(read(), QByteArray("1")); // fresh in the cache
    // Returns true here because an entry for the URL was cached. The download that follows must
    // fetch again and gets "2".
    EXPECT_TRUE(platform::browser::RemoveFromCache(url));
    ASSERT_EQ(platform::browser::DownloadToFile(url, file), 0);
    EXPECT_EQ(read(), QByteArray("2"));

    const QString missing = dir.filePath("missing.tmp");
    EXPECT_NE(platform::browser::DownloadToFile(server.url("/nothing").toString(), missing), 0);
    EXPECT_NE(platform::browser::DownloadToFile(refusedAddress(), missing), 0);
    // Neither failed download leaves a file behind.
    EXPECT_FALSE(QFile::exists(missing));
}

// The endless route sends 64 KiB pieces with no length. The trickle route sends one byte every 50
// ms, so it is never silent for long.
TEST(InetControl, EndlessOrTricklingAnswersEnd) {
    HttpTestServer server;
    server.route("/endless", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.endless = QByteArray(64 * 1024, 'x');
        return r;
    });
    server.route("/trickle", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.endless = "x";
        r.trickleMs = 50;
        return r;
    });
    // The endless answer ends at the size bound, long before this deadline; it is never
    // silent, so a long silence time-out only keeps a loaded machine from ending it early.
    InetControl inet;
    inet.setTransferLimit(4 * 1024);
    inet.setRequestTimeout(20);
    inet.setTransferDeadline(60);
    // The 4 KiB limit ends the endless answer with ErrorRetrieval. The bytesSent bound shows that
    // the client stopped the transfer rather than reading on.
    EXPECT_EQ(errorOf(inet, server.url("/endless").toString()), InetControl::ErrorRetrieval);
    EXPECT_LT(server.bytesSent(), 40 * 1024 * 1024);
    // Never silent for long, so only the deadline can end the trickle; a stall of the loaded
    // machine cannot end it for another reason first.
    inet.setRequestTimeout(600);
    inet.setTransferDeadline(1);
    EXPECT_EQ(errorOf(inet, server.url("/trickle").toString()), InetControl::ErrorTimeout);

    QTemporaryDir dir;
    const QString file = dir.filePath("endless.tmp");
    // DownloadToFile is given the same time-out, deadline and limit values as the setters above.
    // It reports the oversized answer as DownloadErrorNotFound and the trickle as
    // DownloadErrorTimeout, and leaves no file.
    EXPECT_EQ(
        platform::browser::DownloadToFile(server.url("/endless").toString(), file, 20, 60, 4096),
        platform::browser::DownloadErrorNotFound);
    EXPECT_EQ(platform::browser::DownloadToFile(server.url("/trickle").toString(), file, 600, 1),
              platform::browser::DownloadErrorTimeout);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(InetControl, AnAnswerUpToTheBoundArrivesAndOneByteMoreIsRefused) {
    constexpr qint64 bound = 4 * 1024;
    HttpTestServer server;
    // Registers four routes: 4096 or 4097 bytes, each with a declared Content-Length ("d") or
    // ending at close ("u").
    for (const qint64 size : {bound, bound + 1}) {
        for (const bool declared : {true, false}) {
            server.route("/" + QByteArray::number(size) + (declared ? "d" : "u"),
                         [=](const HttpTestServer::Request&) {
                             HttpTestServer::Response r;
                             r.body = QByteArray(size, 'x');
                             r.unsized = !declared;
                             return r;
                         });
        }
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("answer.tmp");
    // Exactly the bound arrives whole. One byte more is refused with ErrorRetrieval and a message
    // naming 4 KB, whether or not the length was declared.
    for (const char* path : {"/4096d", "/4096u", "/4097d", "/4097u"}) {
        SCOPED_TRACE(path);
        const QString url = server.url(path).toString();
        const bool over = QByteArray(path).startsWith("/4097");
        InetControl inet;
        inet.setTransferLimit(bound);
        try {
            EXPECT_EQ(inet.OpenURL(url), QString(bound, 'x'));
            EXPECT_FALSE(over);
        } catch (const NumberedError& e) {
            EXPECT_TRUE(over);
            EXPECT_EQ(e.Number(), InetControl::ErrorRetrieval);
            EXPECT_NE(e.Description().find("larger than 4 KB"), std::string::npos)
                << e.Description();
        }
        // Removed so a file from the previous path cannot pass this path's size check.
        QFile::remove(file);
        const long result = platform::browser::DownloadToFile(url, file, 60, 120, bound);
        EXPECT_EQ(result, over ? platform::browser::DownloadErrorNotFound : 0);
        // QFileInfo reports size 0 for a missing file, so the refused cases pass whether the file
        // is absent or empty.
        EXPECT_EQ(QFileInfo(file).size(), over ? 0 : bound);
    }
}

// The default limit is 16 MiB. The route announces one byte more, sends no body and holds the
// connection open. With a 600 time-out, only a refusal based on the declared length can end each
// call promptly.
TEST(InetControl, TheRealBoundIs16MBAsADeclaredLengthShows) {
    EXPECT_EQ(InetControl().TransferLimit(), 16 * 1024 * 1024);
    // Refused at the declared length, before any of the body is read; the server would
    // hold the connection open past every time-out below.
    HttpTestServer server;
    server.route("/big", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.length = 16 * 1024 * 1024 + 1;
        r.hold = true;
        return r;
    });
    const QString url = server.url("/big").toString();
    InetControl inet;
    inet.setRequestTimeout(600);
    try {
        inet.OpenURL(url);
        ADD_FAILURE() << "the answer was taken";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.Number(), InetControl::ErrorRetrieval);
        EXPECT_NE(e.Description().find("larger than 16 MB"), std::string::npos) << e.Description();
    }
    QTemporaryDir dir;
    EXPECT_EQ(platform::browser::DownloadToFile(url, dir.filePath("big.tmp"), 600, 600),
              platform::browser::DownloadErrorNotFound);
}
