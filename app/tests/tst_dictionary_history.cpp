// The word history window: its list is the definitions folder, read anew after every
// change; deletions take only definition documents.
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/DictionaryPage.h"
#include "shell/Form1.h"
#include "pages/dictionary/frmCache.h"
#include "platform/browser/WebBrowser.h"
#include "platform/desktop/MessageBox.h"
#include "support/DesktopScript.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using platform::desktop::MessageBox;

namespace {

// A definition document as the window counts one: an .htm file carrying the upper-case
// "<!ISDEFINITION=TRUE>" marker; init writes it under several names.
const QByteArray Document = "<HTML><BODY>meaning</BODY><!ISDEFINITION=TRUE></HTML>\r\n\r\n";

// QVERIFY returns from this helper only, so a file that fails to open records a failure while the
// calling test carries on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Each test gets a fresh folder of documents from init, opens the history window over the main
// window's dictionary page and drives its buttons through their click handlers, then checks both
// the list and the folder.
class DictionaryHistoryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
    // A new temporary folder per test; DefinitionStore is pointed at it in init and away from it
    // in cleanup, before it is deleted.
    std::unique_ptr<QTemporaryDir> folder_;
    // A guarded pointer, so it turns null once the window is destroyed; cleanup and the
    // double-click check wait for that.
    QPointer<frmCache> window_;

    QString stored(const QString& name) const { return folder_->path() + "/" + name; }
    // Sorted case-sensitively, so upper case comes first: "Walk" sorts before "ice cream", which
    // is why the clear-all test's expected list differs from the window's own order.
    QStringList listed() const {
        QStringList words;
        for (int i = 0; i < window_->lstWords->count(); ++i)
            words << window_->lstWords->item(i)->text();
        words.sort();
        return words;
    }
    QStringList files() const {
        // Hidden is needed for ".htm", a dot-file; QDir::Files leaves out the "folder.htm"
        // directory, which the clear-all test checks separately.
        QStringList names = QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    void open() {
        window_ = frmCache::ShowFor(*form_->Dictionary);
        QVERIFY(QTest::qWaitForWindowExposed(window_.data()));
    }
    // The current item is set with NoUpdate so it does not change the selection, then each item is
    // selected exactly when its text is in words; the click handler is called directly because
    // changing the selection in code does not run it.
    void select(const QStringList& words, const QString& current) {
        window_->lstWords->clearSelection();
        for (int i = 0; i < window_->lstWords->count(); ++i) {
            QListWidgetItem* item = window_->lstWords->item(i);
            if (item->text() == current)
                window_->lstWords->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            item->setSelected(words.contains(item->text()));
        }
        window_->lstWords_Click();
    }

private slots:
    // The end-program action is replaced by one that does nothing, and the main window is shown
    // and exposed, since the history window's position is checked against it.
    void initTestCase() {
        script_ = std::make_unique<DesktopScript>();
        modSettings::SetEndProgram([] {});
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        form_->setGeometry(100, 80, 800, 600);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        modSettings::Settings().AgentOn = "0";
    }
    void cleanupTestCase() {
        form_.reset();
        script_.reset();
    }
    // Of these, the four words, ".htm" and "twice.HTM" are expected to count as definitions;
    // page.htm (no marker), lower.htm (lower-case marker), notes.txt, run.html and the folder.htm
    // directory are expected to stay untouched.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        DefinitionStore::SetFolder(folder_->path());
        for (const QString word : {"run", "Walk", "ice cream", "a*"})
            Write(stored(word + ".htm"), Document);
        Write(stored(".htm"), Document);                                  // a word of dots only
        Write(stored("twice.HTM"), "<!ISDEFINITION=TRUE>\r\nx<!ISDEFINITION=TRUE>\r\n");
        Write(stored("page.htm"), "<html>saved page, no marker</html>");
        Write(stored("lower.htm"), "<!isdefinition=true>");               // the marker's case counts
        Write(stored("notes.txt"), Document);
        Write(stored("run.html"), Document);                              // a fetch's leftover
        QDir(folder_->path()).mkdir("folder.htm");
        script_->clearRecords();
    }
    // The window is closed and its deletion awaited before the folder goes, so no window carries
    // over into the next test.
    void cleanup() {
        if (window_)
            window_->close();
        QTRY_VERIFY(!window_);
        DefinitionStore::SetFolder({});
        folder_.reset();
    }

    void listsEveryDefinitionDocument() {
        open();
        QCOMPARE(window_->windowTitle(), QString("Word History"));
        // In name order, as a folder listing reads.
        QStringList words;
        for (int i = 0; i < window_->lstWords->count(); ++i)
            words << window_->lstWords->item(i)->text();
        // Unsorted here: the order is case-insensitive, "a*" before "ice cream" before "Walk",
        // with the empty word from ".htm" first and "twice" expected two times (its file holds two
        // markers).
        QCOMPARE(words, (QStringList{"", "a*", "ice cream", "run", "twice", "twice", "Walk"}));
        QVERIFY(!window_->cmdClearSelected->isEnabled());
        QVERIFY(window_->Check1->isChecked());
        // The top-left corner sits at the centre of the main window.
        const QRect main = form_->frameGeometry();
        QCOMPARE(window_->pos(), QPoint(main.left() + main.width() / 2, main.top() + main.height() / 2));
        // A click on the list makes "&View" the default button and enables "Clear &Selected".
        select({"run"}, "run");
        QVERIFY(window_->cmdViewWord->isDefault());
        QVERIFY(window_->cmdClearSelected->isEnabled());
    }

