// The Save page built alone behind a fake host: what it asks of the host when the editor is
// empty, when the dialog is cancelled and when a file cannot be written, and a text save
// from the host's editor box.
#include "editor/EditorDocument.h"
#include "pages/save/SaveDialog.h"
#include "pages/save/SavePage.h"
#include "platform/richtext/RichTextBox.h"
#include "support/DesktopScript.h"
#include "support/FakeHost.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

class SavePageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<SavePage> page_;
    QTemporaryDir dir_;

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        host_ = std::make_unique<FakeHost>();
        host_->Editor = new platform::richtext::RichTextBox(host_->Window());
        page_ = std::make_unique<SavePage>(*host_, host_->Page());
        page_->ConnectHandlers();
        SaveDialog::TakeShown();
    }
    void cleanup() {
        SaveDialog::SetNextFileName(std::nullopt);
        page_.reset();
        host_.reset();
        script_.reset();
    }

    // With nothing in the editor, Save Now! shows the Editor page and hints at its box,
    // without a dialog or a busy state.
    void emptyEditorSendsThePersonToTheEditor() {
        page_->Option5.value(2)->click();
        host_->BusyCalls = 0;
        page_->Corvel4_Click();
        QCOMPARE(host_->Pages, QList<int>({4}));
        QCOMPARE(host_->Hints, QStringList({EditorDocument::NoTextToSave()}));
        QCOMPARE(host_->HintFields, QList<QWidget*>({host_->Editor}));
        QVERIFY(!SaveDialog::TakeShown());
        QCOMPARE(host_->BusyCalls, 0);
    }

    // A text save writes the editor's text with CR LF; Cancel writes nothing and says
    // nothing; an unwritable name is said through the host's message. Busy ends each time.
    void savingAText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("message");
        QTest::newRow("saved") << "letter.txt" << true << false;
        QTest::newRow("cancelled") << "" << false << false;
        QTest::newRow("no such folder") << "missing/letter.txt" << false << true;
    }
    void savingAText() {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QFETCH(bool, message);
        host_->Editor->setPlainText("one\ntwo");
        page_->Option5.value(2)->click();
        QCOMPARE(page_->SaveFilter, QString("Text Files (*.txt)|*.txt"));
        const QString path = name.isEmpty() ? QString() : dir_.filePath(name);
        SaveDialog::SetNextFileName(path);
        page_->Corvel4_Click();
        QVERIFY(SaveDialog::TakeShown());
        QFile file(path);
        QCOMPARE(file.exists(), written);
        if (written) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("one\r\ntwo"));
        }
        QCOMPARE(host_->Messages.size(), message ? 1 : 0);
        if (message)
            QVERIFY(host_->Messages.first().startsWith("The file could not be saved. "));
        QVERIFY(!host_->Busy);
        QVERIFY(host_->Pages.isEmpty());
    }
};

QTEST_MAIN(SavePageTest)
#include "tst_save_page.moc"
