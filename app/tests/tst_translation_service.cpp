/*
 * Drives the main window's translator through whole translations against a local HTTP server that
 * stands in for the translation service and the update site. Each test begins with init(), which
 * forces the machine online, builds a fresh LocalSite that answers the home form and the /result
 * post, and resets the exchange, the translator's controls and the service browser. The window,
 * the script and the settings hook live for the whole run. A test's leftovers are therefore caught
 * by translatesAfterwards(), which runs one good translation and expects only it to land.
 * Messages, sounds and opened files are read back from the records the script clears in init().
 */
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/browser/NetworkState.h"
#include "platform/browser/WebBrowser.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/TextBox.h"
#include "support/DesktopScript.h"
#include "support/LocalHttpServer.h"
#include "translation/LanguagePairs.h"
#include "pages/translator/TranslationExchange.h"
#include "translation/clsUpdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <corvel/Corvel.h>
#include <functional>

using namespace platform::desktop;

namespace {

// The translation service and the maker's site, played on 127.0.0.1; its answers may be
// kept a while, as the real site's are.
class LocalSite : public LocalHttpServer {
public:
    // Every answer carries a one-hour max-age, so the browser side may keep it as a real site's
    // would. An empty type leaves the content type the base Answer starts with.
    struct Answer : LocalHttpServer::Answer {
        Answer(int status = 200, QByteArray body = {}, QByteArray type = {}, bool silent = false) {
            this->status = status;
            this->body = std::move(body);
            if (!type.isEmpty())
                this->type = std::move(type);
            this->silent = silent;
            cacheControl = "max-age=3600";
        }
    };
    using Request = LocalHttpServer::Request;

    // Takes handlers that build this class's Answer and converts each result to the base Answer,
    // which is what the base server registers.
    void on(const QByteArray& path, std::function<Answer(const Request&)> handler) {
        LocalHttpServer::on(path, [handler = std::move(handler)](const Request& r) {
            return LocalHttpServer::Answer(handler(r));
        });
    }
    // Serves fixed HTML at a path with status 200; the handler holds its own copy of the page.
    void page(const QByteArray& path, const QByteArray& html) {
        on(path, [html](const Request&) { return Answer{200, html}; });
    }
};

// The service's home page: the form with every pair the program can send.
QByteArray HomePage() {
    // One unquoted option per pair: the value is the pair code and the text is the display name.
    // The form posts lp and trtext to /result; a home page without trtext takes the failure path,
    // as serviceFailuresTakeTheFailurePath shows.
    QByteArray options;
    for (const auto& pair : LanguagePairs::All())
        options += QByteArray("<option value=") + pair.code + ">" + pair.display;
    return "<html><body><form name=frmTrText method=post action=/result><select name=lp>" +
           options + "</select><textarea name=trtext></textarea></form></body></html>";
}

// Reads one field of a form-encoded POST body. '+' becomes a space first because QUrlQuery leaves
// '+' alone; a literal plus arrives as %2B and survives FullyDecoded. Example:
// lp=en_fr&trtext=caf%C3%A9+ok gives 'café ok' for trtext.
QString formField(const QByteArray& body, const QString& name) {
    QByteArray plusDecoded = body;
    plusDecoded.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(plusDecoded)).queryItemValue(name, QUrl::FullyDecoded);
}

// The result page names the pair and the text it was sent.
void AnswerTranslations(LocalSite& site) {
    site.page("/", HomePage());
    site.on("/result", [](const LocalSite::Request& r) {
        // Echoes 'code:text' into a second textarea named p, behind a decoy first one, so a pass
        // shows the exchange reads the second element. For example, lp=en_fr and trtext=hello give
        // 'en_fr:hello'. Escaping lets '&' and '<' come back literally.
        const QString result = formField(r.body, "lp") + ":" + formField(r.body, "trtext");
        return LocalSite::Answer{200, "<textarea name=p>first</textarea><textarea name=p>" +
                                          result.toHtmlEscaped().toUtf8() + "</textarea>"};
    });
}

// Builds count space-separated tokens, so words(3) is 'w0 w1 w2'. It is used to sit exactly on, or
// one past, the 200-word limit.
QString words(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("w%1").arg(i);
    return list.join(QLatin1Char(' '));
}

} // namespace

