// The Dictionary page driven as a user would: the word box, the ten buttons, the result
// browser and clicks in a shown meaning, against a dictionary played on 127.0.0.1.
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/DictionaryPage.h"
#include "shell/Form1.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/browser/InetControl.h"
#include "platform/browser/WebBrowser.h"
#include "platform/desktop/BalloonTip.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "platform/richtext/RichTextBox.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "speech/AgentHost.h"
#include "support/DesktopScript.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <corvel/Corvel.h>

using namespace platform::desktop;
using platform::browser::WebBrowser;

namespace {

// Start and End bracket the meaning on the online page; PageFor puts a header before Start and a
// script between the meaning and End.
const QByteArray Start = "<h2 style=\"margin-bottom: 2em;\">";
const QByteArray End = "<td width=\"120\" align=\"center\">";

// The online page of a word: its meaning, a link that says it, and links to other words.
QByteArray PageFor(const QString& word) {
    // The word is HTML-escaped, so "<b>bold</b>" goes in as text and the page shows it as typed.
    const QByteArray w = word.toHtmlEscaped().toUtf8();
    // The script line sits inside the meaning; the lookup test expects "track" absent from what
    // WB1 shows of the stored copy.
    return "<html><body><p>head</p>" + Start + "<b>" + w + "</b> the meaning of " + w +
           "\r\n<script>track()</script>\r\n" + End + "\n</body></html>";
}

// QVERIFY returns from this helper only, so a failed open records a failure while the test goes
// on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Files shipped next to the test executable; initTestCase copies the character file from here.
QString Shipped() {
    return QCoreApplication::applicationDirPath() + "/data/updates/";
}

} // namespace

// All tests share one main window, built once with default settings and a private data home; each
// test gets a fresh definitions folder and a local dictionary site, and init brings the page back
// to an empty, idle state.
class DictionaryPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<LocalHttpServer> site_;
    std::unique_ptr<QTemporaryDir> folder_;
    // A member, so the data home outlives every test; XDG_DATA_HOME points at it from the start.
    QTemporaryDir dataHome_;

    DictionaryPage& page() { return *form_->Dictionary; }
    WebBrowser& wb1() { return page().Browser(); }
    QString status() const { return form_->StatusBar1->Panel(1)->Text(); }
    QString stored(const QString& name) const { return folder_->path() + "/" + name; }
    // The q value of every request the local site received, in order; an empty list means nothing
    // was fetched.
    QStringList queried() const {
        QStringList words;
        for (const auto& r : site_->requests)
            words << r.queryValue("q");
        return words;
    }
    // File names only, so checks do not depend on where the sounds are installed.
    QStringList sounds() const {
        QStringList names;
        for (const QString& s : SoundPlayer::played())
            names << QFileInfo(s).fileName();
        return names;
    }
    // Button 0 is Find Meaning; the tests read the outcome right after this call, and the stop
    // test's timer fires while it is still running.
    void lookUp(const QString& word) {
        page().Text3->setText(word);
        page().Corvel3_Click(0);
    }
    // Waits until WB1 shows the document at path (a file) or the address.
    bool shows(const QString& pathOrAddress) {
        const QString want = pathOrAddress.startsWith("about:")
                                 ? pathOrAddress
                                 : QUrl::fromLocalFile(pathOrAddress).toString();
        return QTest::qWaitFor([&] { return !wb1().Busy() && wb1().LocationURL() == want; }, 5000);
    }
    // An empty id clicks a default HtmlElement, which the plain-text row uses for a click that
    // hits no link.
    void clickOn(const QString& id) {
        const auto document = wb1().Document();
        document.dispatchClick(id.isEmpty() ? platform::browser::HtmlElement()
                                            : document.getElementById(id));
    }

