/*
 * Tests of WebBrowser against an HttpTestServer on the local machine and against files in
 * temporary folders. EventLog turns each browser signal into a line of text, so a whole load can
 * be compared with an expected sequence. loads() arms a wait for DocumentComplete, runs the action
 * that starts a navigation, and reports whether the document finished in time. Most tests build
 * their own server and browser, and the cases inside a test often get a fresh browser each, so
 * events and history from one case never reach the next.
 */
#include "platform/browser/WebBrowser.h"

#include "HttpTestServer.h"
#include "QtPrinters.h"
#include "platform/NumberedError.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using platform::NumberedError;
using platform::browser::HtmlDocument;
using platform::browser::WebBrowser;

namespace {

// Writes down every event of a browser, in order, with the frame checked on the way.
struct EventLog {
    // Each connection appends one line for its signal. They are made without a context object, so
    // they last as long as the browser does.
    explicit EventLog(WebBrowser& browser) {
        QObject::connect(&browser, &WebBrowser::BeforeNavigate2,
                         [this](QObject*, const QString& url, int, const QString&,
                                const QByteArray&, const QString&,
                                bool*) { add("BeforeNavigate2 " + url); });
        QObject::connect(&browser, &WebBrowser::DownloadBegin, [this] { add("DownloadBegin"); });
        QObject::connect(&browser, &WebBrowser::ProgressChange, [this](int, int) {
            // A run of ProgressChange signals in a row becomes one entry. A load that reports
            // three progress steps back to back still logs a single "ProgressChange", which keeps
            // the expected sequences independent of how often progress is reported.
            if (events.isEmpty() || events.back() != "ProgressChange")
                add("ProgressChange");
        });
        QObject::connect(&browser, &WebBrowser::NavigateComplete2,
                         [this](QObject*, const QString&) { add("NavigateComplete2"); });
        QObject::connect(&browser, &WebBrowser::TitleChange,
                         [this](const QString& title) { add("TitleChange " + title); });
        QObject::connect(&browser, &WebBrowser::DownloadComplete,
                         [this] { add("DownloadComplete"); });
        QObject::connect(&browser, &WebBrowser::NavigateError,
                         [this](QObject*, const QString&, int, bool*) { add("NavigateError"); });
        QObject::connect(&browser, &WebBrowser::DocumentComplete,
                         [this, &browser](QObject* frame, const QString& url) {
                             // For the top frame the argument is empty, so the line reads
                             // "DocumentComplete <url>". Any other frame gives "DocumentComplete
                             // (sub-frame) <url>", which will not match the expected top-frame
                             // entries.
                             add(QStringLiteral("DocumentComplete%1 ")
                                     .arg(frame == browser.Object() ? "" : " (sub-frame)") +
                                 url);
                         });
    }
    void add(const QString& event) { events.append(event); }
    QStringList events;
};

// The spy is made before start() runs, so it is already connected when the load begins. The result
// is false if no DocumentComplete arrives within ms, 5000 by default.
bool loads(WebBrowser& browser, const std::function<void()>& start, int ms = 5000) {
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    start();
    return done.wait(ms);
}

} // namespace

// A page from the server, about:blank and a local file each produce the same eight events in the
// same order. Only the URL and the title differ between them.
TEST(WebBrowser, EventsOfAPageArriveInABrowsersOrder) {
    HttpTestServer server;
    server.page("/page", "<html><head><title>The Page</title></head><body>Hi</body></html>");
    QTemporaryDir dir;
    const QString file = dir.filePath("local.htm");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<title>Local</title><p>from disk</p>");
    out.close();

    struct Case {
        QString address;
        QString url;
        QString title;
    };
    // The file is given as a plain path but reported as a file URL. about:blank has no title, so
    // its name is its address.
    const Case cases[] = {
        {server.url("/page").toString(), server.url("/page").toString(), "The Page"},
        {"about:blank", "about:blank", "about:blank"},
        {file, QUrl::fromLocalFile(file).toString(), "Local"},
    };
    for (const Case& c : cases) {
        // A new browser and log for each case, so no late event of an earlier case can end up in
        // this one.
        WebBrowser browser;
        EventLog log(browser);
        QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
        browser.Navigate2(c.address);
        // Only BeforeNavigate2 comes before the call returns; the rest through the loop.
        EXPECT_EQ(log.events, QStringList{"BeforeNavigate2 " + c.url});
        ASSERT_TRUE(done.wait(5000)) << c.address.toStdString();
        // Load-wide events wrap the document ones: DownloadBegin comes first and DownloadComplete
        // comes after the title. ProgressChange appears on both sides of the body, and
        // DocumentComplete is last.
        const QStringList expected = {"BeforeNavigate2 " + c.url, "DownloadBegin",
                                      "ProgressChange",           "NavigateComplete2",
                                      "TitleChange " + c.title,   "DownloadComplete",
                                      "ProgressChange",           "DocumentComplete " + c.url};
        EXPECT_EQ(log.events, expected);
        EXPECT_EQ(browser.LocationURL(), c.url);
        EXPECT_EQ(browser.LocationName(), c.title);
    }
}