// Qt runs these slots in declaration order, with init() and cleanup() around each test. Each _data
// slot supplies rows to the test of the same name.
class TranslationServiceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void roundTripSendsPairAndTextAndPlacesTheResult();
    void secondTranslationAppendsOrReplaces();
    void serviceFailuresTakeTheFailurePath_data();
    void serviceFailuresTakeTheFailurePath();
    void resultWithoutSecondElementGivesAnEmptyTranslation();
    void resultThatFailsToLoadTakesTheFailurePath_data();
    void resultThatFailsToLoadTakesTheFailurePath();
    void stopWhileConnecting();
    void stopWhileTranslating();
    void refusalsBeforeSending_data();
    void refusalsBeforeSending();
    void wordLimitStatusAndAcceptance();
    void offlineMachineAsksFirst();
    void updateCheckAnswers_data();
    void updateCheckAnswers();
    void updateCheckAlwaysFetchesAnew();

private:
    // Shortcuts into the window: the translator page's exchange, and the text of status panel 1,
    // where the translator writes its progress.
    TranslationExchange& exchange() { return form_->Translator->Exchange(); }
    QString status() const { return form_->StatusBar1->Panel(1)->Text(); }
    // Selects a pair by its display text, then calls the combo's click handler explicitly; that
    // call is what sets PairCode, for example en_fr for English to French.
    void pick(const QString& pair);
    // Types the text and presses button 0, Translate; the stop tests press button 1 to stop.
    void translate(const QString& text);
    QStringList messageTitles() const;
    void translatesAfterwards();

    // The script and window are built once in initTestCase and shared by every test; the site is
    // rebuilt for each test in init().
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<LocalSite> site_;
    std::unique_ptr<Form1> form_;
};

void TranslationServiceTest::initTestCase() {
    script_ = std::make_unique<DesktopScript>();
    // A settings or character repair would end the program; here the tests go on.
    modSettings::SetEndProgram([] {});
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->Form_Activate();
}

void TranslationServiceTest::cleanupTestCase() {
    form_.reset();
    script_.reset();
}

void TranslationServiceTest::init() {
    // Forces the online check to pass, so the offline prompt appears only where a test sets the
    // override itself.
    platform::browser::SetOnlineOverride(true);
    site_ = std::make_unique<LocalSite>();
    AnswerTranslations(*site_);
    // Each test starts where the window is after start-up: nothing picked, empty boxes,
    // options off, no request, and the service browser on an empty page.
    exchange().Stop();
    exchange().PendingText.clear();
    // The exchange fetches its form from this test's site.
    exchange().SetHomePage(site_->url("/"));
    form_->Translator->Combo1->setCurrentIndex(-1);
    form_->Translator->Check1[0]->setChecked(false);
    form_->Translator->Check1[1]->setChecked(false);
    form_->Translator->Text1->SetText(QString());
    form_->Translator->Text2->SetText(QString());
    // The spy exists before Navigate2, so a DocumentComplete raised during the call is not missed.
    // Waiting for it keeps an earlier page load from landing in this test.
    QSignalSpy blank(&exchange().WB2(), &platform::browser::WebBrowser::DocumentComplete);
    exchange().WB2().Navigate2(QStringLiteral("about:blank"));
    QTRY_VERIFY(!blank.isEmpty());
    // Messages appear as plain boxes, where the script answers them.
    modSettings::Settings().AgentOn = QStringLiteral("0");
    // Clearing last means each test's records hold only its own messages, sounds and opened files.
    script_->clearRecords();
}

void TranslationServiceTest::cleanup() {
    // Restores the 60 s timeout that some tests cut to 500 ms. Destroying the site closes its
    // port, and nullopt gives the online check back to the platform.
    exchange().WB2().setRequestTimeout(60000);
    site_.reset();
    platform::browser::SetOnlineOverride(std::nullopt);
}

void TranslationServiceTest::pick(const QString& pair) {
    form_->Translator->Combo1->setCurrentIndex(form_->Translator->Combo1->findText(pair));
    form_->Translator->Combo1_Click();
}

void TranslationServiceTest::translate(const QString& text) {
    form_->Translator->Text1->SetText(text);
    form_->Translator->Corvel1_Click(0);
}

