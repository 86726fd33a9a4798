// The Editor page's own handlers, as a person reaches them, with the page built alone
// behind a fake host: the toolbar (Corvel2), the Editor menu (MnuEdit) and its Read
// submenu, the undo buttons' state, the caret's line and column, the font boxes and the
// colour palette.
#include "core/modMain.h"
#include "editor/clsUndo.h"
#include "pages/editor/EditorPage.h"
#include "pages/editor/frmFind.h"
#include "platform/colorpicker/clrPalette.h"
#include "platform/desktop/MessageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "speech/SpeechTags.h"
#include "support/DesktopScript.h"
#include "support/FakeHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <corvel/Corvel.h>
#include <functional>

using platform::desktop::MessageBox;
using platform::richtext::RichTextBox;

// Builds one EditorPage for each test and drives its handlers directly, reading what it asks of
// the host from the FakeHost's recorded hints, spoken text, stops, page switches and panels.
class EditorPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    // The page is built on a reference to this host, so the host must outlive the page; cleanup
    // resets the page first.
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<EditorPage> page_;

    RichTextBox& box() { return *page_->RichTextBox2; }
    // Sets text and selection directly; no key events are sent and the undo timer is not involved.
    void type(const QString& text, int selStart, int selLength) {
        box().SetText(text);
        box().SetSelStart(selStart);
        box().SetSelLength(selLength);
    }