private slots:
    void initTestCase() {
        // Set before anything reads the data home, so the copied character is found under the
        // temporary folder.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        const QString chars = dataHome_.path() + "/speaking-agent/chars/";
        QDir().mkpath(chars);
        QFile::copy(Shipped() + "rodovo.acs", chars + "rodovo.acs");
        script_ = std::make_unique<DesktopScript>();
        modSettings::SetEndProgram([] {});
        const QString settings = script_->configHome() + "/Quillmere/Parlavox/";
        QDir().mkpath(settings);
        // The settings path is set before WriteDefaultSettings, so the defaults land in the test's
        // own config home.
        modMain::SettingsPath = settings + "settings.ini";
        modSettings::WriteDefaultSettings();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->Form_Activate();
        form_->Corvel7_Click(2);
    }
    void cleanupTestCase() {
        form_.reset();
        AgentHost::DestroyAgent1();
        script_.reset();
    }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        DefinitionStore::SetFolder(folder_->path());
        site_ = std::make_unique<LocalHttpServer>();
        // Words starting "zz" get a page without the Start and End markers, which the page treats
        // as no result; every other word gets PageFor's page.
        site_->on("/search", [](const LocalHttpServer::Request& r) {
            const QString word = r.queryValue("q");
            if (word.startsWith("zz"))
                return LocalHttpServer::Answer{200, "<html><body>No entry</body></html>"};
            return LocalHttpServer::Answer{200, PageFor(word)};
        });
        // Every lookup goes to the local site; the long timeout holds off "Time Out" except in the
        // test that lowers it.
        page().SetDictionaryHost(site_->hostAndPort());
        page().Inet1().setRequestTimeout(60);
        // IsXPPlus off makes the empty-word hint a message box; one test turns it on for the
        // balloon tip.
        modMain::IsXPPlus = false;
        modSettings::Settings().AgentOn = "0";
        page().Text3->clear();
        form_->Editor->RichTextBox2->clear();
        // Stop while idle leaves an empty page, progress 0 and "Ready...", the state every test
        // starts from.
        page().Corvel3_Click(2); // "&Stop" while idle: an empty page
        QVERIFY(shows("about:blank"));
        QCOMPARE(form_->ProgressBar1->value(), 0);
        QCOMPARE(status(), QString("Ready..."));
        // Cleared after the reset, so only the test's own boxes and sounds are counted.
        script_->clearRecords();
    }
    void cleanup() {
        // Stops speech from one test so the character is not still busy in the next, where IsBusy
        // is checked.
        if (AgentHost::CurrentCharacterPointer())
            AgentHost::CurrentCharacter().StopAll();
        site_.reset();
        DefinitionStore::SetFolder({});
        folder_.reset();
    }

    void lookupFetchesStoresAndShows() {
        // A fetch reaches progress 100, plays the start and done sounds, sends one request and
        // shows the stored "run.htm".
        lookUp("run");
        QCOMPARE(status(), QString("Lookup Completed..."));
        QCOMPARE(form_->ProgressBar1->value(), 100);
        QCOMPARE(sounds(), (QStringList{"start.wav", "done.wav"}));
        QCOMPARE(queried(), QStringList{"run"});
        QVERIFY(shows(stored("run.htm")));
        QVERIFY(wb1().Document().body().innerText().contains("the meaning of run"));
        QVERIFY(!wb1().Document().body().innerText().contains("track"));
        // The word box keeps the typed word; the controls are back.
        QCOMPARE(page().Text3->text(), QString("run"));
        // A typed lookup leaves SyncWordFromPage off; Back sets it, as backForwardAndTheWordBox
        // shows.
        QVERIFY(!page().SyncWordFromPage);
        for (int i : {0, 1, 3})
            QVERIFY(page().Corvel3[i]->isEnabled());
        QVERIFY(page().Text3->isEnabled());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // With IsXPPlus off the hint is a message box; with it on, a balloon tip whose text lacks the
    // final full stop.
    void emptyWordBoxAsksForAWord() {
        lookUp("");
        QCOMPARE(status(), QString("Ready..."));
        QVERIFY(sounds().isEmpty());
        QVERIFY(site_->requests.isEmpty());
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].prompt,
                 QString("Before you can lookup the dictionary you need to type a word."));
        QCOMPARE(MessageBox::shown()[0].code, 64);

        modMain::IsXPPlus = true;
        script_->clearRecords();
        lookUp("");
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(BalloonTip::Current());
        QCOMPARE(BalloonTip::Current()->text(),
                 QString("Before you can lookup the dictionary you need to type a word"));
        BalloonTip::HideCurrent();
    }

    void storedWordOffersTheStoredCopy_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes shows it offline") << 6;
        QTest::newRow("No fetches it again") << 7;
    }
    void storedWordOffersTheStoredCopy() {
        QFETCH(int, answer);
        // Stored as "Run.htm" while "run" is typed, so the offline check is expected to match
        // regardless of case; Yes shows it with no request, no sounds and progress left at 0, No
        // fetches and stores a new "run.htm".
        Write(stored("Run.htm"), "<HTML><BODY>kept copy</BODY><!ISDEFINITION=TRUE></HTML>\r\n");
        form_->ProgressBar1->setValue(0);
        MessageBox::setNextAnswer(answer);
        lookUp("run");
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].prompt,
                 QString("Meaning of this word is available offline from the history, would you "
                         "like to view it from the history?"));
        QCOMPARE(MessageBox::shown()[0].code, 36);
        QCOMPARE(status(), QString("Lookup Completed..."));
        if (answer == 6) {
            QVERIFY(site_->requests.isEmpty());
            QVERIFY(sounds().isEmpty());
            QCOMPARE(form_->ProgressBar1->value(), 0);
            QVERIFY(shows(stored("Run.htm")));
            QCOMPARE(wb1().Document().body().innerText(), QString("kept copy"));
        } else {
            QCOMPARE(queried(), QStringList{"run"});
            QVERIFY(shows(stored("run.htm")));
            QVERIFY(wb1().Document().body().innerText().contains("the meaning of run"));
        }
    }

    // None of these rows may raise the offline question though "run.htm" exists: "*" and "ru?" are
    // not patterns, " run " is checked untrimmed but fetched trimmed, and the name with ../ parts
    // is sent as typed.
    void offlineCheckMatchesTheNameLiterally_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fetched");
        QTest::newRow("star") << "*" << "*";
        QTest::newRow("question mark") << "ru?" << "ru?";
        QTest::newRow("outer spaces") << " run " << "run";
        QTest::newRow("path to a file outside") << "../../../misc/NoResults" << "../../../misc/NoResults";
    }
    void offlineCheckMatchesTheNameLiterally() {
        QFETCH(QString, typed);
        QFETCH(QString, fetched);
        Write(stored("run.htm"), "<HTML><BODY>kept copy</BODY><!ISDEFINITION=TRUE></HTML>\r\n");
        lookUp(typed);
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(queried(), QStringList{fetched});
        QCOMPARE(status(), QString("Lookup Completed..."));
    }

    // Spaces only: the start sound plays and progress reaches 40, then the lookup ends with no
    // request.
    void spacesOnlyEndWithoutFetching() {
        lookUp("   ");
        QCOMPARE(sounds(), QStringList{"start.wav"});
        QCOMPARE(form_->ProgressBar1->value(), 40);
        QCOMPARE(status(), QString("Lookup Completed..."));
        QVERIFY(site_->requests.isEmpty());
    }

    // A no-result page stops progress at 60, shows the NoResults page and stores nothing under the
    // word.
    void noResultShowsTheNoResultPage() {
        lookUp("zzyzx");
        QCOMPARE(form_->ProgressBar1->value(), 60);
        QCOMPARE(status(), QString("Lookup Completed..."));
        QTRY_COMPARE(wb1().LocationName(), QString("NoResults"));
        QVERIFY(!QFileInfo::exists(stored("zzyzx.htm")));
        // The editor buttons leave the editor alone on this page.
        form_->Editor->RichTextBox2->SetText("mine");
        page().Corvel3_Click(7);
        page().Corvel3_Click(8);
        QCOMPARE(form_->Editor->RichTextBox2->Text(), QString("mine"));
    }

    // A 503 answer after a good lookup: the error box, progress at 40, only the start sound, and
    // WB1 still on the earlier meaning.
    void failedFetchKeepsThePage() {
        lookUp("run");
        QVERIFY(shows(stored("run.htm")));
        script_->clearRecords();
        site_->on("/search",
                  [](const LocalHttpServer::Request&) { return LocalHttpServer::Answer{503, "busy"}; });
        lookUp("walk");
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].title, QString("Error Retriving the data"));
        QCOMPARE(form_->ProgressBar1->value(), 40);
        QCOMPARE(status(), QString("Lookup Completed..."));
        QCOMPARE(sounds(), QStringList{"start.wav"});
        QCOMPARE(wb1().LocationURL(), QUrl::fromLocalFile(stored("run.htm")).toString());
    }

    // A silent answer never replies, so with the timeout lowered to 1 the lookup ends with the
    // "Time Out" box and the word box enabled again.
    void timeOutIsReported() {
        site_->on("/search", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Answer hang;
            hang.silent = true;
            return hang;
        });
        page().Inet1().setRequestTimeout(1);
        lookUp("slow");
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].title, QString("Time Out"));
        QCOMPARE(MessageBox::shown()[0].prompt, QString("Time Out, Please try again later."));
        QCOMPARE(status(), QString("Lookup Completed..."));
        QVERIFY(page().Text3->isEnabled());
    }

    // "run.htm" exists from the first lookup, so answering No to the offline question starts a
    // fetch that never answers; 200 ms in, the timer records the busy state and presses Stop
    // (button 2).
    void stopCancelsARunningFetch() {
        lookUp("run");
        QVERIFY(shows(stored("run.htm")));
        const QByteArray before = [&] {
            QFile f(stored("run.htm"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        site_->on("/search", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Answer hang;
            hang.silent = true;
            return hang;
        });
        script_->clearRecords();
        bool busyDuringFetch = false;
        QTimer::singleShot(200, form_.get(), [&] {
            // Busy means the word box and Find Meaning off, Stop on, and the status showing the
            // waiting text.
            busyDuringFetch = !page().Text3->isEnabled() && !page().Corvel3[0]->isEnabled() &&
                              page().Corvel3[2]->isEnabled() &&
                              status() == "Looking Dictionary, Please Wait...";
            page().Corvel3_Click(2);
        });
        MessageBox::setNextAnswer(7);
        lookUp("run");
        QVERIFY(busyDuringFetch);
        QVERIFY(MessageBox::shown().size() == 1); // only the offline question
        QCOMPARE(form_->ProgressBar1->value(), 0);
        QCOMPARE(status(), QString("Lookup Completed..."));
        QVERIFY(page().Corvel3[0]->isEnabled() && page().Text3->isEnabled());
        QVERIFY(shows("about:blank"));
        QFile f(stored("run.htm"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Stop leaves the stored copy byte for byte as it was.
        QCOMPARE(f.readAll(), before);
    }

    // Return in the word box starts the same lookup as the button.
    void enterInTheWordBoxLooksUp() {
        page().Text3->setText("run");
        page().Text3->setFocus();
        QTest::keyClick(page().Text3, Qt::Key_Return);
        QCOMPARE(queried(), QStringList{"run"});
    }

    // Back (button 1) returns to run.htm and sets SyncWordFromPage, so the word box takes the
    // document's name; Forward (button 3) reaches walk.htm with the status at "Ready...".
    void backForwardAndTheWordBox() {
        lookUp("run");
        QVERIFY(shows(stored("run.htm")));
        lookUp("walk");
        QVERIFY(shows(stored("walk.htm")));
        page().Corvel3_Click(1);
        QVERIFY(shows(stored("run.htm")));
        QVERIFY(page().SyncWordFromPage);
        // Documents reached with Back name themselves in the word box.
        QCOMPARE(page().Text3->text(), wb1().LocationName());
        page().Corvel3_Click(3);
        QVERIFY(shows(stored("walk.htm")));
        QCOMPARE(status(), QString("Ready..."));
    }

    // Button 7 adds the meaning after the existing text even with the caret at 0, so "notes:\r\n"
    // stays in front; button 8 replaces the whole text with it.
    void meaningGoesToTheEditor() {
        lookUp("run");
        QVERIFY(shows(stored("run.htm")));
        const QString meaning = wb1().Document().body().innerText();
        form_->Editor->RichTextBox2->SetText("notes:\r\n");
        form_->Editor->RichTextBox2->SetSelStart(0);
        page().Corvel3_Click(7);
        QCOMPARE(form_->Editor->RichTextBox2->Text(), "notes:\r\n" + meaning);
        page().Corvel3_Click(8);
        QCOMPARE(form_->Editor->RichTextBox2->Text(), meaning);
    }

    // Button 4 reads aloud; on the blank page it only shows the message, after a lookup the
    // character turns busy, and button 5 stops it.
    void readingNeedsText() {
        page().Corvel3_Click(4);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].prompt, QString("There is no text to read."));
        lookUp("run");
        QVERIFY(shows(stored("run.htm")));
        script_->clearRecords();
        page().Corvel3_Click(4);
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(AgentHost::CurrentCharacter().IsBusy());
        page().Corvel3_Click(5);
        QVERIFY(!AgentHost::CurrentCharacter().IsBusy());
    }

    // Button 9 opens the history window as a non-modal child of the main window; the page's
    // pointer clears once it closes.
    void historyButtonOpensTheWordHistory() {
        QVERIFY(!page().frmCache);
        page().Corvel3_Click(9);
        QVERIFY(page().frmCache);
        QCOMPARE(page().frmCache->windowTitle(), QString("Word History"));
        QVERIFY(!page().frmCache->isModal());
        QCOMPARE(page().frmCache->parentWidget(), form_.get());
        page().frmCache->close();
        QTRY_VERIFY(!page().frmCache);
    }

    // Help links open pages from data/help/files through Shell: the absolute key link opens
    // prokey.htm, a relative one opens nothing, and a search link whose query holds PronKey.html
    // opens the key instead of fetching; search links fetch their q word, with the link's markup
    // kept in it.
    void clicksInAMeaning_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("opened"); // help page opened, if any
        QTest::addColumn<QString>("lookedUp"); // word fetched, if any
        QTest::addColumn<QString>("shown");  // file of the folder WB1 goes to, if any
        QTest::addColumn<bool>("spoken");
        QTest::newRow("pronunciation key") << "key" << "prokey.htm" << "" << "" << false;
        QTest::newRow("key link with other text") << "key2" << "" << "" << "" << false;
        QTest::newRow("key link that is also a word link") << "keyq" << "prokey.htm" << "" << "" << false;
        QTest::newRow("search tips") << "tips" << "tips.htm" << "" << "" << false;
        QTest::newRow("the shown word's own link") << "say" << "" << "" << "" << true;
        QTest::newRow("another word") << "walk" << "" << "walk" << "walk.htm" << false;
        QTest::newRow("markup in the link is the word") << "bold" << "" << "<b>bold</b>"
                                                        << "<b>bold<b>.htm" << false;
        QTest::newRow("a word without meaning") << "none" << "" << "zznone" << "" << false;
        QTest::newRow("other link") << "other" << "" << "" << "other.htm" << false;
        QTest::newRow("plain text") << "" << "" << "" << "" << false;
    }
    // run.htm is written by hand and shown directly, with SyncWordFromPage set and progress at 0,
    // so each click's effect on both is visible; the spy records every progress value from the
    // click on.
    void clicksInAMeaning() {
        QFETCH(QString, id);
        QFETCH(QString, opened);
        QFETCH(QString, lookedUp);
        QFETCH(QString, shown);
        QFETCH(bool, spoken);
        Write(stored("run.htm"),
              "<HTML><BODY><p>plain text</p>"
              "<a id=key href=\"http://dict/help/pronkey.html\">Pronunciation Key</a> "
              "<a id=key2 href=\"pronkey.html\">key</a> "
              "<a id=keyq href=\"/search?q=x&amp;p=PronKey.html\">Pronunciation Key</a> "
              "<a id=tips href=\"http://dict/SearchTips.html\">tips</a> "
              "<a id=say href=\"http://dict/audio?run%3Dsay\">say it</a> "
              "<a id=walk href=\"http://dict/search?q=walk\">walk</a> "
              "<a id=bold href=\"http://dict/search?q=bold\"><b>bold</b></a> "
              "<a id=none href=\"http://dict/search?q=zznone\">zznone</a> "
              "<a id=other href=\"other.htm\">other</a>"
              "</BODY><!ISDEFINITION=TRUE></HTML>\r\n");
        Write(stored("other.htm"), "<html><body>another page</body></html>");
        wb1().Navigate2(stored("run.htm"));
        QVERIFY(shows(stored("run.htm")));
        page().Text3->setText("run");
        page().SyncWordFromPage = true;
        form_->ProgressBar1->setValue(0);
        AgentHost::CurrentCharacter().StopAll();
        script_->clearRecords();
        QSignalSpy progress(form_->ProgressBar1, &QProgressBar::valueChanged);

        clickOn(id);
        // Any click in the document turns SyncWordFromPage off.
        QVERIFY(!page().SyncWordFromPage);
        if (!shown.isEmpty())
            QVERIFY(shows(stored(shown)));
        else if (!lookedUp.isEmpty())
            QTRY_COMPARE(wb1().LocationName(), QString("NoResults"));
        else
            QTest::qWait(100);

        // Help pages opened outside the browser; at most one is expected per click.
        const QStringList helps = Shell::opened();
        QCOMPARE(helps.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QVERIFY(helps[0].endsWith("/data/help/files/" + opened));
        QCOMPARE(queried(), lookedUp.isEmpty() ? QStringList() : QStringList{lookedUp});
        if (!lookedUp.isEmpty()) {
            QCOMPARE(page().Text3->text(), lookedUp);
            QCOMPARE(status(), QString("Lookup Completed..."));
            // 40 when the fetch starts, 100 once a meaning is shown; no 60 as from the button.
            QList<int> values;
            for (const auto& args : progress)
                values << args[0].toInt();
            QVERIFY(values.contains(40));
            QCOMPARE(values.contains(100), !shown.isEmpty());
            QVERIFY(!values.contains(60));
        } else if (shown.isEmpty()) {
            // Clicks that neither fetch nor navigate leave WB1 on run.htm.
            QCOMPARE(wb1().LocationURL(), QUrl::fromLocalFile(stored("run.htm")).toString());
        }
        // Only the shown word's own link makes the character speak.
        QCOMPARE(AgentHost::CurrentCharacter().IsBusy(), spoken);
        QVERIFY(MessageBox::shown().isEmpty());
    }
};

QTEST_MAIN(DictionaryPageTest)
#include "tst_dictionary_page.moc"
