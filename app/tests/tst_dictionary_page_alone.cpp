// The Dictionary page built alone behind a fake host (no main window, no settings file, no
// character): the empty word's hint, the looking-up state, and what reading hands the host
// to say. (The shown word's own link speaks through the character itself: tst_dictionary_page.)
#include "core/modMain.h"
#include "pages/dictionary/DictionaryPage.h"
#include "platform/browser/WebBrowser.h"
#include "platform/desktop/BalloonTip.h"
#include "platform/richtext/RichTextBox.h"
#include "speech/SpeechTags.h"
#include "support/DesktopScript.h"
#include "support/FakeHost.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <corvel/Corvel.h>

using platform::browser::WebBrowser;
using platform::desktop::BalloonTip;

class DictionaryPageAloneTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<DictionaryPage> page_;

    // Shows a local document or "about:blank" in WB1 and waits for it.
    bool show(const QString& path) {
        WebBrowser& browser = page_->Browser();
        browser.Navigate2(path);
        const QString want =
            path.startsWith("about:") ? path : QUrl::fromLocalFile(path).toString();
        return QTest::qWaitFor([&] { return !browser.Busy() && browser.LocationURL() == want; },
                               5000);
    }

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        host_ = std::make_unique<FakeHost>();
        page_ = std::make_unique<DictionaryPage>(*host_, host_->Page());
        page_->RTBTemp = new platform::richtext::RichTextBox(host_->Window());
        page_->ConnectHandlers();
        page_->ConnectBoxHandlers();
        modMain::IsXPPlus = false;
        // A balloon tip needs its field on the screen.
        host_->Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(host_->Window()));
    }
    void cleanup() {
        BalloonTip::HideCurrent();
        page_.reset();
        host_.reset();
        script_.reset();
    }

    // Enter with no word: the box form through the host, or a balloon at the word box;
    // nothing is looked up and the light goes back to ready.
    void enterWithoutAWordAsksForOne() {
        QTest::keyClick(page_->Text3, Qt::Key_Return);
        QCOMPARE(host_->Messages,
                 QStringList{"Before you can lookup the dictionary you need to type a word."});
        QVERIFY(!host_->Busy);
        QVERIFY(!host_->Panels.contains(1));

        modMain::IsXPPlus = true;
        host_->Messages.clear();
        QTest::keyClick(page_->Text3, Qt::Key_Return);
        QVERIFY(host_->Messages.isEmpty());
        QVERIFY(BalloonTip::Current());
        QCOMPARE(BalloonTip::Current()->field(), page_->Text3);
        QCOMPARE(BalloonTip::Current()->text(),
                 QString("Before you can lookup the dictionary you need to type a word"));
    }

    // While looking up, the word box, Find Meaning, Back and Forward are off; Stop and the
    // lower row never are.
    void lookupBusyDisablesWhatStartsOrMovesALookup() {
        for (bool busy : {true, false}) {
            page_->SetLookupBusy(busy);
            QCOMPARE(page_->Text3->isEnabled(), !busy);
            for (int i = 0; i < page_->Corvel3.size(); ++i) {
                const bool off = busy && (i == 0 || i == 1 || i == 3);
                QVERIFY2(page_->Corvel3[i]->isEnabled() == !off, qPrintable(QString::number(i)));
            }
            QCOMPARE(host_->Busy, busy);
            QCOMPARE(host_->StatusBusy, busy);
            QCOMPARE(host_->Panels.value(1), busy ? QString("Looking Dictionary, Please Wait...")
                                                  : QString("Lookup Completed..."));
        }
    }

    void readingWithoutAMeaningHints() {
        QVERIFY(show("about:blank")); // as the window leaves it at load
        emit page_->Corvel3[4]->Click();
        QCOMPARE(host_->Hints, QStringList{"There is no text to read."});
        QCOMPARE(host_->HintFields, QList<QWidget*>{page_->WB1});
        QVERIFY(host_->Spoken.isEmpty());
        QVERIFY(!host_->Busy);
    }

    // The meaning is read with the speech tags, pipes as spaces, its words marked in WB1;
    // Stop stops the host's speaking.
    void speechGoesThroughTheHost() {
        QTemporaryDir folder;
        const QString path = folder.filePath("run.htm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>run | go fast "
                   "<a id=say href=\"http://dict/audio?run%3Dsay\">say</a></body></html>");
        file.close();
        QVERIFY(show(path));

        emit page_->Corvel3[4]->Click();
        QCOMPARE(host_->Spoken.size(), 1);
        QVERIFY(host_->Spoken[0].startsWith(SpeechTags::Prefix() + "run   go fast"));
        QCOMPARE(host_->SpokenFrom[0].box, page_->WB1);
        emit page_->Corvel3[5]->Click();
        QCOMPARE(host_->Stops, 1);
        QVERIFY(host_->Hints.isEmpty());
    }
};

QTEST_MAIN(DictionaryPageAloneTest)
#include "tst_dictionary_page_alone.moc"