// A second call on the same host returns the same browser instead of making another one, and that
// browser is a child of the host.
TEST(WebBrowser, InFillsAPlaceholderOnce) {
    QWidget host;
    WebBrowser* first = WebBrowser::In(&host);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WebBrowser::In(&host), first);
    EXPECT_EQ(first->parentWidget(), &host);
}

TEST(WebBrowser, DocumentIsNullBeforeTheFirstPage) {
    WebBrowser browser;
    // Before any navigation there is no document at all, not an empty one.
    EXPECT_TRUE(browser.Document().isNull());
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(QStringLiteral("about:blank")); }));
    EXPECT_EQ(browser.Document().body().innerText(), QString());
}

// In offline mode the server page is not fetched: the server gets no request, and the load still
// ends in DocumentComplete, with a NavigateError before it. Local files still load.
TEST(WebBrowser, OfflineMakesNoNetworkRequest) {
    HttpTestServer server;
    server.page("/page", "<p>online text</p>");
    QTemporaryDir dir;
    QFile local(dir.filePath("a.html"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("<p>local text</p>");
    local.close();

    WebBrowser browser;
    browser.setOffline(true);
    EventLog log(browser);
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/page").toString()); }));
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_TRUE(log.events.contains("NavigateError"));
    EXPECT_FALSE(browser.Document().body().innerText().contains("online text"));

    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(local.fileName()); }));
    EXPECT_EQ(browser.Document().body().innerText(), QStringLiteral("local text"));

    // A DownloadBegin handler may still turn the load online, as the program does.
    QObject::connect(&browser, &WebBrowser::DownloadBegin, [&] { browser.setOffline(false); });
    // This succeeds only because the DownloadBegin handler connected just above turns offline mode
    // off while the load is under way.
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/page").toString()); }));
    EXPECT_EQ(browser.Document().body().innerText(), QStringLiteral("online text"));
}

// History with two pages. At "two", forward fails. Back goes to "one", and a second back fails.
// Forward returns to "two". Going back to "one" and then opening about:blank drops "two" from the
// forward list.
TEST(WebBrowser, HistoryGoesBackAndForward) {
    HttpTestServer server;
    server.page("/one", "<title>one</title>");
    server.page("/two", "<title>two</title>");
    WebBrowser browser;
    // Only NumberedError is caught, and it must carry 0x80004005. An action that returns normally
    // counts as a failure.
    auto expectError = [](const std::function<void()>& action) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.Number(), 0x80004005L);
        }
    };
    expectError([&] { browser.GoBack(); });
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/one").toString()); }));
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/two").toString()); }));
    expectError([&] { browser.GoForward(); });
    ASSERT_TRUE(loads(browser, [&] { browser.GoBack(); }));
    EXPECT_EQ(browser.LocationName(), QStringLiteral("one"));
    expectError([&] { browser.GoBack(); });
    ASSERT_TRUE(loads(browser, [&] { browser.GoForward(); }));
    EXPECT_EQ(browser.LocationName(), QStringLiteral("two"));
    // A new page after going back drops the forward entries.
    ASSERT_TRUE(loads(browser, [&] { browser.GoBack(); }));
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(QStringLiteral("about:blank")); }));
    expectError([&] { browser.GoForward(); });
}