// A translation that goes through, the service answering as init() sets it up. Whatever an
// earlier request had left to come (a form sent again, a late answer) has come by its end.
void TranslationServiceTest::translatesAfterwards() {
    // Re-installs the good handlers, the home page and the long timeout, undoing whatever the
    // calling test changed.
    AnswerTranslations(*site_);
    exchange().SetHomePage(site_->url("/"));
    exchange().WB2().setRequestTimeout(60000);
    MessageBox::clearShown();
    pick(QStringLiteral("English to French"));
    // Replace mode, so Text2 ends holding only this result whatever an earlier request left there.
    form_->Translator->Check1[0]->setChecked(true);
    translate(QStringLiteral("afterwards"));
    QTRY_COMPARE(status(), QStringLiteral("Translation Completed..."));
    QCOMPARE(form_->Translator->Text2->Text(), QStringLiteral("en_fr:afterwards"));
    QCOMPARE(MessageBox::shown().size(), 0);
}

QStringList TranslationServiceTest::messageTitles() const {
    QStringList titles;
    for (const ShownMessage& m : MessageBox::shown())
        titles << m.title;
    return titles;
}

void TranslationServiceTest::roundTripSendsPairAndTextAndPlacesTheResult() {
    pick(QStringLiteral("English to French"));
    QCOMPARE(exchange().PairCode, QStringLiteral("en_fr"));
    // Accented letters, an ampersand and a CR LF exercise form encoding on the way out and HTML
    // escaping on the way back.
    const QString text = QString::fromUtf8("Gr\u00fc\u00dfe & caf\u00e9\r\nsecond line");
    translate(text);
    // Checked right after the click, before the event loop runs: the status and the disabled boxes
    // are set synchronously.
    QCOMPARE(status(), QStringLiteral("Connecting, Please Wait..."));
    QVERIFY(!form_->Translator->Text1->isEnabled() && !form_->Translator->Combo1->isEnabled());
    QTRY_COMPARE(status(), QStringLiteral("Translation Completed..."));
    QCOMPARE(form_->Translator->Text2->Text(), "en_fr:" + text);
    QVERIFY(form_->Translator->Text1->isEnabled() && form_->Translator->Text2->isEnabled() && form_->Translator->Combo1->isEnabled());
    QVERIFY(form_->Translator->Corvel1[0]->isEnabled());
    const QStringList sounds = SoundPlayer::played();
    // Exactly two sounds: start when sending and done when the result is placed.
    QCOMPARE(sounds.size(), 2);
    QVERIFY(sounds[0].endsWith("start.wav") && sounds[1].endsWith("done.wav"));
    // Success leaves RequestActive set, whereas the failure tests expect it cleared.
    QVERIFY(exchange().RequestActive);
    QVERIFY(exchange().PendingText.isEmpty());
}

// Unchecked, a second result is appended after a blank line (CR LF CR LF); with Check1[0] checked
// it replaces the box's text.
void TranslationServiceTest::secondTranslationAppendsOrReplaces() {
    pick(QStringLiteral("German to English"));
    translate(QStringLiteral("eins"));
    QTRY_COMPARE(status(), QStringLiteral("Translation Completed..."));
    translate(QStringLiteral("zwei"));
    QTRY_COMPARE(form_->Translator->Text2->Text(), QStringLiteral("de_en:eins\r\n\r\nde_en:zwei"));
    form_->Translator->Check1[0]->setChecked(true);
    translate(QStringLiteral("drei"));
    QTRY_COMPARE(form_->Translator->Text2->Text(), QStringLiteral("de_en:drei"));
}

void TranslationServiceTest::serviceFailuresTakeTheFailurePath_data() {
    QTest::addColumn<QString>("home");
    // /broken serves a form with no trtext field. 'closed port' is not a path but a marker for the
    // unanswered case.
    QTest::newRow("home page without trtext") << "/broken";
    QTest::newRow("service does not answer") << "closed port";
}

void TranslationServiceTest::serviceFailuresTakeTheFailurePath() {
    QFETCH(QString, home);
    site_->page("/broken", "<form name=frmTrText><select name=lp></select></form>");
    if (home == "closed port") {
        // Listens on a port the system picks and never serves it, so the exchange's connection
        // gets no page.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        exchange().SetHomePage(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    } else {
        exchange().SetHomePage(site_->url(home));
    }
    pick(QStringLiteral("English to French"));
    translate(QStringLiteral("hello"));
    // Both causes end in the same message with Error ID 91 and box code 16.
    QTRY_COMPARE(messageTitles(), QStringList{"Translation Failed"});
    const ShownMessage shown = MessageBox::shown().front();
    QCOMPARE(shown.code, 16);
    QVERIFY(shown.prompt.contains("Error ID: 91\r\n\r\nThis error may occur"));
    QCOMPARE(status(), QStringLiteral("Translation Failed..."));
    QVERIFY(form_->Translator->Text1->isEnabled() && form_->Translator->Corvel1[0]->isEnabled());
    QVERIFY(!exchange().RequestActive);
    // The troubleshooting help opens, once, where the help pages are installed.
    QCOMPARE(Shell::opened().size(), 1);
    QVERIFY(Shell::opened().first().endsWith("/data/help/files/troub.htm"));
}

