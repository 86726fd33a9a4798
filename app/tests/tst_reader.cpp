// The Reader page: cleaning before reading, text-file encodings, the open dialog and its
// filters, each kind of document opened into the preview and read, the web preview's
// events and what it may fetch, and the failures.
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/agent/AgentBalloon.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/desktop/BalloonTip.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/MessageBox.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "shell/clsPages.h"
#include "speech/AgentHost.h"
#include "speech/OpenDialog.h"
#include "speech/ReaderText.h"
#include "speech/VoiceList.h"
#include "support/DesktopScript.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <corvel/Corvel.h>
#include <platform/browser/WebBrowser.h>

using platform::browser::WebBrowser;
using platform::desktop::MessageBox;

namespace {

// Answers every request with a small page and counts the requests.
class CountingServer : public QTcpServer {
public:
    // Listens on the loopback address at a port the system picks, which base() reads back. Each
    // request is logged by its path, the second space-separated word of the request line. It is
    // then answered with the same short HTML page and the connection is closed.
    CountingServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    paths << QString::fromLatin1(request.split(' ').value(1));
                    const QByteArray body = "<html><body><p>Next page</p></body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    // With Connection: close the client sees where the reply ends; the socket
                    // deletes itself once it has disconnected.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    // A request of the test's own, answered in turn: what the page had asked before it has
    // been seen by the time this returns true.
    bool barrier() {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, serverPort());
        if (!socket.waitForConnected(5000))
            return false;
        socket.write("GET /barrier HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The spy is made after write, but no signal is delivered until wait() runs the event
        // loop, so the disconnect can't be missed.
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        // True only when the server closed this socket within five seconds and the last logged
        // path is the barrier's own.
        return closed.wait(5000) && paths.endsWith(QStringLiteral("/barrier"));
    }
    QStringList paths;
};

// The folder of files shipped beside the test binary; initTestCase copies the character file from
// it.
QString Shipped() {
    return QCoreApplication::applicationDirPath() + "/data/updates/";
}

} // namespace

// Each private slot is one test; init and cleanup run around every one, and a slot ending in _data
// feeds rows to the slot of the same name.
class ReaderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    // Built by init and destroyed by cleanup, so no preview or page state carries from one test to
    // the next.
    std::unique_ptr<Form1> form_;
    // Temporary folder set as XDG_DATA_HOME for the whole run.
    QTemporaryDir dataHome_;
    // Holds the fixture files for the whole run, so a later fixture with the same name overwrites
    // the earlier one.
    QTemporaryDir files_;
    // Each filter the open dialog was asked with, in order. init empties it, so a comparison also
    // shows how often the dialog opened in the current test.
    QStringList filters_;

    // Text of status panel 1; every test expects it back at "Ready..." when it is done.
    QString status() const { return form_->StatusBar1->Panel(1)->Text(); }
    WebBrowser* wb3() const { return WebBrowser::In(form_->Reader->WB3); }

    // Writes the bytes to a file of that name in files_ and returns its path. If the file can't be
    // opened the path is empty, which willPick then treats as a cancel.
    QString fixture(const QString& name, const QByteArray& bytes) {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }
    // The person picks this file in the open dialog (an empty path cancels).
    void willPick(const QString& path) {
        // Replaces any earlier answerer, and stays in place for later dialogs until another
        // willPick or cleanup.
        OpenDialog::SetAnswerer([this, path](const QString& filter) {
            filters_ << filter;
            return path;
        });
    }
    // As the person does it: a click on the option.
    void choose(int kind) {
        // Clicks a few pixels in from the left edge, on the indicator, so the choice goes through
        // the widget's own click handling rather than a direct setChecked.
        QRadioButton* option = form_->Reader->Option1.value(kind);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QVERIFY(option->isChecked());
    }
    bool openWebPage(const QString& path) {
        // The spy exists before the click, so a DocumentComplete sent during Corvel6_Click still
        // counts. The result is true only when the load finished within five seconds at this
        // file's URL.
        QSignalSpy complete(wb3(), &WebBrowser::DocumentComplete);
        willPick(path);
        form_->Reader->Corvel6_Click(0);
        return complete.wait(5000) && wb3()->LocationURL() == QUrl::fromLocalFile(path).toString();
    }