TEST(WebBrowser, StopEndsTheLoadWithoutFurtherEvents) {
    HttpTestServer server;
    // The route sets silent. The test below finds the browser still busy after the request
    // arrives, so this load can only end through Stop.
    server.route("/hang", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.silent = true;
        return r;
    });
    server.page("/after", "<p>after</p>");
    WebBrowser browser;
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(QStringLiteral("about:blank")); }));
    const HtmlDocument before = browser.Document();
    EventLog log(browser);
    browser.Navigate(server.url("/hang").toString());
    // Waiting for the server to see the request makes sure Stop interrupts a load that is really
    // in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/hang") == 1; }, 5000));
    EXPECT_TRUE(browser.Busy());
    browser.Stop();
    // Events up to and including Stop are counted here, so "later" holds only what follows the
    // stop.
    const int seen = log.events.size();
    EXPECT_FALSE(browser.Busy());
    // A stopped load leaves the earlier about:blank document in place.
    EXPECT_TRUE(browser.Document() == before);

    // Stopped before its first event: a local page shows nothing at all.
    browser.Navigate(QStringLiteral("about:blank"));
    browser.Stop();
    // A later load runs to its end; nothing of the stopped ones comes before or among its
    // events.
    const QString after = server.url("/after").toString();
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(after); }));
    const QStringList later = log.events.mid(seen);
    // At least three entries are required before later[0], later[1] and back() are read.
    ASSERT_GE(later.size(), 3) << later.join(" | ").toStdString();
    EXPECT_EQ(later[0], "BeforeNavigate2 about:blank");
    EXPECT_EQ(later[1], "BeforeNavigate2 " + after);
    EXPECT_EQ(later.back(), "DocumentComplete " + after);
    // A single DocumentComplete shows that neither stopped load finished afterwards.
    EXPECT_EQ(later.filter("DocumentComplete").size(), 1) << later.join(" | ").toStdString();
    EXPECT_TRUE(later.filter("NavigateError").isEmpty());
}

// A refused connection and a server that never answers both end in exactly one NavigateError and
// an error page. The page has text but no trtext field.
TEST(WebBrowser, UnreachableOrSilentServerShowsAnErrorPage) {
    HttpTestServer server;
    server.route("/hang", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.silent = true;
        return r;
    });
    // Listening on port 0 takes a free port from the system, and closing the server leaves that
    // port refusing connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();

    for (const QString& address : {refused, server.url("/hang").toString()}) {
        WebBrowser browser;
        // A 300 ms request timeout lets the silent server's case end quickly.
        browser.setRequestTimeout(300);
        QSignalSpy errors(&browser, &WebBrowser::NavigateError);
        ASSERT_TRUE(loads(browser, [&] { browser.Navigate(address); }));
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(browser.Document().all(QStringLiteral("trtext")).length(), 0);
        EXPECT_FALSE(browser.Document().body().innerText().isEmpty());
    }
}

// A POST form and a GET form are both submitted with a value containing umlauts, an em dash and CR
// LF. The encoded fields must reach the server exactly as expected.
TEST(WebBrowser, FormSubmitSendsFieldsAndLoadsTheResult) {
    HttpTestServer server;
    server.page("/", "<html><body><form name=frmTrText method=post action=/translate>"
                     "<select name=lp><option value=nl_en>x<option value=en_fr>y</select>"
                     "<textarea name=trtext></textarea></form></body></html>");
    server.page("/lookup", "<form id=g action=/translate><input name=q></form>");
    server.route("/translate", [](const HttpTestServer::Request& request) {
        HttpTestServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        // The result page echoes the method, then either the POST body or the GET target, into two
        // textareas named p.
        r.body = "<textarea name=p>" + request.method + "</textarea><textarea name=p>" +
                 (request.method == "POST" ? request.body : request.target) + "</textarea>";
        return r;
    });
    struct Case {
        QString page;
        QString form;
        QString field;
        QByteArray sent;
    };
    // In both cases space becomes '+', CR LF becomes %0D%0A and the other characters become UTF-8
    // percent escapes. The POST body lists lp before trtext, because the select comes first in the
    // form.
    const Case cases[] = {
        {"/", "frmTrText", "trtext", "lp=en_fr&trtext=Gr%C3%BC%C3%9Fe+%E2%80%94%0D%0Amerci"},
        {"/lookup", "g", "q", "/translate?q=Gr%C3%BC%C3%9Fe+%E2%80%94%0D%0Amerci"},
    };
    for (const Case& c : cases) {
        WebBrowser browser;
        ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url(c.page).toString()); }));
        HtmlDocument doc = browser.Document();
        if (c.page == "/")
            doc.all("lp").item(0).setValue("en_fr");
        doc.all(c.field).item(0).setValue(QString::fromUtf8("Gr\u00fc\u00dfe \u2014\r\nmerci"));
        ASSERT_TRUE(loads(browser, [&] { doc.all(c.form).item(0).submit(); }));
        // item(1) is the second p textarea, the one holding the body or target the server
        // received.
        EXPECT_EQ(browser.Document().all("p").item(1).value(), QString::fromLatin1(c.sent));
        if (c.page == "/") {
            EXPECT_EQ(server.requests().back().headers.value("content-type"),
                      QByteArray("application/x-www-form-urlencoded"));
        }
    }
}