void TranslationServiceTest::resultWithoutSecondElementGivesAnEmptyTranslation() {
    // Only one p textarea: this still counts as completed, with an empty translation and the done
    // sound.
    site_->page("/result", "<textarea name=p>only one</textarea>");
    pick(QStringLiteral("English to French"));
    translate(QStringLiteral("hello"));
    QTRY_COMPARE(status(), QStringLiteral("Translation Completed..."));
    QCOMPARE(form_->Translator->Text2->Text(), QString());
    QVERIFY(SoundPlayer::played().last().endsWith("done.wav"));
}

void TranslationServiceTest::resultThatFailsToLoadTakesTheFailurePath_data() {
    // Each row pairs a fault with the Error ID the message should show. A cut or reset connection
    // shares one ID, silence and an unfinished body share another, and an HTTP 500 shows its
    // status number.
    QTest::addColumn<int>("fault");
    QTest::addColumn<long>("errorId");
    enum { ClosedMidAnswer, Reset, NoAnswer, LengthNeverComes, ServerError };
    // The hex values pass through int, so the expected IDs are the negative numbers the message
    // prints.
    const long notFound = static_cast<int>(0x800C0005u);
    const long timeout = static_cast<int>(0x800C000Bu);
    QTest::newRow("connection closed mid-answer") << int(ClosedMidAnswer) << notFound;
    QTest::newRow("connection reset") << int(Reset) << notFound;
    QTest::newRow("no answer") << int(NoAnswer) << timeout;
    QTest::newRow("a length that never comes") << int(LengthNeverComes) << timeout;
    QTest::newRow("server error") << int(ServerError) << 500L;
}

void TranslationServiceTest::resultThatFailsToLoadTakesTheFailurePath() {
    QFETCH(int, fault);
    QFETCH(long, errorId);
    site_->on("/result", [fault](const LocalSite::Request&) {
        LocalSite::Answer a{200, "<textarea name=p>a</textarea><textarea name=p>partial"};
        // The cases follow the enum order above. 0 promises 1000 bytes and sends fewer; 1 resets;
        // 2 stays silent; 3 promises 1000 bytes and holds the connection open; any other sends a
        // complete page with status 500.
        switch (fault) {
        case 0:
            a.length = 1000;
            break;
        case 1:
            a.reset = true;
            break;
        case 2:
            a.silent = true;
            break;
        case 3:
            a.length = 1000;
            a.hold = true;
            break;
        default:
            a.status = 500;
            a.body += "</textarea>";
            break;
        }
        return a;
    });
    // 500 ms lets the two silent cases time out quickly instead of after the 60 s default.
    exchange().WB2().setRequestTimeout(500);
    pick(QStringLiteral("English to French"));
    translate(QStringLiteral("hello"));
    QTRY_COMPARE(messageTitles(), QStringList{"Translation Failed"});
    QVERIFY(MessageBox::shown().front().prompt.contains(
        QStringLiteral("Error ID: %1\r\n").arg(errorId)));
    QCOMPARE(status(), QStringLiteral("Translation Failed..."));
    QCOMPARE(form_->Translator->Text2->Text(), QString());
    QVERIFY(!exchange().RequestActive);
    QVERIFY(form_->Translator->Text1->isEnabled() && form_->Translator->Corvel1[0]->isEnabled());
    // Failure must not end with the done sound.
    QVERIFY(!SoundPlayer::played().last().endsWith("done.wav"));
    // The form went out once: the network layer did not send it again on its own.
    translatesAfterwards();
    // Only POSTs count. 'hello' then 'afterwards' shows the failed form went out exactly once.
    QStringList posted;
    for (const LocalSite::Request& r : site_->requests)
        if (r.method == "POST")
            posted << formField(r.body, "trtext");
    QCOMPARE(posted, (QStringList{"hello", "afterwards"}));
}

