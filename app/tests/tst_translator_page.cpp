// The Translator page built alone behind a fake host: Translate stops at a hint, before any
// request, when no pair is chosen or there is no text; Clear empties both boxes and the
// source box's word count follows through the host.
#include "core/modMain.h"
#include "pages/translator/TranslationExchange.h"
#include "pages/translator/TranslatorPage.h"
#include "support/DesktopScript.h"
#include "support/FakeHost.h"
#include "translation/WordCount.h"
#include "widgets/TextBox.h"

#include <QComboBox>
#include <QTest>
#include <corvel/Corvel.h>
#include <platform/desktop/MessageBox.h>

using platform::desktop::MessageBox;

class TranslatorPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<TranslatorPage> page_;

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        host_ = std::make_unique<FakeHost>();
        page_ = std::make_unique<TranslatorPage>(*host_, host_->Page());
        page_->WB2 = new QWidget(host_->Window());
        page_->ConnectHandlers();
        page_->ConnectBoxHandlers();
        page_->FillLanguagePairs();
        modMain::IsXPPlus = false; // hints as message boxes, which the script records
        MessageBox::clearShown();
    }
    void cleanup() {
        page_.reset();
        host_.reset();
        script_.reset();
    }

    // Without a pair, or with a pair and no text, Translate says why and sends nothing:
    // no status, no busy light, the boxes stay usable.
    void translateStopsAtAHint_data() {
        QTest::addColumn<bool>("pairChosen");
        QTest::addColumn<QString>("hint");
        QTest::newRow("no pair") << false << "Please first select a dictionary to use.";
        QTest::newRow("no text") << true << "Before you can translate you need to type some text.";
    }
    void translateStopsAtAHint() {
        QFETCH(bool, pairChosen);
        QFETCH(QString, hint);
        QVERIFY(page_->Combo1->count() > 0);
        QCOMPARE(page_->Combo1->currentIndex(), -1);
        if (pairChosen)
            page_->Combo1->setCurrentIndex(0);
        else
            page_->Text1->SetText("The house is big.");
        emit page_->Corvel1[0]->Click();
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().prompt, hint);
        QVERIFY(!page_->Exchange().RequestActive);
        QVERIFY(page_->Exchange().PendingText.isEmpty());
        QVERIFY(page_->Text1->isEnabled() && page_->Combo1->isEnabled());
        QVERIFY(!host_->Panels.value(1).contains("Connecting"));
        QCOMPARE(host_->BusyCalls, 0);
    }

    // Clear empties both boxes between a busy and a ready light; the source box's word
    // count goes to the host's first panel as it changes.
    void clearEmptiesBothBoxes() {
        page_->Text1->SetText("one two three");
        QCOMPARE(host_->Panels.value(1), WordCounting::StatusText(3));
        page_->Text2->SetText("un deux trois");
        emit page_->Corvel1[2]->Click();
        QVERIFY(page_->Text1->Text().isEmpty());
        QVERIFY(page_->Text2->Text().isEmpty());
        QCOMPARE(host_->Panels.value(1), WordCounting::StatusText(0));
        QCOMPARE(host_->BusyCalls, 2);
        QVERIFY(!host_->Busy);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Read with an empty result hints at the result box; with a text the character is
    // given it after its speech tags.
    void readSpeaksTheResult() {
        emit page_->Corvel1[3]->Click();
        QCOMPARE(host_->Hints, QStringList({"There is no text to Read"}));
        QCOMPARE(host_->HintFields, QList<QWidget*>({page_->Text2}));
        QVERIFY(host_->Spoken.isEmpty());
        page_->Text2->SetText("la maison");
        emit page_->Corvel1[3]->Click();
        QCOMPARE(host_->Spoken.size(), 1);
        QVERIFY(host_->Spoken.first().endsWith("la maison"));
        emit page_->Corvel1[4]->Click();
        QCOMPARE(host_->Stops, 1);
    }
};

QTEST_MAIN(TranslatorPageTest)
#include "tst_translator_page.moc"