// A 302 redirect that sets a cookie must lead to the final page. The cookie must be sent there,
// and the page must decode when the browser offers deflate and the server uses it.
TEST(WebBrowser, RedirectsCookiesAndCompression) {
    HttpTestServer server;
    server.route("/start", [&](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.status = 302;
        r.headers = {{"Location", server.url("/final").toEncoded()},
                     {"Set-Cookie", "session=abc; Path=/"}};
        return r;
    });
    server.route("/final", [](const HttpTestServer::Request& request) {
        HttpTestServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        const QByteArray html = "<p>cookie " + request.headers.value("cookie") + "</p>";
        if (request.headers.value("accept-encoding").contains("deflate")) {
            // qCompress puts a 4-byte length in front of the zlib data. Dropping those 4 bytes
            // leaves the stream that a deflate-encoded response carries.
            r.body = qCompress(html).mid(4); // a zlib stream without Qt's length prefix
            r.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        } else {
            r.body = html;
        }
        return r;
    });
    WebBrowser browser;
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/start").toString()); }));
    // After the redirect the location is the final URL, not the one that was asked for.
    EXPECT_EQ(browser.LocationURL(), server.url("/final").toString());
    EXPECT_EQ(browser.Document().body().innerText(), QStringLiteral("cookie session=abc"));
    EXPECT_EQ(server.requests().back().headers.value("accept-encoding").contains("deflate"), true);
}

// Clicks on the view go through the document's click handler. The handler can see the active
// element, and returning false keeps a link from being followed.
TEST(WebBrowser, ClicksReachTheDocumentWhichMayCancelThem) {
    HttpTestServer server;
    server.page("/page", "<p>plain words here</p><p><a href='/next?q=word'>nextlink</a></p>");
    server.page("/next", "<title>next</title>");
    WebBrowser browser;
    // The browser is shown so the view lays out its page. An off-screen browser leaves the view
    // empty (see the off-screen test), and clicks would have nothing to hit.
    browser.resize(400, 300);
    browser.show();
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/page").toString()); }));
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    // Finds the text in the view's document and places a cursor halfway through the match. Then it
    // clicks the centre of that cursor's rectangle in the viewport.
    auto clickOn = [&](const QString& text) {
        const QTextCursor found = view->document()->find(text);
        QTextCursor middle(view->document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(middle).center());
    };

    QStringList clicked;
    bool allow = false;
    // The handler returns allow. While allow is false, each click is reported but cancelled.
    browser.Document().setOnClick([&] {
        const auto active = browser.Document().activeElement();
        clicked << active.tagName() + " " + active.getAttribute("href");
        return allow;
    });
    QSignalSpy navigations(&browser, &WebBrowser::BeforeNavigate2);
    clickOn("words");
    clickOn("nextlink");
    // A click on plain text reports BODY with an empty href. A click on the link reports the
    // anchor and its href as written in the page.
    EXPECT_EQ(clicked, (QStringList{"BODY ", "A /next?q=word"}));
    EXPECT_EQ(browser.LocationURL(), server.url("/page").toString());

    // The allowed click is the only one that navigates.
    allow = true;
    ASSERT_TRUE(loads(browser, [&] { clickOn("nextlink"); }));
    EXPECT_EQ(browser.LocationName(), QStringLiteral("next"));
    // The spy counts from before the cancelled clicks, so one navigation in total shows that those
    // clicks never reached BeforeNavigate2.
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(server.hits("/next"), 1);
}