private slots:
    // The menu is built before the handlers are connected and the undo engine bound; the font list
    // is filled so the font box has entries to show.
    void init() {
        script_ = std::make_unique<DesktopScript>();
        host_ = std::make_unique<FakeHost>();
        page_ = std::make_unique<EditorPage>(*host_, host_->Page());
        page_->BuildMenu(new QMenuBar(host_->Window()));
        page_->ConnectHandlers();
        page_->BindUndoEngine();
        page_->SetNormalViewMode();
        modMain::FillFontList(page_->Combo3.at(0));
        // Points the host at the page's own editor, so host-side calls reach the same box the
        // tests read.
        host_->Editor = page_->RichTextBox2;
        host_->Window()->show();
        // Waits until the window is exposed before any test runs.
        QVERIFY(QTest::qWaitForWindowExposed(host_->Window()));
    }
    // The page goes first because it holds a reference to the host.
    void cleanup() {
        page_.reset();
        host_.reset();
        script_.reset();
    }

    // Each formatting button acts on the selection of the editor.
    void toolbarFormatsTheSelection_data() {
        // Toolbar button index, the selection property it changes, and the value the selection
        // must then read.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("7 outdent") << 7 << "indent" << QVariant(0);
        QTest::newRow("8 indent") << 8 << "indent" << QVariant(737);
        QTest::newRow("10 bold") << 10 << "bold" << QVariant(true);
        QTest::newRow("11 italic") << 11 << "italic" << QVariant(true);
        QTest::newRow("12 underline") << 12 << "underline" << QVariant(true);
        QTest::newRow("13 strike-through") << 13 << "strike" << QVariant(true);
        // Alignment values as the box reports them: 0 left, 2 centre, 1 right.
        QTest::newRow("16 left") << 16 << "alignment" << QVariant(0);
        QTest::newRow("17 centre") << 17 << "alignment" << QVariant(2);
        QTest::newRow("18 right") << 18 << "alignment" << QVariant(1);
        QTest::newRow("19 bullets") << 19 << "bullet" << QVariant(true);
    }
    void toolbarFormatsTheSelection() {
        QFETCH(int, button);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        // Selects "two", positions 4 to 7.
        type("one two three", 4, 3);
        // The left row starts from centred text, so a result of 0 proves the button acted.
        if (button == 16)
            box().SetSelAlignment(2);
        page_->Corvel2_Click(button);
        // A mixed value reads as -1 or false, so it can never pass for the expected value.
        const std::map<QString, std::function<QVariant()>> read = {
            {"indent", [&] { return QVariant(box().SelIndent().value_or(-1)); }},
            {"bold", [&] { return QVariant(box().SelBold().value_or(false)); }},
            {"italic", [&] { return QVariant(box().SelItalic().value_or(false)); }},
            {"underline", [&] { return QVariant(box().SelUnderline().value_or(false)); }},
            {"strike", [&] { return QVariant(box().SelStrikeThru().value_or(false)); }},
            {"alignment", [&] { return QVariant(box().SelAlignment().value_or(-1)); }},
            {"bullet", [&] { return QVariant(box().SelBullet().value_or(false)); }},
        };
        QCOMPARE(read.at(property)(), expected);
        // The button must leave the selection where it was.
        QCOMPARE(box().SelText(), QString("two"));
        QVERIFY(MessageBox::shown().isEmpty());
        // A second press of a switch turns it off again.
        if (expected.typeId() == QMetaType::Bool) {
            page_->Corvel2_Click(button);
            QCOMPARE(read.at(property)(), QVariant(false));
        }
    }

    // Button 3 switches the page's WrapOn flag and the box's word wrap together; both start off.
    void wordWrapSwitches() {
        QVERIFY(!page_->WrapOn);
        QVERIFY(!box().WordWrap());
        page_->Corvel2_Click(3);
        QVERIFY(page_->WrapOn);
        QVERIFY(box().WordWrap());
        page_->Corvel2_Click(3);
        QVERIFY(!page_->WrapOn);
        QVERIFY(!box().WordWrap());
    }

    // Toolbar 4, 5 and 6 are the menu's Cut, Copy and Paste.
    void clipboardAndSelectionCommands() {
        // Selects "beta " (positions 6 to 11); button 5 copies it, 4 cuts it, and 6 pastes it at
        // the start.
        type("alpha beta gamma", 6, 5);
        page_->Corvel2_Click(5);
        QCOMPARE(QApplication::clipboard()->text(), QString("beta "));
        page_->Corvel2_Click(4);
        QCOMPARE(box().Text(), QString("alpha gamma"));
        box().SetSelStart(0);
        page_->Corvel2_Click(6);
        QCOMPARE(box().Text(), QString("beta alpha gamma"));
        // Menu item 11 selects all and 12 clears the selection; 6 then deletes the five selected
        // characters, "beta ".
        page_->MnuEdit_Click(11);
        QCOMPARE(box().SelLength(), box().TextLength());
        page_->MnuEdit_Click(12);
        QCOMPARE(box().SelLength(), 0);
        box().SetSelStart(0);
        box().SetSelLength(5);
        page_->MnuEdit_Click(6);
        QCOMPARE(box().Text(), QString("alpha gamma"));
        // Time/Date replaces the selection with the time, a space and the date.
        box().SetSelStart(0);
        box().SetSelLength(box().TextLength());
        page_->MnuEdit_Click(13);
        const QLocale locale;
        // The only spaces left are the separator plus any inside the locale's short time and date
        // formats, so nothing of the old text survives.
        QCOMPARE(box().Text().count(' '), 1 + locale.timeFormat(QLocale::ShortFormat).count(' ') +
                                              locale.dateFormat(QLocale::ShortFormat).count(' '));
    }

    // Button 9 and menu item 9 both open the Find window.
    void findAndReplaceOpenTheFindWindow() {
        type("find me", 0, 0);
        page_->Corvel2_Click(9);
        QVERIFY(page_->frmFind && page_->frmFind->isVisible());
        page_->frmFind->close();
        // Closing the window deletes it and the page's pointer turns null, so the menu item opens
        // a fresh one.
        QTRY_VERIFY(page_->frmFind.isNull());
        page_->MnuEdit_Click(9);
        QVERIFY(page_->frmFind && page_->frmFind->isVisible());
    }

    // The undo engine enables the undo and redo buttons and menu items together.
    void undoStateReachesButtonsAndMenu() {
        // Waits out the pause so the engine has recorded the empty box and nothing can be undone
        // yet.
        QTRY_VERIFY(!page_->Undo->Timer()->isActive());
        QVERIFY(!page_->Corvel9->Enabled());
        QVERIFY(!page_->MnuEdit.at(0)->isEnabled());
        QTest::keyClicks(&box(), "word");
        QTRY_VERIFY(page_->Corvel9->Enabled());
        QVERIFY(page_->MnuEdit.at(0)->isEnabled());
        QVERIFY(!page_->Corvel10->Enabled());
        // Menu item 0 undoes the typing, which enables redo (Corvel10, menu item 1) and disables
        // undo; item 1 then redoes it.
        page_->MnuEdit_Click(0);
        QCOMPARE(box().Text(), QString());
        QVERIFY(page_->Corvel10->Enabled());
        QVERIFY(page_->MnuEdit.at(1)->isEnabled());
        QVERIFY(!page_->Corvel9->Enabled());
        page_->MnuEdit_Click(1);
        QCOMPARE(box().Text(), QString("word"));
    }

    void caretLineAndColumnInTheStatusBar() {
        type("first\r\nsecond line", 0, 0);
        box().SetSelStart(10);
        page_->RichTextBox2_Change();
        QCOMPARE(host_->Panels.value(3), QString("Ln 2, Col 4"));
    }

    // A selection change copies the selection's font name and size into the two font boxes; their
    // click handlers write them back to the selection.
    void fontBoxesFollowAndSetTheSelection() {
        type("some text", 0, 4);
        box().SetSelFontName("DejaVu Serif");
        box().SetSelFontSize(14);
        page_->RichTextBox2_SelChange();
        QCOMPARE(page_->Combo3.at(0)->currentText(), QString("DejaVu Serif"));
        QCOMPARE(page_->Combo3.at(1)->currentText(), QString("14"));
        page_->Combo3.at(0)->setCurrentText("DejaVu Sans Mono");
        page_->Combo3_Click(0);
        page_->Combo3.at(1)->setCurrentText("20");
        page_->Combo3_Click(1);
        QCOMPARE(box().SelFontName(), std::optional<QString>("DejaVu Sans Mono"));
        QCOMPARE(box().SelFontSize(), std::optional<double>(20));
    }

    // Button 20 toggles the palette; picking a colour hides it and colours the selection with that
    // palette entry.
    void paletteShowsHidesAndColours() {
        type("colour", 0, 6);
        QVERIFY(!page_->clrPalette1->isVisible());
        page_->Corvel2_Click(20);
        QVERIFY(page_->clrPalette1->isVisible());
        page_->Corvel2_Click(20);
        QVERIFY(!page_->clrPalette1->isVisible());
        page_->Corvel2_Click(20);
        page_->clrPalette1->SetSelectedIndex(3);
        page_->clrPalette1_Click();
        QVERIFY(!page_->clrPalette1->isVisible());
        QCOMPARE(box().SelColor(), std::optional<QColor>(page_->clrPalette1->Color(3)));
    }

    // Save with an empty editor says why in a hint at the editor; with text it goes to the
    // Save page. Neither is a busy step.
    void saveNeedsText() {
        // Button 0 with an empty editor records one hint attached to the editor and switches no
        // page.
        page_->Corvel2_Click(0);
        QCOMPARE(host_->Hints, QStringList({"There is no text in the editor that can be saved, "
                                            "You first need to copy the translation or meanings "
                                            "to the editor."}));
        QCOMPARE(host_->HintFields, QList<QWidget*>({page_->RichTextBox2}));
        QVERIFY(host_->Pages.isEmpty());
        type("to save", 0, 0);
        page_->Corvel2_Click(0);
        // With text, the host is sent to page 5.
        QCOMPARE(host_->Pages, QList<int>({5}));
        QCOMPARE(host_->BusyCalls, 0);
    }

    // Read Selection and Read All speak the tags and the text; with nothing to read they
    // hint at the editor instead. The toolbar's "Start Reading" is Read All, the menu's
    // Stop stops the character.
    void readingTheEditor_data() {
        // Item indexes the Read submenu, 0 Read Selection and 1 Read All; spoken is the text
        // expected after the speech tag prefix, and hint the message expected instead.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("hint");
        QTest::newRow("all") << "one\r\ntwo" << 0 << 1 << "one\r\ntwo" << "";
        QTest::newRow("selection") << "one two" << 3 << 0 << "one" << "";
        QTest::newRow("no selection") << "one two" << 0 << 0 << ""
                                      << "Please select the text that you would like to be read";
        QTest::newRow("empty") << "" << 0 << 1 << ""
                               << "There is no text in the editor that can be read";
    }
    void readingTheEditor() {
        QFETCH(QString, text);
        QFETCH(int, selLength);
        QFETCH(int, item);
        QFETCH(QString, spoken);
        QFETCH(QString, hint);
        SpeechTags::Compose("150", "100", "50");
        type(text, 0, selLength);
        page_->MnuRead.at(item)->trigger();
        QCOMPARE(host_->Spoken,
                 spoken.isEmpty() ? QStringList() : QStringList({SpeechTags::Prefix() + spoken}));
        QCOMPARE(host_->Hints, hint.isEmpty() ? QStringList() : QStringList({hint}));
        QVERIFY(!host_->Busy);
        // For Read All rows, toolbar button 14 does the same, giving exactly one spoken string or
        // one hint.
        if (item == 1) {
            host_->Spoken.clear();
            host_->Hints.clear();
            page_->Corvel2_Click(14);
            QCOMPARE(host_->Spoken.size() + host_->Hints.size(), 1);
        }
        // Menu item 16 is Stop, which asks the host to stop once.
        page_->MnuEdit_Click(16);
        QCOMPARE(host_->Stops, 1);
        // The toolbar's "Stop Reading" stops it too, and leaves the selection alone.
        type("one two", 0, 3);
        page_->Corvel2_Click(15);
        QCOMPARE(host_->Stops, 2);
        QCOMPARE(box().SelLength(), 3);
    }

    // The Editor menu opens at the right button only, and each toolbar button has its tip.
    void toolTipsAndMenu() {
        // Toolbar tips exist for buttons 0 to 20; button 21 has none.
        QCOMPARE(EditorPage::ToolbarTip(0), QString("Save"));
        QCOMPARE(EditorPage::ToolbarTip(20), QString("Set Font Color"));
        QCOMPARE(EditorPage::ToolbarTip(21), QString());
        QCOMPARE(page_->MnuEdit.size(), 17);
        QCOMPARE(page_->MnuEdit.at(15)->menu(), page_->MnuReadMenu);
        QCOMPARE(page_->MnuEdit.at(16)->text(), QString("Stop"));
        // The Editor menu is hidden from the menu bar, so it appears only as a pop-up over the
        // editor.
        QVERIFY(!page_->MnuEditMain->menuAction()->isVisible());
        // A button value of 1 leaves the menu closed; 2 opens it, and the test waits for it to
        // show.
        page_->RichTextBox2_MouseDown(1, 0, 5, 5);
        QVERIFY(!page_->MnuEditMain->isVisible());
        page_->RichTextBox2_MouseDown(2, 0, 5, 5);
        QTRY_VERIFY(page_->MnuEditMain->isVisible());
        page_->MnuEditMain->close();
    }
};

QTEST_MAIN(EditorPageTest)
#include "tst_editor_page.moc"