    // A folder that does not exist reads as an empty list, and clearing an empty list asks
    // nothing.
    void emptyFolderGivesAnEmptyListAndNoQuestion() {
        DefinitionStore::SetFolder(QDir(folder_->path()).filePath("missing"));
        open();
        QCOMPARE(window_->lstWords->count(), 0);
        window_->cmdClearCache_Click();
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void clearSelectedDeletesOnlyTheCurrentEntry() {
        open();
        // Both words are selected but "Walk" is current; only the current one is expected to be
        // deleted.
        select({"run", "Walk"}, "Walk");
        // 6 answers Yes and 7 answers No, as the page test's data rows name them.
        MessageBox::setNextAnswer(6);
        window_->cmdClearSelected_Click();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].prompt,
                 QString("Are you sure you want to clear the selected dictionary history item?\r\n\r\n"
                         "You will not be able to undo this operation."));
        QCOMPARE(MessageBox::shown()[0].code, 36);
        QVERIFY(!files().contains("Walk.htm"));
        QVERIFY(files().contains("run.htm"));
        QVERIFY(!listed().contains("Walk"));
        // With the entry gone nothing is selected, so the button is off again.
        QVERIFY(!window_->cmdClearSelected->isEnabled());

        // No keeps it; an entry whose file is already gone is reported.
        select({"run"}, "run");
        MessageBox::setNextAnswer(7);
        window_->cmdClearSelected_Click();
        QVERIFY(files().contains("run.htm"));
        // The file is removed while "run" is still listed and current, so the next click meets an
        // entry without a file.
        QFile::remove(stored("run.htm"));
        // Records are cleared first, so both boxes counted next come from this one click, the
        // second being the error report.
        script_->clearRecords();
        window_->cmdClearSelected_Click();
        QCOMPARE(MessageBox::shown().size(), 2);
        QVERIFY(MessageBox::shown()[1].prompt.contains("Module: frmCache\r\nFunction: cmdViewWord_Click"));
    }

    void clearAllDeletesTheSelectionOrEveryDocument() {
        open();
        // With a selection, clearing all deletes just the selected words: "run" and "a*" go,
        // everything else stays.
        select({"run", "a*"}, "run");
        MessageBox::setNextAnswer(6);
        window_->cmdClearCache_Click();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown()[0].prompt,
                 QString("Are you sure you want to clear dictionary history?\r\n\r\n"
                         "You will not be able to undo this operation."));
        QCOMPARE(listed(), (QStringList{"", "Walk", "ice cream", "twice", "twice"}));

        // Without a selection it deletes every definition document.
        window_->lstWords->clearSelection();
        MessageBox::setNextAnswer(6);
        window_->cmdClearCache_Click();
        QCOMPARE(window_->lstWords->count(), 0);
        // Only definition documents went: the rest of the folder is as it was.
        QCOMPARE(files(), (QStringList{"lower.htm", "notes.txt", "page.htm", "run.html"}));
        QVERIFY(QDir(folder_->path()).exists("folder.htm"));
    }

    // The link points at a definition document in another folder; it must not be listed, and
    // clearing everything must leave the target file in place.
    void linksInTheFolderAreNeitherListedNorFollowed() {
        QTemporaryDir outside;
        Write(outside.path() + "/victim.htm", Document);
        QVERIFY(QFile::link(outside.path() + "/victim.htm", stored("victim.htm")));
        open();
        QVERIFY(!listed().contains("victim"));
        window_->lstWords->clearSelection();
        MessageBox::setNextAnswer(6);
        window_->cmdClearCache_Click();
        QVERIFY(QFile::exists(outside.path() + "/victim.htm"));
    }

    void viewShowsTheSelectedWords() {
        open();
        // With Check1 checked, as it starts, the window stays open after View.
        select({"run", "Walk"}, "run");
        window_->cmdViewWord_Click();
        auto* wb1 = platform::browser::WebBrowser::In(form_->Dictionary->WB1);
        // The last selected entry in list order stays shown and names itself in the box.
        QString lastSelected;
        for (int i = 0; i < window_->lstWords->count(); ++i) {
            if (window_->lstWords->item(i)->isSelected())
                lastSelected = window_->lstWords->item(i)->text();
        }
        QCOMPARE(form_->Dictionary->Text3->text(), lastSelected);
        QTRY_COMPARE(wb1->LocationURL(),
                     QUrl::fromLocalFile(stored(lastSelected + ".htm")).toString());
        QVERIFY(window_->isVisible());

        // With Check1 unchecked, a double-click shows the word and then closes the window, turning
        // window_ null.
        window_->Check1->setChecked(false);
        select({"ice cream"}, "ice cream");
        window_->lstWords_DblClick();
        QCOMPARE(form_->Dictionary->Text3->text(), QString("ice cream"));
        QTRY_VERIFY(!window_);
    }
};

QTEST_MAIN(DictionaryHistoryTest)
#include "tst_dictionary_history.moc"