// Select-all, copy and clear-selection, run in that order, leave the page text on the clipboard
// and nothing selected.
TEST(WebBrowser, ExecWBSelectsCopiesAndClears) {
    WebBrowser browser;
    QTemporaryDir dir;
    QFile page(dir.filePath("p.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>copy me</p>");
    page.close();
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate2(page.fileName()); }));
    // The clipboard is emptied first, so text left there earlier cannot make the test pass.
    QApplication::clipboard()->clear();
    browser.ExecWB(WebBrowser::OLECMDID_SELECTALL, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
    browser.ExecWB(WebBrowser::OLECMDID_COPY, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
    browser.ExecWB(WebBrowser::OLECMDID_CLEARSELECTION, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), QStringLiteral("copy me"));
    EXPECT_TRUE(browser.selectedText().isEmpty());
}

// Each faulty server ends in exactly one NavigateError with the given status, and an error page
// naming the reason. Nothing of the partial body appears, the connection is dropped, and the
// browser ends up idle.
TEST(WebBrowser, FaultyServersEndInANavigationError) {
    using Response = HttpTestServer::Response;
    struct Case {
        const char* name;
        Response response;
        int status; // what NavigateError reports
        const char* reason;
        // Each case leaves room only for the end it is about: a stall of a loaded machine
        // must not end it for another reason first.
        int silenceMs = 60000;
        int deadlineMs = 60000;
    };
    // Every case starts from a text/html answer whose body is "<p>partial</p>", then changes it.
    // The check that "partial" never shows relies on this.
    const auto make = [](auto&& set) {
        Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<p>partial</p>";
        set(r);
        return r;
    };
    // The statuses are written as unsigned literals above INT_MAX and cast, because NavigateError
    // reports its status as an int.
    const int downloadFailure = static_cast<int>(0x800C0008u);
    const int timeout = static_cast<int>(0x800C000Bu);
    const int notFound = static_cast<int>(0x800C0005u);
    const Case cases[] = {
        {"an endless body", make([](Response& r) { r.endless = QByteArray(64 * 1024, 'x'); }),
         downloadFailure, "larger than 4 KB"},
        {"a declared length past the bound", make([](Response& r) {
             r.length = 100 * 1024 * 1024;
             r.hold = true;
         }),
         downloadFailure, "larger than 4 KB"},
        {"one byte at a time, never silent for long", make([](Response& r) {
             // One byte every 50 ms means the connection is never silent for long. Only the 1000
             // ms load deadline can end it, while the 60 s silence limit stays out of the way.
             r.endless = "x";
             r.trickleMs = 50;
         }),
         timeout, "did not arrive within", 60000, 1000},
        {"a length that never comes", make([](Response& r) {
             // The header promises 1000 bytes and hold keeps them back. The 400 ms silence limit
             // ends this case.
             r.length = 1000;
             r.hold = true;
         }),
         timeout, "did not answer in time", 400},
        {"closed before the promised length", make([](Response& r) { r.length = 1000; }), notFound,
         ""},
        {"a reset instead of an answer", make([](Response& r) { r.reset = true; }), notFound, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        server.route("/page", [&](const HttpTestServer::Request&) { return c.response; });
        WebBrowser browser;
        // A 4 KB limit makes the endless body and the 100 MB declared length go past the bound
        // quickly.
        browser.setTransferLimit(4 * 1024);
        browser.setRequestTimeout(c.silenceMs);
        browser.setLoadDeadline(c.deadlineMs);
        QList<int> errors;
        QObject::connect(&browser, &WebBrowser::NavigateError,
                         [&](QObject*, const QString&, int status, bool*) { errors << status; });
        ASSERT_TRUE(loads(
            browser, [&] { browser.Navigate(server.url("/page").toString()); },
            std::min(c.silenceMs, c.deadlineMs) + 5000));
        EXPECT_EQ(errors, QList<int>{c.status});
        const QString text = browser.Document().body().innerText();
        EXPECT_TRUE(text.contains("This page cannot be displayed")) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        EXPECT_FALSE(text.contains("partial"));
        // The transfer was dropped: the server sees its connection closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 10000));
        const qint64 sent = server.bytesSent();
        // Far from endless; how much the network thread takes in before the bound is seen
        // depends on how loaded the machine is.
        EXPECT_LT(sent, 256 * 1024 * 1024);
        // After the error the browser is no longer busy.
        EXPECT_FALSE(browser.Busy());
    }
}

TEST(WebBrowser, APageUpToTheBoundLoadsAndOneByteMoreIsRefused) {
    constexpr qint64 bound = 4 * 1024;
    // page(size) is exactly size bytes: "<p>" plus size - 3 letters x. page(4096) is "<p>"
    // followed by 4093 x.
    const auto page = [](qint64 size) { return "<p>" + QByteArray(size - 3, 'x'); };
    HttpTestServer server;
    for (const qint64 size : {bound, bound + 1}) {
        for (const bool declared : {true, false}) {
            // Routes are named by size and by whether the length is declared: "/4096d", "/4096u",
            // "/4097d" and "/4097u".
            server.route("/" + QByteArray::number(size) + (declared ? "d" : "u"),
                         [=](const HttpTestServer::Request&) {
                             HttpTestServer::Response r;
                             r.headers = {{"Content-Type", "text/html"}};
                             r.body = page(size);
                             // unsized makes the server send the body without a declared length,
                             // so the bound has to be found while reading.
                             r.unsized = !declared;
                             return r;
                         });
        }
    }
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString address;
        bool refused;
    };
    // Writes a file of exactly size bytes and returns its path, or an empty string if the write
    // fails or comes up short.
    const auto file = [&](qint64 size) {
        QFile f(dir.filePath(QString::number(size) + ".html"));
        if (!f.open(QIODevice::WriteOnly) || f.write(page(size)) != size)
            return QString();
        return f.fileName();
    };
    const Case cases[] = {
        {"declared, at the bound", server.url("/4096d").toString(), false},
        {"declared, one byte over", server.url("/4097d").toString(), true},
        {"no length, at the bound", server.url("/4096u").toString(), false},
        {"no length, one byte over", server.url("/4097u").toString(), true},
        {"a file at the bound", file(bound), false},
        {"a file one byte over", file(bound + 1), true},
        {"not a regular file", QStringLiteral("/dev/zero"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebBrowser browser;
        browser.setTransferLimit(bound);
        QSignalSpy errors(&browser, &WebBrowser::NavigateError);
        ASSERT_TRUE(loads(browser, [&] { browser.Navigate(c.address); }));
        EXPECT_EQ(errors.size(), c.refused ? 1 : 0);
        const QString text = browser.Document().body().innerText();
        if (c.refused)
            EXPECT_TRUE(text.contains("cannot be displayed")) << text.toStdString();
        else
            EXPECT_EQ(text, QString(bound - 3, 'x'));
    }
}

TEST(WebBrowser, TheRealBoundIs16MBAsDeclaredLengthsShow) {
    // The default bound is exactly 16 * 1024 * 1024 bytes.
    EXPECT_EQ(platform::browser::DefaultTransferLimit, 16 * 1024 * 1024);
    // The length alone decides: past the bound the load ends before any of the body is
    // read; at the bound it waits for the body, which never comes.
    const struct {
        qint64 length;
        const char* reason;
    } cases[] = {{16 * 1024 * 1024, "did not answer in time"},
                 {16 * 1024 * 1024 + 1, "larger than 16 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        HttpTestServer server;
        server.route("/page", [&](const HttpTestServer::Request&) {
            HttpTestServer::Response r;
            r.headers = {{"Content-Type", "text/html"}};
            r.length = c.length;
            r.hold = true;
            return r;
        });
        WebBrowser browser;
        EXPECT_EQ(browser.TransferLimit(), platform::browser::DefaultTransferLimit);
        // The 400 ms silence limit ends the at-bound case, whose body never comes, quickly with
        // "did not answer in time".
        browser.setRequestTimeout(400);
        ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/page").toString()); }));
        const QString text = browser.Document().body().innerText();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
    }
}

// A POST answered with a connection reset is not sent again. There is one request with the right
// body and one NavigateError.
TEST(WebBrowser, FormPostIsSentOnceEvenWhenTheConnectionIsReset) {
    HttpTestServer server;
    server.page("/", "<form name=frmTrText method=post action=/translate>"
                     "<textarea name=trtext></textarea></form>");
    server.route("/translate", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.reset = true;
        return r;
    });
    WebBrowser browser;
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/").toString()); }));
    QSignalSpy errors(&browser, &WebBrowser::NavigateError);
    browser.Document().all("trtext").item(0).setValue("hello");
    ASSERT_TRUE(loads(browser, [&] { browser.Document().all("frmTrText").item(0).submit(); }));
    // A later request to the same server has been answered: a second attempt of the form
    // would have arrived before it.
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/").toString()); }));
    // One hit on /translate means the reset did not lead to a second POST.
    EXPECT_EQ(server.hits("/translate"), 1);
    for (const HttpTestServer::Request& request : server.requests()) {
        if (request.path() == "/translate") {
            EXPECT_EQ(request.body, QByteArray("trtext=hello"));
        }
    }
    EXPECT_EQ(errors.size(), 1);
}

// A browser that is not shown builds its document model at once but fills its view only when
// shown. A page that arrives while the browser is on screen is in the view by DocumentComplete.
TEST(WebBrowser, ABrowserOffScreenLaysItsPageOutOnlyWhenShown) {
    HttpTestServer server;
    server.page("/page", "<p>shown later</p><p><a href='/x'>a link</a></p>");
    WebBrowser browser;
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/page").toString()); }));
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    // The document model is there at once; the view waits.
    EXPECT_EQ(browser.Document().body().innerText(), QStringLiteral("shown later\r\n\r\na link"));
    EXPECT_TRUE(view->toPlainText().isEmpty());
    browser.resize(300, 200);
    browser.show();
    // This is checked right after show() with no wait, so the layout happens during show itself.
    EXPECT_TRUE(view->toPlainText().contains("shown later"));
    // A page that arrives while on screen is laid out before DocumentComplete.
    server.page("/second", "<p>second page</p>");
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/second").toString()); }));
    EXPECT_TRUE(view->toPlainText().contains("second page"));
}

// A picture whose body never ends is cut off at its bound, and the server sees its connection
// closed.
TEST(WebBrowser, AnEndlessPictureIsDropped) {
    HttpTestServer server;
    server.page("/page", "<p>text</p><img src='/endless.png'>");
    server.route("/endless.png", [](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.headers = {{"Content-Type", "image/png"}};
        r.endless = QByteArray(64 * 1024, 'x');
        return r;
    });
    WebBrowser browser;
    browser.setTransferLimit(8 * 1024); // pictures get half of it
    browser.resize(300, 200);
    browser.show();
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/page").toString()); }));
    // The picture request is waited for separately, after the page's DocumentComplete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/endless.png") == 1; }, 5000));
    // Dropped at the bound: the connection ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 60000));
    const qint64 sent = server.bytesSent();
    // Far below endless; the exact amount depends on how much the machine takes in before the
    // bound is noticed.
    EXPECT_LT(sent, 40 * 1024 * 1024);
}

// A page of about 2 MB gives the same event order as a small one and keeps its first and last
// paragraphs. Stopping after all its bytes have arrived leaves the old document and produces no
// DocumentComplete.
TEST(WebBrowser, ABigPageIsParsedAsideWithEventsInOrderAndStopDropsIt) {
    HttpTestServer server;
    QByteArray big = "<title>big</title><p>first</p>";
    // Paragraphs are added until the page reaches at least 2 MiB, then "last" closes it.
    while (big.size() < 2 * 1024 * 1024)
        big += "<p>Some words of a long page.</p>\n";
    big += "<p>last</p>";
    server.page("/big", big);
    WebBrowser browser;
    EventLog log(browser);
    // The 60 s allowance gives the big page room on a slow machine.
    ASSERT_TRUE(loads(browser, [&] { browser.Navigate(server.url("/big").toString()); }, 60000));
    const QString url = server.url("/big").toString();
    EXPECT_EQ(log.events, (QStringList{"BeforeNavigate2 " + url, "DownloadBegin", "ProgressChange",
                                       "NavigateComplete2", "TitleChange big", "DownloadComplete",
                                       "ProgressChange", "DocumentComplete " + url}));
    const QString text = browser.Document().body().innerText();
    EXPECT_TRUE(text.startsWith("first") && text.endsWith("last"));

    // Stopped once the bytes are in (while, or before, they are parsed): nothing follows.
    bool received = false;
    QObject::connect(&browser, &WebBrowser::ProgressChange,
                     [&](int got, int total) { received = received || (total > 0 && got == total); });
    log.events.clear();
    const HtmlDocument before = browser.Document();
    browser.Navigate(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received; }, 10000));
    browser.Stop();
    // A 1.5 s pause gives any late event of the stopped load time to arrive before the log is
    // checked.
    QTest::qWait(1500);
    EXPECT_FALSE(log.events.contains("DocumentComplete " + url)) << log.events.join(", ").toStdString();
    // The stopped load did not replace the document that was shown before it.
    EXPECT_TRUE(browser.Document() == before);
}