void TranslationServiceTest::stopWhileConnecting() {
    // A silent home page leaves the exchange connecting after its single GET.
    site_->on("/", [](const LocalSite::Request&) { return LocalSite::Answer{200, {}, {}, true}; });
    pick(QStringLiteral("English to French"));
    translate(QStringLiteral("hello"));
    QTRY_COMPARE(site_->requests.size(), 1);
    QCOMPARE(status(), QStringLiteral("Connecting, Please Wait..."));
    // Stop ends the request at once; the browser is then sent back to about:blank.
    form_->Translator->Corvel1_Click(1);
    QVERIFY(!exchange().RequestActive);
    QTRY_COMPARE(exchange().WB2().LocationURL(), QStringLiteral("about:blank"));
    // PendingText empties after the event loop runs, hence QTRY.
    QTRY_VERIFY(exchange().PendingText.isEmpty());
    QCOMPARE(status(), QStringLiteral("Ready..."));
    QVERIFY(form_->Translator->Text1->isEnabled());
    // Still one request: no form was posted after the stop.
    QCOMPARE(site_->requests.size(), 1);
}

void TranslationServiceTest::stopWhileTranslating() {
    site_->on("/result", [](const LocalSite::Request&) {
        return LocalSite::Answer{200, {}, {}, true};
    });
    pick(QStringLiteral("English to French"));
    translate(QStringLiteral("hello"));
    // Two requests, the home GET and the form POST, mean the exchange is now waiting on the silent
    // result.
    QTRY_COMPARE(site_->requests.size(), 2);
    QCOMPARE(status(), QStringLiteral("Translating, Please Wait..."));
    form_->Translator->Corvel1_Click(1);
    // Stop sets Ready synchronously, before the browser has left the page.
    QCOMPARE(status(), QStringLiteral("Ready..."));
    QTRY_COMPARE(exchange().WB2().LocationURL(), QStringLiteral("about:blank"));
    QVERIFY(form_->Translator->Text1->isEnabled() && form_->Translator->Corvel1[0]->isEnabled());
    QCOMPARE(form_->Translator->Text2->Text(), QString());
    // The stopped request leaves nothing behind to fail or fill in a later one.
    translatesAfterwards();
}

void TranslationServiceTest::refusalsBeforeSending_data() {
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    // Each row is refused before any request: no pair, empty text, or one word over the limit. The
    // last hint names the excess, 201 - 200 = 1.
    QTest::newRow("nothing picked") << ""
                                    << "hello"
                                    << "Please first select a dictionary to use.";
    QTest::newRow("empty text") << "English to French"
                                << ""
                                << "Before you can translate you need to type some text.";
    QTest::newRow("201 words") << "English to French" << words(201)
                               << "You can only translate upto 200 words, please remove 1 "
                                  "word(s) from the textbox.";
}

void TranslationServiceTest::refusalsBeforeSending() {
    QFETCH(QString, pair);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    if (!pair.isEmpty())
        pick(pair);
    translate(text);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().front().prompt, hint);
    // Hints use box code 64, where the failure tests see 16.
    QCOMPARE(MessageBox::shown().front().code, 64);
    QVERIFY(SoundPlayer::played().isEmpty());
    QVERIFY(form_->Translator->Text1->isEnabled());
    // Nothing went out: the next translation's requests are the only ones.
    translatesAfterwards();
    // Two requests, the home GET and the 'afterwards' POST, so the refused text never went out.
    QCOMPARE(site_->requests.size(), 2);
    QCOMPARE(formField(site_->requests[1].body, "trtext"), QStringLiteral("afterwards"));
}

void TranslationServiceTest::wordLimitStatusAndAcceptance() {
    // The status panel follows Text1 as it changes: no text leaves 200 words, 201 asks to remove
    // 1, and exactly 200 is counted.
    pick(QStringLiteral("English to French"));
    form_->Translator->Text1->SetText(QString());
    QCOMPARE(status(), QStringLiteral("You can type 200 More Word(s)."));
    form_->Translator->Text1->SetText(words(201));
    QCOMPARE(status(), QStringLiteral("Please Remove 1 word(s) from the textbox."));
    form_->Translator->Text1->SetText(words(200));
    QCOMPARE(status(), QStringLiteral("There are 200 words in the textbox."));
    // Exactly 200 words is sent and translated, so the limit is inclusive.
    form_->Translator->Corvel1_Click(0);
    QTRY_COMPARE(status(), QStringLiteral("Translation Completed..."));
    QCOMPARE(form_->Translator->Text2->Text(), "en_fr:" + words(200));
}