private slots:
    void initTestCase() {
        // Set before any Form1 exists, so the character is looked for in this temporary data home.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        const QString chars = dataHome_.path() + "/speaking-agent/chars/";
        QDir().mkpath(chars);
        QFile::copy(Shipped() + "rodovo.acs", chars + "rodovo.acs");
    }
    void init() {
        // The settings path points into the script's config home, and defaults are written before
        // Form1 is built, so each test's form loads from a fresh settings file.
        script_ = std::make_unique<DesktopScript>();
        const QString folder = script_->configHome() + "/Quillmere/Parlavox/";
        QDir().mkpath(folder);
        modMain::SettingsPath = folder + "settings.ini";
        modSettings::WriteDefaultSettings();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        // Stops whatever the character began while the form loaded, so every test starts with it
        // idle.
        AgentHost::CurrentCharacter().StopAll();
        // A messenger whose first callback answers "0"; the unreadable-file test swaps in "1" so
        // that the character presents messages.
        modMain::SetAgentMessenger({[] { return QStringLiteral("0"); }, {}});
        // False sends notices to a message box; the notice test sets it per row to get a balloon
        // tip instead.
        modMain::IsXPPlus = false;
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Without this a finished page load leaves Read disabled, as readIsOffWhileThePageLoads
        // shows.
        form_->ListFilled = true;
        form_->Pages->ShowPage(3);
        // The start-up page in the web preview has arrived.
        QTRY_VERIFY(!wb3()->Busy());
        // Cleared after setup, so only what the test itself triggers is recorded.
        filters_.clear();
        script_->clearRecords();
    }
    void cleanup() {
        // The answerer captures this; it is cleared first so that no later dialog reaches it. The
        // form then goes before the agent and the script, the reverse of the order init built them
        // in.
        OpenDialog::SetAnswerer({});
        form_.reset();
        AgentHost::DestroyAgent1();
        script_.reset();
    }

    // The rows pin down an order: bars become spaces, then asterisk pairs go, then space pairs go
    // before equals pairs, and dash pairs go after asterisk pairs. Pairs are taken left to right,
    // so an odd run leaves one mark.
    void cleaningBeforeReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("plain text stays") << "Hello, world."
                                          << "Hello, world.";
        QTest::newRow("bar becomes a space") << "a|b"
                                             << "a b";
        // Bars first: "a|b||c" becomes "a b  c", and that space pair then goes, giving "a bc".
        QTest::newRow("bars make spaces, then pairs go") << "a|b||c"
                                                         << "a bc";
        QTest::newRow("double asterisks go") << "**bold** and ***"
                                             << "bold and *";
        QTest::newRow("two spaces go") << "a  b"
                                       << "ab";
        QTest::newRow("three spaces leave one") << "a   b"
                                                << "a b";
        QTest::newRow("four spaces leave none") << "a    b"
                                                << "ab";
        QTest::newRow("dashes in pairs") << "well--known ---"
                                         << "wellknown -";
        // Equals pairs go after the space step, so "x == y" keeps both of its spaces once "==" is
        // removed.
        QTest::newRow("equals in pairs") << "x == y, ==="
                                         << "x  y, =";
        QTest::newRow("bars then spaces") << "a | b"
                                          << "a b";
        // "a || b" becomes four spaces, which are two pairs, so nothing is left between a and b.
        QTest::newRow("bars around spaces") << "a || b"
                                            << "ab";
        QTest::newRow("a rule of dashes") << "-----\r\nTitle\r\n====="
                                          << "-\r\nTitle\r\n=";
        // Asterisks go first, giving "----  ==  ====". The space pairs then go, giving
        // "----======", and the dash and equals pairs leave nothing.
        QTest::newRow("only markings") << "----  ==**  ===="
                                       << "";
        QTest::newRow("line breaks stay") << "one\r\ntwo"
                                          << "one\r\ntwo";
        QTest::newRow("single marks stay") << "a-b=c*d"
                                           << "a-b=c*d";
        // A step that takes marks out can join what a later step takes out.
        QTest::newRow("asterisks join dashes") << "a-**-b"
                                               << "ab";
        QTest::newRow("asterisks join spaces") << "a **b"
                                               << "a b";
        // "x=  =y" loses its space pair to become "x==y", and that equals pair then goes.
        QTest::newRow("spaces join equals") << "x=  =y"
                                            << "xy";
    }
    void cleaningBeforeReading() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(ReaderText::Clean(text), cleaned);
        // What stands before the text (the speech tags) is left as it is.
        const QString lead = QStringLiteral("\\Spd=150\\ ** -- |");
        // The second argument is how many leading characters to leave alone. The lead holds "**",
        // "--" and "|", which would otherwise change, so an equal lead shows it was not touched.
        QCOMPARE(ReaderText::Clean(lead + text, lead.size()), lead + cleaned);
    }

    // Valid UTF-8 is read as UTF-8, and an EF BB BF mark at the start is dropped. Otherwise the
    // rows expect every byte to be read as Windows-1252. A leading FF FE selects UTF-16
    // little-endian.
    void textFileEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("plain\r\ntext") << "plain\r\ntext";
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << u"café €"_qs;
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                       "na\xC3\xAFve")
                                         << u"naïve"_qs;
        QTest::newRow("windows-1252")
            << QByteArray("caf\xE9 \x80 \x93quoted\x94") << u"café € “quoted”"_qs;
        // One line that is not UTF-8 decides for the whole file, earlier lines included.
        QTest::newRow("1252 found late")
            << QByteArray("\xC3\xA9t\xC3\xA9\r\nna\xEFve") << u"Ã©tÃ©\r\nnaïve"_qs;
        // The lone lead byte at the end is not valid UTF-8, so the whole file falls back and that
        // byte shows as one 1252 character.
        QTest::newRow("cut sequence at the end") << QByteArray("abc\xC3") << u"abcÃ"_qs;
        // A UTF-8 encoded surrogate is rejected, so each of the three bytes decodes on its own as
        // 1252.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << u"í\u00A0\u20AC"_qs;
        // Bytes with no 1252 meaning come out as the control characters of the same value, not
        // dropped or replaced.
        QTest::newRow("undefined 1252 bytes")
            << QByteArray("\x81\x8D\x8F\x90\x9D") << u"\u0081\u008D\u008F\u0090\u009D"_qs;
        // The length is given because the bytes hold nulls, which would end a plain C string right
        // after the mark.
        QTest::newRow("utf-16 little end") << QByteArray("\xFF\xFEh\0i\0", 6) << u"hi"_qs;
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void textFileEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ReaderText::DecodeTextFile(bytes), text);
    }

    // Turns the "description|patterns|..." list into Qt's form. Pairs are joined by ";;",
    // semicolons between patterns become spaces, and the patterns in parentheses replace any
    // already in the description, so "(*.htm)" grows to "(*.htm *.html)" and "All" gains "(*.*)".
    void dialogFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("text") << "Text Files (*.txt)|*.txt"
                              << "Text Files (*.txt)";
        QTest::newRow("every pattern shown") << "HTML Document (*.htm)|*.htm;*.html"
                                             << "HTML Document (*.htm *.html)";
        QTest::newRow("two filters") << "Text (*.txt)|*.txt|All|*.*"
                                     << "Text (*.txt);;All (*.*)";
    }
    void dialogFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, desktop);
        QCOMPARE(OpenDialog::DesktopFilter(filter), desktop);
    }

    // The option index, whether the web preview shows instead of the text box, and the filter the
    // open dialog will get.
    void choosingAKindSetsUpThePage_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("filter");
        QTest::newRow("text file") << 0 << false << "Text Files (*.txt)|*.txt";
        QTest::newRow("RTF file") << 1 << false << "RichText Files (*.rtf)|*.rtf";
        QTest::newRow("web page") << 2 << true << "HTML Document (*.htm)|*.htm;*.html";
    }
    void choosingAKindSetsUpThePage() {
        QFETCH(int, option);
        QFETCH(bool, web);
        QFETCH(QString, filter);
        // Read is disabled first, so the test shows that choosing a kind enables it again.
        form_->Reader->Corvel6[1]->SetEnabled(false);
        choose(3); // from the clipboard kind, which changes everything
        choose(option);
        // ReadKind counts from one, so option 0 gives kind 1.
        QCOMPARE(form_->Reader->ReadKind, option + 1);
        QCOMPARE(form_->Reader->OpenFilter, filter);
        QCOMPARE(form_->Reader->RTB1->isVisible(), !web);
        QCOMPARE(form_->Reader->WB3->isVisible(), web);
        // Buttons 3 and 4 (back and forward) show only for web pages.
        QCOMPARE(form_->Reader->Corvel6[3]->isVisible(), web);
        QCOMPARE(form_->Reader->Corvel6[4]->isVisible(), web);
        QVERIFY(form_->Reader->Corvel6[0]->Enabled());
        QVERIFY(form_->Reader->Corvel6[1]->Enabled());
        QCOMPARE(status(), QString("Ready..."));
    }

    void textFilesOpenInTheirEncoding_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("preview");
        // The lone "\n" comes out as "\r\n" in the preview, so line breaks become CR LF after
        // decoding.
        QTest::newRow("utf-8") << 0 << QByteArray("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\ne")
                               << u"Crème brûlé\r\ne"_qs;
        QTest::newRow("windows-1252")
            << 0 << QByteArray("Cr\xE8me br\xFBl\xE9\r\ne") << u"Crème brûlé\r\ne"_qs;
        // Before any choice the dialog has no filter and the file still opens.
        QTest::newRow("no kind chosen") << -1 << QByteArray("Just text") << u"Just text"_qs;
    }
    void textFilesOpenInTheirEncoding() {
        QFETCH(int, option);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, preview);
        // A negative option skips choose and leaves the kind as init set it.
        if (option >= 0)
            choose(option);
        willPick(fixture("file.txt", bytes));
        form_->Reader->Corvel6_Click(0);
        // The dialog opened exactly once and got only the description part, or an empty filter
        // when no kind had been chosen.
        QCOMPARE(filters_, QStringList{option < 0 ? QString() : QString("Text Files (*.txt)")});
        QCOMPARE(form_->Reader->RTB1->Text(), preview);
        // This text has no markings, so the cleaned text to read is the same as the preview.
        QCOMPARE(form_->Reader->TextToRead(), preview);
        QCOMPARE(status(), QString("Ready..."));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void rtfFilesOpenFormatted() {
        choose(1);
        // The RTF holds markings, a bold run and a 1252 escape; the preview must keep the marks as
        // text and the bold as formatting.
        willPick(fixture("letter.rtf",
                         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                         "\\pard\\f0\\fs20 Dear **friend**, a \\b bold\\b0  caf\\'e9 --\\par\r\n"
                         "Second | line\\par\r\n}"));
        form_->Reader->Corvel6_Click(0);
        QCOMPARE(filters_, QStringList{"RichText Files (*.rtf)"});
        // Checked with startsWith because paragraph breaks may follow. The space after "\b0" ends
        // the control word, so just one of its two spaces stays before "café".
        QVERIFY(
            form_->Reader->RTB1->Text().startsWith(u"Dear **friend**, a bold café --\r\nSecond | line"_qs));
        QVERIFY(!form_->Reader->RTB1->Text().contains("rtf"));
        const int bold = form_->Reader->RTB1->Text().indexOf("bold");
        form_->Reader->RTB1->SetSelStart(bold);
        form_->Reader->RTB1->SetSelLength(4);
        QCOMPARE(form_->Reader->RTB1->SelBold(), std::optional<bool>(true));
        // Cleaning turns "café --" into "café " by taking out the dash pair. "Second | line"
        // becomes three spaces, one pair of which goes, giving "Second line", and the "**" around
        // friend go as well.
        QVERIFY(form_->Reader->TextToRead().startsWith(
            u"Dear friend, a bold café \r\nSecond line"_qs));
    }

    void webPagesShowWithoutScriptsAndReadTheirVisibleText() {
        choose(2);
        // The script would write INJECTED and redirect away, and onload would replace the body
        // with GONE; none of that may reach the preview or the read text.
        const QString page =
            fixture("page.html",
                    "<html><head><title>Page</title><style>p { color: red }</style>"
                    "<script>document.write('INJECTED'); location.href = 'http://example.invalid/';"
                    "</script></head><body onload=\"document.body.innerHTML='GONE'\">"
                    "<h1>Greetings</h1><p>Hello <b>world</b> -- all of it.</p>"
                    "<noscript>No scripts here</noscript></body></html>");
        QSignalSpy begin(wb3(), &WebBrowser::DownloadBegin);
        QVERIFY(openWebPage(page));
        // Exactly one download began, so the script's redirect started no second load.
        QCOMPARE(begin.count(), 1);
        QVERIFY(wb3()->Silent());
        QVERIFY(form_->Reader->Corvel6[1]->Enabled());
        QCOMPARE(status(), QString("Ready..."));
        const QString text = form_->Reader->TextToRead();
        QVERIFY2(text.startsWith("Greetings"), qPrintable(text));
        // The dashes go after the space step, so "world -- all" keeps both spaces: "world  all".
        QVERIFY(text.contains("Hello world  all of it."));
        QVERIFY(!text.contains("INJECTED"));
        QVERIFY(!text.contains("GONE"));
        QVERIFY(!text.contains("<"));
        // The live document is checked too, not only the read text, which shows the onload handler
        // never ran.
        QCOMPARE(wb3()->Document().body().innerText().contains("GONE"), false);
    }

    void readIsOffWhileThePageLoads() {
        choose(2);
        const QString page = fixture("p.htm", "<p>Loading</p>");
        QSignalSpy complete(wb3(), &WebBrowser::DocumentComplete);
        // Starts true, so the check below fails if DownloadBegin never fired and the lambda never
        // ran.
        bool enabledAtBegin = true;
        // Read's state is sampled the moment the download starts, before the load finishes.
        connect(wb3(), &WebBrowser::DownloadBegin, this,
                [&] { enabledAtBegin = form_->Reader->Corvel6[1]->Enabled(); });
        willPick(page);
        form_->Reader->Corvel6_Click(0);
        QVERIFY(complete.wait(5000));
        QVERIFY(!enabledAtBegin);
        QVERIFY(form_->Reader->Corvel6[1]->Enabled());
        // Until the window has been activated once, a finished load leaves Read off.
        form_->ListFilled = false;
        form_->Reader->Corvel6_Click(0);
        QVERIFY(complete.wait(5000));
        QVERIFY(!form_->Reader->Corvel6[1]->Enabled());
    }

    void aLocalPageFetchesNothingFromTheWebUntilALinkIsFollowed() {
        CountingServer server;
        QVERIFY(server.isListening());
        choose(2);
        // A local page whose stylesheet, background image and picture are all on the counting
        // server, plus a link to a page there.
        const QString page =
            fixture("remote.html", ("<html><head><link rel=\"stylesheet\" href=\"" + server.base() +
                                    "/style.css\"></head><body style=\"background-image: url(" +
                                    server.base() + "/back.png)\"><img src=\"" + server.base() +
                                    "/picture.png\">"
                                    "<p>Text</p><p><a href=\"" +
                                    server.base() +
                                    "/next.html\">next</a></p></body>"
                                    "</html>")
                                       .toUtf8());
        QVERIFY(openWebPage(page));
        // The barrier makes sure any request the page had already sent has been logged; only the
        // barrier's own path may be there.
        QVERIFY(server.barrier());
        QCOMPARE(server.paths, QStringList{"/barrier"});
        // Cleared so the checks below see only the request the link makes.
        server.paths.clear();

        // The person follows the link: that page loads from the web.
        auto* view = form_->Reader->WB3->findChild<QTextBrowser*>();
        QVERIFY(view);
        const QTextCursor link = view->document()->find("next");
        QVERIFY(!link.isNull());
        QSignalSpy complete(wb3(), &WebBrowser::DocumentComplete);
        const QRect at = view->cursorRect(link);
        // cursorRect gives the cursor's place at the end of "next", so four pixels to the left
        // lands on the link itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center() - QPoint(4, 0));
        QVERIFY(complete.wait(5000));
        // Only the linked page was fetched; the local page's resources still were not.
        QCOMPARE(server.paths, QStringList{"/next.html"});
        QCOMPARE(form_->Reader->TextToRead(), QString("Next page"));

        // Back to the local page: again nothing from the web.
        form_->Reader->Corvel6_Click(3);
        QVERIFY(complete.wait(5000));
        QVERIFY(server.barrier());
        // The earlier /next.html plus the barrier: going back fetched nothing new.
        QCOMPARE(server.paths, (QStringList{"/next.html", "/barrier"}));
        // Button 4 goes forward again, and its page's text is what will be read.
        form_->Reader->Corvel6_Click(4);
        QVERIFY(complete.wait(5000));
        QCOMPARE(form_->Reader->TextToRead(), QString("Next page"));
    }

    void backAndForwardWithNowhereToGoDoNothing() {
        choose(2);
        WebBrowser* browser = wb3();
        const QString before = browser->LocationURL();
        QSignalSpy navigations(browser, &WebBrowser::BeforeNavigate2);
        // Forward with no history: the location stays, no message appears, and the status is
        // unchanged.
        form_->Reader->Corvel6_Click(4);
        QCOMPARE(browser->LocationURL(), before);
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(status(), QString("Ready..."));
        // The navigations of a page opened afterwards are the only ones: Forward started none.
        const QString page = fixture("after.htm", "<p>After</p>");
        QVERIFY(openWebPage(page));
        QStringList to;
        // Argument 1 of each BeforeNavigate2 is the URL being opened.
        for (const QList<QVariant>& navigation : navigations)
            to << navigation.at(1).toString();
        // The two expected entries are those of opening the page, so any extra one would have come
        // from Forward.
        QCOMPARE(to, (QStringList{"about:blank", QUrl::fromLocalFile(page).toString()}));
    }

    void clipboardTextGoesIntoThePreview() {
        // A bold document before: the clipboard's text still comes plain.
        form_->Reader->RTB1->SetTextRTF("{\\rtf1\\ansi \\b\\i\\fs40 Bold\\par}");
        platform::desktop::Clipboard::SetText("Copied -- text\r\nsecond line");
        choose(3);
        QCOMPARE(form_->Reader->ReadKind, 4);
        QCOMPARE(form_->Reader->RTB1->Text(), QString("Copied -- text\r\nsecond line"));
        // The form's RTBTemp receives the same text as the preview.
        QCOMPARE(form_->RTBTemp->Text(), form_->Reader->RTB1->Text());
        form_->Reader->RTB1->SetSelStart(0);
        form_->Reader->RTB1->SetSelLength(form_->Reader->RTB1->TextLength());
        // Only the first family of a comma-separated font name is compared.
        QCOMPARE(form_->Reader->RTB1->SelFontName().value_or(QString()).section(',', 0, 0).trimmed(),
                 QString("Arial"));
        QCOMPARE(form_->Reader->RTB1->SelFontSize(), std::optional<double>(10));
        QCOMPARE(form_->Reader->RTB1->SelColor(), std::optional<QColor>(QColor(0, 0, 0)));
        QCOMPARE(form_->Reader->RTB1->SelBold(), std::optional<bool>(false));
        QCOMPARE(form_->Reader->RTB1->SelItalic(), std::optional<bool>(false));
        // Open is disabled for the clipboard kind.
        QVERIFY(!form_->Reader->Corvel6[0]->Enabled());
        // "Copied -- text" loses its dash pair and keeps both spaces around it.
        QCOMPARE(form_->Reader->TextToRead(), QString("Copied  text\r\nsecond line"));

        // The open button does nothing; a later copy needs the option again.
        OpenDialog::SetAnswerer([](const QString&) -> QString {
            // Any call to the dialog fails the test, so the click below must not reach it.
            QTest::qFail("no dialog for the clipboard", __FILE__, __LINE__);
            return {};
        });
        form_->Reader->Corvel6_Click(0);
        platform::desktop::Clipboard::SetText("Later");
        // The preview doesn't follow the clipboard; the option has to be clicked again to pick up
        // "Later".
        QCOMPARE(form_->Reader->RTB1->Text(), QString("Copied -- text\r\nsecond line"));
        choose(3);
        QCOMPARE(form_->Reader->RTB1->Text(), QString("Later"));
    }

    void aCancelledDialogKeepsThePreview() {
        choose(0);
        willPick(fixture("a.txt", "First"));
        form_->Reader->Corvel6_Click(0);
        // An empty answer cancels: the first file stays in the preview, no message is shown and
        // the status is back to Ready.
        willPick(QString());
        form_->Reader->Corvel6_Click(0);
        QCOMPARE(form_->Reader->RTB1->Text(), QString("First"));
        QCOMPARE(status(), QString("Ready..."));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void anUnreadableFileGivesTheAccessMessage_data() {
        QTest::addColumn<QString>("path");
        // A folder and a file that doesn't exist both fail to open as a file.
        QTest::newRow("a folder") << QDir::tempPath();
        QTest::newRow("gone meanwhile") << QDir::tempPath() + "/no-such-file-here.txt";
    }
    void anUnreadableFileGivesTheAccessMessage() {
        QFETCH(QString, path);
        choose(0);
        willPick(fixture("kept.txt", "Kept"));
        form_->Reader->Corvel6_Click(0);
        // Even with the character presenting messages, this one is a plain box.
        modMain::SetAgentMessenger({[] { return QStringLiteral("1"); },
                                    [](const QString&, int, const QString&) -> short {
                                        // Failing inside the speak callback shows the message
                                        // never went through the character.
                                        QTest::qFail("spoken", __FILE__, __LINE__);
                                        return 1;
                                    }});
        willPick(path);
        form_->Reader->Corvel6_Click(0);
        // Exactly one box, with code 64 and the program's title, while the earlier "Kept" stays in
        // the preview.
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt, QString("There was an error accessing the specified File."));
        QCOMPARE(shown[0].code, 64);
        QCOMPARE(shown[0].title, QString("Parlavox"));
        QCOMPARE(form_->Reader->RTB1->Text(), QString("Kept"));
        QCOMPARE(status(), QString("Ready..."));
    }

    void readingWithNothingToReadGivesTheNotice_data() {
        QTest::addColumn<bool>("balloon");
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("content");
        // Whether a balloon is used, the kind, and the file's content; empty content means no file
        // is opened.
        QTest::newRow("nothing opened, message") << false << 0 << QByteArray();
        QTest::newRow("nothing opened, balloon") << true << 0 << QByteArray();
        // The asterisks go, giving "----  ====  --", then the space pair, giving "----====--", and
        // the dash and equals pairs leave nothing to read.
        QTest::newRow("only markings") << false << 0 << QByteArray("----  ====**  --");
        // The web kind before any page has been opened also gives the notice.
        QTest::newRow("web page without a page") << true << 2 << QByteArray();
    }
    void readingWithNothingToReadGivesTheNotice() {
        QFETCH(bool, balloon);
        QFETCH(int, option);
        QFETCH(QByteArray, content);
        const QString notice =
            "There is no text to Read, You first need to select the format & open the document.";
        // True shows the notice as a balloon tip, false as a message box.
        modMain::IsXPPlus = balloon;
        choose(option);
        if (!content.isEmpty()) {
            willPick(fixture("marks.txt", content));
            form_->Reader->Corvel6_Click(0);
        }
        form_->Reader->Corvel6_Click(1);
        if (balloon) {
            QVERIFY(MessageBox::shown().isEmpty());
            auto* tip = platform::desktop::BalloonTip::Current();
            QVERIFY(tip);
            QCOMPARE(tip->text(), notice);
            QCOMPARE(tip->title(), QString("Parlavox"));
            // Hidden here so the tip doesn't linger into the next row.
            platform::desktop::BalloonTip::HideCurrent();
        } else {
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown()[0].prompt, notice);
            QCOMPARE(MessageBox::shown()[0].code, 64);
        }
        // The notice starts no speech or animation.
        QVERIFY(!AgentHost::CurrentCharacter().IsBusy());
        QCOMPARE(status(), QString("Ready..."));
    }

    void readSpeaksTheCleanedTextAndStopEndsIt() {
        // The test needs a speech engine for the voice set in the options.
        QVERIFY(VoiceList::HasEngine(form_->Options->txtTTS));
        auto& character = AgentHost::CurrentCharacter();
        // A balloon that shows the whole saying at once and stays: it shows what is spoken.
        character.Balloon().SetStyle(0x021C0001);
        // The spy exists before Read is clicked, so the start signal can't be missed.
        QSignalSpy started(&character, &platform::agent::AgentCharacter::SpeakingStarted);
        choose(0);
        // This cleans to "Read this line aloud.": the "**" pairs go and the bar becomes a space.
        willPick(fixture("read.txt", "Read **this** line|aloud."));
        form_->Reader->Corvel6_Click(0);
        form_->Reader->Corvel6_Click(1);
        // Busy and playing "read" right after the click, before speaking has begun.
        QVERIFY(character.IsBusy());
        QCOMPARE(character.CurrentAnimation(), QString("read"));
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        // Waited for, because the balloon text appears only once speaking is under way.
        QTRY_COMPARE(character.Balloon().ShownText(), QString("Read this line aloud."));
        QCOMPARE(status(), QString("Ready..."));
        // Button 2 stops reading, and the character is idle as soon as the click returns.
        form_->Reader->Corvel6_Click(2);
        QVERIFY(!character.IsBusy());
        QCOMPARE(status(), QString("Ready..."));
        QVERIFY(MessageBox::shown().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs each slot with its data rows; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ReaderTest)
#include "tst_reader.moc"