void TranslationServiceTest::offlineMachineAsksFirst() {
    // Reported offline, Translate asks first with box code 65. Cancel stops before any request; OK
    // goes on.
    platform::browser::SetOnlineOverride(false);
    pick(QStringLiteral("English to French"));
    MessageBox::setNextAnswer(MsgResult::Cancel);
    translate(QStringLiteral("hello"));
    QCOMPARE(messageTitles(), QStringList{"Computer is Offline"});
    QCOMPARE(MessageBox::shown().front().code, 65);

    // Nothing went out for the cancelled one: the next one's requests are the only ones.
    MessageBox::setNextAnswer(MsgResult::Ok);
    translate(QStringLiteral("hello"));
    QTRY_COMPARE(status(), QStringLiteral("Translation Completed..."));
    // Two requests, the home GET and the accepted POST, so the cancelled attempt sent nothing.
    QCOMPARE(site_->requests.size(), 2);
}

void TranslationServiceTest::updateCheckAnswers_data() {
    // Each row gives the online state, the status and body served for the version file, and the
    // scripted button the box returns. It also gives the expected prompt, box code, and whether
    // the product home opens.
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("opensHome");
    QTest::newRow("newer, Yes") << true << 200 << QByteArray("1") << 6
                                << "Congratulations! New version is now available. Would you "
                                   "like to download it now?"
                                << 36 << true;
    QTest::newRow("newer, No") << true << 200 << QByteArray("1") << 7
                               << "Congratulations! New version is now available. Would you "
                                  "like to download it now?"
                               << 36 << false;
    QTest::newRow("none") << true << 200 << QByteArray("0") << 1
                          << "No updates available, You are using the latest version." << 64
                          << false;
    // Only the exact bodies '1' and '0' are understood; '1' with CR LF is treated as an error and
    // opens the home page.
    QTest::newRow("1 CR LF") << true << 200 << QByteArray("1\r\n") << 1
                             << "There was an error while checking for updates.\r\n\r\nThe "
                                "program will now open the product homepage, click OK to "
                                "continue."
                             << 48 << true;
    // A 404 gives the connection error even though its body reads '0'.
    QTest::newRow("server error") << true << 404 << QByteArray("0") << 1
                                  << "There was an error while checking for updates.\r\nThe "
                                     "program was unable to connect to the server, please try "
                                     "again later."
                                  << 48 << true;
    // Offline, nothing is fetched and the title changes to the no-connection one.
    QTest::newRow("offline machine")
        << false << 200 << QByteArray("0") << 1
        << "You need to be connected to the internet to check for updates." << 64 << false;
}

void TranslationServiceTest::updateCheckAnswers() {
    QFETCH(bool, online);
    QFETCH(int, status);
    QFETCH(QByteArray, content);
    QFETCH(int, answer);
    QFETCH(QString, prompt);
    QFETCH(int, code);
    QFETCH(bool, opensHome);
    platform::browser::SetOnlineOverride(online);
    // The version file's path under the base URL handed to clsUpdate. The handler copies the row's
    // values.
    site_->on("/parlavox/update/v1.9.txt", [=](const LocalSite::Request&) {
        return LocalSite::Answer{status, content, "text/plain"};
    });
    MessageBox::setNextAnswer(answer);
    // Check4Update returns only after its message has been shown and answered, so the checks below
    // run synchronously.
    clsUpdate(site_->url(""), form_.get()).Check4Update();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().front().prompt, prompt);
    QCOMPARE(MessageBox::shown().front().code, code);
    QCOMPARE(MessageBox::shown().front().title,
             online ? QStringLiteral("Parlavox") : QStringLiteral("No Internet Connection Found"));
    // The home page opened is the base URL plus /parlavox.
    QCOMPARE(Shell::opened(), opensHome ? QStringList{site_->url("/parlavox")} : QStringList());
    QCOMPARE(site_->requests.size(), online ? 1 : 0);
}

void TranslationServiceTest::updateCheckAlwaysFetchesAnew() {
    // Two checks against an answer cacheable for an hour must still give two requests, so each
    // check bypasses the cache.
    site_->on("/parlavox/update/v1.9.txt", [](const LocalSite::Request&) {
        return LocalSite::Answer{200, "0", "text/plain"};
    });
    clsUpdate(site_->url(""), form_.get()).Check4Update();
    clsUpdate(site_->url(""), form_.get()).Check4Update();
    QCOMPARE(site_->requests.size(), 2); // despite the answer's max-age
}

QTEST_MAIN(TranslationServiceTest)
#include "tst_translation_service.moc"
