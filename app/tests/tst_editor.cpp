// The editor's undo engine, Find window and formatting commands, on real rich-text boxes.
#include "editor/clsUndo.h"
#include "editor/modFormatting.h"
#include "pages/editor/frmFind.h"
#include "pages/translator/frmFont.h"
#include "support/DesktopScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <platform/colorpicker/clrPicker.h>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <platform/desktop/MessageBox.h>
#include <platform/richtext/RichTextBox.h>

using platform::desktop::MessageBox;
using platform::richtext::RichTextBox;

// Each test gets a fresh 400 by 300 window holding one RichTextBox and an undo engine bound to it
// with a 50 ms pause; both are Qt children of the window, so resetting the window in cleanup
// deletes them.
class EditorTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void undoBaselineThenOneStepPerBurst();
    void undoAndRedoWithNothingToDoRaiseNoEvent();
    void typingAfterUndoClearsRedoOnlyAfterThePause();
    void ctrlZAndCtrlYOnlyWithCtrlAlone();
    void formattingIsRecorded();
    void undoKeepsTheView();
    void tenEditsOfALongDocumentUndoToItsText();

    void find_data();
    void find();
    void replaceAll_data();
    void replaceAll();
    void replaceModeAndEmptySearchText();

    void fontOptionsApplyAndReset();

    void styleTogglesOnMixedSelections();
    void bulletsAndIndents();

private:
    // Waits until the engine has taken the snapshot it was waiting for.
    void settle() { QTRY_VERIFY(!undo_->Timer()->isActive()); }

    // Reset after the window in cleanup, so it outlives every widget a test creates.
    std::unique_ptr<DesktopScript> script_;
    // Owns box_ and undo_ through Qt parenting, which is why those two are raw pointers that are
    // never deleted by hand.
    std::unique_ptr<QWidget> window_;
    RichTextBox* box_ = nullptr;
    clsUndo* undo_ = nullptr;
};

void EditorTest::init() {
    script_ = std::make_unique<DesktopScript>();
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 300);
    box_ = new RichTextBox(window_.get());
    // The engine derives its timer's name from this object name, as the first test checks with
    // "UndoTimer_RichTextBox2".
    box_->setObjectName(QStringLiteral("RichTextBox2"));
    box_->resize(400, 300);
    undo_ = new clsUndo(window_.get());
    // Create reports success as a bool; the 50 is the pause in ms that ends a burst of edits, read
    // back as the timer interval.
    QVERIFY(undo_->Create(window_.get(), box_, 50));
    window_->show();
    box_->setFocus();
    // Lets the engine record the empty box before any test edits, so every test starts with just
    // that baseline and canUndo false.
    settle();
}

// The window goes first, taking the box and the engine with it, then the script.
void EditorTest::cleanup() {
    window_.reset();
    script_.reset();
}

// Typing is recorded only when the pause ends: one snapshot per burst, and Undo puts the caret
// back where that burst started.
void EditorTest::undoBaselineThenOneStepPerBurst() {
    QCOMPARE(undo_->Timer()->objectName(), QStringLiteral("UndoTimer_RichTextBox2"));
    QCOMPARE(undo_->Timer()->interval(), 50);
    QVERIFY(!undo_->canUndo());
    QTest::keyClicks(box_, QStringLiteral("abc"));
    QVERIFY(!undo_->canUndo());   // still inside the burst
    settle();
    QVERIFY(undo_->canUndo());
    QTest::keyClicks(box_, QStringLiteral(" def"));
    settle();
    // Three snapshots: the empty baseline plus one after "abc" and one after " def"; the baseline
    // alone left canUndo false.
    QCOMPARE(undo_->UndoCount(), 3);

    undo_->Undo();
    QCOMPARE(box_->Text(), QStringLiteral("abc"));
    QCOMPARE(box_->SelStart(), 3);   // where the second burst began
    undo_->Undo();
    QCOMPARE(box_->Text(), QString());
    QCOMPARE(box_->SelStart(), 0);
    // Back at the baseline, so both undone steps are now on the redo side and are replayed in
    // order.
    QVERIFY(!undo_->canUndo());
    QVERIFY(undo_->canRedo());
    undo_->Redo();
    undo_->Redo();
    QCOMPARE(box_->Text(), QStringLiteral("abc def"));
    QVERIFY(!undo_->canRedo());
}

// Undo and Redo on an engine with nothing to do must leave the box alone and emit no StateChanged.
void EditorTest::undoAndRedoWithNothingToDoRaiseNoEvent() {
    QSignalSpy state(undo_, &clsUndo::StateChanged);
    undo_->Undo();
    undo_->Redo();
    QCOMPARE(state.count(), 0);
    QCOMPARE(box_->Text(), QString());
}

// A burst still inside its pause is not yet a step, so the redo history survives it until the
// timer fires.
void EditorTest::typingAfterUndoClearsRedoOnlyAfterThePause() {
    QTest::keyClicks(box_, QStringLiteral("one"));
    settle();
    undo_->Undo();
    QVERIFY(undo_->canRedo());
    QTest::keyClicks(box_, QStringLiteral("two"));
    QVERIFY(undo_->canRedo());   // the new typing is not recorded yet
    undo_->Redo();               // and Redo replaces it
    // Redo restores the recorded "one", dropping the unrecorded "two" rather than appending to it.
    QCOMPARE(box_->Text(), QStringLiteral("one"));
    QTest::keyClicks(box_, QStringLiteral("!"));
    settle();
    // Once a new burst is recorded, the redo history is gone.
    QVERIFY(!undo_->canRedo());
}

// Ctrl+Shift+Z must not undo; only Ctrl+Z undoes and Ctrl+Y redoes, sent as key events to the box.
void EditorTest::ctrlZAndCtrlYOnlyWithCtrlAlone() {
    QTest::keyClicks(box_, QStringLiteral("xy"));
    settle();
    QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box_->Text(), QStringLiteral("xy"));
    QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box_->Text(), QString());
    QTest::keyClick(box_, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box_->Text(), QStringLiteral("xy"));
}

// A formatting change counts as an edit: after the pause it becomes its own snapshot.
void EditorTest::formattingIsRecorded() {
    QTest::keyClicks(box_, QStringLiteral("bold"));
    settle();
    box_->SetSelStart(0);
    box_->SetSelLength(4);
    box_->SetSelBold(true);
    settle();
    // Baseline, the typed word, and the bold change.
    QCOMPARE(undo_->UndoCount(), 3);
    undo_->Undo();
    // The selection is set again because Undo restores its own caret position; SelBold then reads
    // false, not nullopt, so the whole word is uniformly not bold.
    box_->SetSelStart(0);
    box_->SetSelLength(4);
    QCOMPARE(box_->SelBold(), std::optional<bool>(false));
}

void EditorTest::undoKeepsTheView() {
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1").arg(i);
    box_->SetText(lines.join(QStringLiteral("\r\n")));
    settle();
    box_->LineScroll(120);
    box_->SetSelStart(box_->GetLineIndex(130));
    QTest::keyClicks(box_, QStringLiteral("edit"));
    settle();
    const int first = box_->GetFirstVisibleLine();
    // Proves the scroll and the caret move took effect, so the comparison after Undo is
    // meaningful.
    QVERIFY(first > 100);
    undo_->Undo();
    QCOMPARE(box_->GetFirstVisibleLine(), first);
    undo_->Redo();
    QVERIFY(box_->Text().contains(QStringLiteral("editline 130")));
}

// Ten one-character edits spread over 2000 lines, each settled into its own step, must undo back
// to exactly the loaded text.
void EditorTest::tenEditsOfALongDocumentUndoToItsText() {
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("paragraph %1 with some words in it").arg(i);
    box_->SetText(lines.join(QStringLiteral("\r\n")));
    settle();
    // What the snapshots' shared pieces save is measured by the editor benchmark.
    for (int step = 0; step < 10; ++step) {
        box_->SetSelStart(box_->GetLineIndex(step * 150));
        QTest::keyClicks(box_, QStringLiteral("x"));
        settle();
    }
    // Empty baseline, the SetText snapshot, and ten edits: 1 + 1 + 10 = 12.
    QCOMPARE(undo_->UndoCount(), 12);
    for (int step = 0; step < 10; ++step)
        undo_->Undo();
    // Ten Undos stop at the SetText snapshot, not at the empty baseline.
    QCOMPARE(box_->Text(), lines.join(QStringLiteral("\r\n")));
}

// ---- Find ----

void EditorTest::find_data() {
    // Each row presses Find Next a number of times; selStart is where the match must be selected
    // afterwards, and caption is the Find button's text after the last press.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("selStart");   // after the last press; -1: a message instead
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");

    // Case-insensitive "abc" in "xx ABC abc" hits "ABC" at 3, then "abc" at 7; a third press finds
    // no more and shows the "Text not found" box.
    QTest::newRow("first") << "xx ABC abc" << "abc" << false << false << 1 << 3 << "" << "" << "&Find Next";
    QTest::newRow("next") << "xx ABC abc" << "abc" << false << false << 2 << 7 << "" << "" << "&Find Next";
    QTest::newRow("after the last") << "xx ABC abc" << "abc" << false << false << 3 << -1
                                    << "Text not found" << "Parlavox" << "&Find";
    // The fourth press starts again from the top and selects 3; the box from the third press is
    // still counted.
    QTest::newRow("wraps to the top") << "xx ABC abc" << "abc" << false << false << 4 << 3 << ""
                                      << "" << "&Find Next";
    // With case matching, "ABC" is skipped and the first hit is at 7.
    QTest::newRow("match case") << "xx ABC abc" << "abc" << true << false << 1 << 7 << "" << ""
                                << "&Find Next";
    // A search with no hit at all gives a different message and title from running off the end.
    QTest::newRow("no match") << "xx ABC abc" << "zzz" << false << false << 1 << -1
                              << "Connot find \"zzz\"" << "Find" << "&Find";
    // Whole words skip "abcd" and select the "abc" at 5.
    QTest::newRow("whole word") << "abcd abc" << "abc" << false << true << 1 << 5 << "" << ""
                                << "&Find Next";
    QTest::newRow("whole word only inside") << "abcd" << "abc" << false << true << 1 << -1
                                            << "Connot find \"abc\"" << "Find" << "&Find";
    // The line break counts as two characters: "one" 3 + CRLF 2 + "two " 4 = 9.
    QTest::newRow("across lines") << "one\r\ntwo abc" << "abc" << false << false << 1 << 9 << ""
                                  << "" << "&Find Next";
}

// A new Find window is built on the stack over the box for each row, so no state carries between
// rows.
void EditorTest::find() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, presses);
    QFETCH(int, selStart);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    box_->SetText(text);
    frmFind window(box_, window_.get());
    window.cboFind->setEditText(what);
    window.chkMatchCase->setChecked(matchCase);
    window.chkWholeWord->setChecked(wholeWord);
    for (int i = 0; i < presses; ++i)
        window.cmdFind->click();
    QCOMPARE(window.cmdFind->text(), caption);
    if (selStart >= 0) {
        QCOMPARE(box_->SelStart(), selStart);
        QCOMPARE(box_->SelLength(), what.size());
        // Only the wrap row, with more than two presses, has a message left over from the press
        // that ran off the end.
        QCOMPARE(MessageBox::shown().size(), presses > 2 ? 1 : 0);
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().last().prompt, message);
        QCOMPARE(MessageBox::shown().last().title, title);
        QCOMPARE(MessageBox::shown().last().code, 64);
    }
    // Only a failed Find Next disables the replace buttons.
    QCOMPARE(window.cmdReplace->isEnabled(), message != QLatin1String("Text not found"));
}

// Matches are replaced left to right without overlap, and inserted text is not searched again.
void EditorTest::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    // "aaaa" holds two non-overlapping "aa", giving "bb".
    QTest::newRow("aa by b") << "aaaa" << "aa" << "b" << false << "bb" << 2;
    // The inserted "aa" is not matched again, so one replacement.
    QTest::newRow("a by aa") << "a" << "a" << "aa" << false << "aa" << 1;
    QTest::newRow("none") << "abc" << "x" << "y" << false << "abc" << 0;
    // "cats" is not a whole word match; the three others, one past the line break, are replaced.
    QTest::newRow("whole words") << "cat cats cat\r\ncat" << "cat" << "dog" << true
                                 << "dog cats dog\r\ndog" << 3;
    // An empty replacement deletes each match.
    QTest::newRow("to nothing") << "a-b-c" << "-" << "" << false << "abc" << 2;
}

// Runs Replace All with highlighting off, checks the text, the summary box and the buttons' reset
// state, then undoes it in one step.
void EditorTest::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(bool, wholeWord);
    QFETCH(QString, result);
    QFETCH(int, count);
    box_->SetText(text);
    // Records the loaded text as its own snapshot, so the single Undo later returns to it and not
    // to the empty box.
    settle();
    frmFind window(box_, window_.get());
    window.cboFind->setEditText(what);
    // The first press only switches the window into replace mode and shows the replace box.
    window.cmdReplace->click();
    QVERIFY(window.cboReplace->isVisibleTo(&window));
    window.cboReplace->setEditText(with);
    window.chkWholeWord->setChecked(wholeWord);
    window.chkNoHighlight->setChecked(true);   // Replace All still ends, and replaces
    window.cmdReplaceAll->click();
    QCOMPARE(box_->Text(), result);
    if (count > 0) {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().last().prompt,
                 QStringLiteral("The specified region has been searched. \r\n%1 replacements "
                                "have been made.")
                     .arg(count));
        QCOMPARE(MessageBox::shown().last().title, QStringLiteral("ReplaceAll"));
    } else {
        QVERIFY(MessageBox::shown().isEmpty());
    }
    // After Replace All the window is back in plain Find state with both replace buttons disabled.
    QCOMPARE(window.cmdFind->text(), QStringLiteral("&Find"));
    QVERIFY(!window.cmdReplace->isEnabled());
    QVERIFY(!window.cmdReplaceAll->isEnabled());
    // The whole Replace All is one undo step.
    settle();
    undo_->Undo();
    if (count > 0)
        QCOMPARE(box_->Text(), text);
}

// Opening Find over a selection seeds the search box with the selected text, and replace mode is
// entered only on the first Replace press.
void EditorTest::replaceModeAndEmptySearchText() {
    box_->SetText(QStringLiteral("one two one"));
    box_->SetSelStart(4);
    box_->SetSelLength(3);
    frmFind window(box_, window_.get());
    QCOMPARE(window.cboFind->currentText(), QStringLiteral("two"));
    QVERIFY(!window.cboReplace->isVisibleTo(&window));
    QCOMPARE(window.cmdReplace->text(), QStringLiteral("&Replace..."));
    window.cmdReplace->click();
    QCOMPARE(window.cmdReplace->text(), QStringLiteral("&Replace"));
    QVERIFY(window.cmdReplaceAll->isVisibleTo(&window));
    window.cboFind->setEditText(QString());
    // An empty search text disables both replace buttons; typing text enables them again.
    QVERIFY(!window.cmdReplace->isEnabled());
    QVERIFY(!window.cmdReplaceAll->isEnabled());
    window.cboFind->setEditText(QStringLiteral("one"));
    QVERIFY(window.cmdReplace->isEnabled());

    // Replace: the first match, then the next is selected; after the last, the message.
    window.cboReplace->setEditText(QStringLiteral("1"));
    // Find selects the first "one"; each Replace then replaces the selection and selects the next
    // match.
    window.cmdFind->click();
    window.cmdReplace->click();
    QCOMPARE(box_->Text(), QStringLiteral("1 two one"));
    QCOMPARE(box_->SelText(), QStringLiteral("one"));
    // Replacing the last match finds no more, so the message appears and the window drops back to
    // Find with Replace disabled.
    window.cmdReplace->click();
    QCOMPARE(box_->Text(), QStringLiteral("1 two 1"));
    QCOMPARE(MessageBox::shown().last().prompt, QStringLiteral("Text not found"));
    QCOMPARE(MessageBox::shown().last().title, QStringLiteral("Text not found"));
    QCOMPARE(window.cmdFind->text(), QStringLiteral("&Find"));
    QVERIFY(!window.cmdReplace->isEnabled());
}

// ---- Font Options ----

void EditorTest::fontOptionsApplyAndReset() {
    // Both editors start bold 12-point DejaVu Sans; the dialog reads the first and applies to
    // both.
    QPlainTextEdit text1(window_.get()), text2(window_.get());
    QFont start(QStringLiteral("DejaVu Sans"));
    start.setPointSize(12);
    start.setBold(true);
    text1.setFont(start);
    text2.setFont(start);
    {
        // The dialog lives in this block, so it is destroyed before the fonts are checked.
        frmFont window(&text1, {&text1, &text2}, window_.get());
        QCOMPARE(window.Combo1[0]->currentText(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(window.Combo1[1]->currentText(), QStringLiteral("Bold"));
        QCOMPARE(window.Combo1[2]->currentText(), QStringLiteral("12"));
        // Apply stays disabled until something in the dialog changes.
        QVERIFY(!window.Command1[2]->isEnabled());
        window.Command1_Click(3);   // Reset, then Cancel: nothing changes
        window.Command1_Click(1);
    }
    QCOMPARE(text1.font(), start);
    QCOMPARE(text2.font(), start);

    // A second dialog, this time changed and applied.
    frmFont window(&text1, {&text1, &text2}, window_.get());
    window.Combo1[1]->setCurrentIndex(3);
    window.Combo1[2]->setCurrentIndex(window.Combo1[2]->findText(QStringLiteral("16")));
    // The handler is invoked directly after the programmatic change to the style list.
    window.Combo1_Click(1);
    window.Check1[0]->click();
    window.clrPicker1->SetColor(Qt::red);
    window.clrPicker1_ColorPicked();
    // Picking a colour updates the preview label's text colour.
    QCOMPARE(window.Label2->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(window.Command1[2]->isEnabled());
    window.Command1_Click(2);   // Apply
    for (QPlainTextEdit* box : {&text1, &text2}) {
        // The style entry and the first check box together leave both editors bold, italic and
        // underlined.
        QVERIFY(box->font().bold() && box->font().italic() && box->font().underline());
        QCOMPARE(box->font().pointSize(), 16);
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::red));
    }
    // Applying disables Apply again until the next change.
    QVERIFY(!window.Command1[2]->isEnabled());
}

// ---- formatting ----

void EditorTest::styleTogglesOnMixedSelections() {
    using Setter = void (RichTextBox::*)(bool);
    using Getter = std::optional<bool> (RichTextBox::*)() const;
    using Toggle = void (*)(RichTextBox&);
    // Pairs each style's setter, getter and toggle command so one loop checks all four.
    const struct {
        Setter set;
        Getter get;
        Toggle toggle;
    } styles[] = {
        {&RichTextBox::SetSelBold, &RichTextBox::SelBold, &modFormatting::ToggleBold},
        {&RichTextBox::SetSelItalic, &RichTextBox::SelItalic, &modFormatting::ToggleItalic},
        {&RichTextBox::SetSelUnderline, &RichTextBox::SelUnderline, &modFormatting::ToggleUnderline},
        {&RichTextBox::SetSelStrikeThru, &RichTextBox::SelStrikeThru, &modFormatting::ToggleStrikeThru},
    };
    // For each style, "mixed" alone gets the style; the whole text then reads nullopt, meaning
    // mixed.
    for (const auto& s : styles) {
        box_->SetText(QStringLiteral("part mixed"));
        box_->SetSelStart(5);
        box_->SetSelLength(5);
        (box_->*s.set)(true);
        box_->SetSelStart(0);
        box_->SetSelLength(box_->TextLength());
        QCOMPARE((box_->*s.get)(), std::nullopt);
        // A toggle on a mixed selection turns the style on everywhere; a second toggle turns it
        // off.
        s.toggle(*box_);
        QCOMPARE((box_->*s.get)(), std::optional<bool>(true));
        s.toggle(*box_);
        QCOMPARE((box_->*s.get)(), std::optional<bool>(false));
    }
}

// Three paragraphs; position 5 is just past "one" and its CRLF, so only "two" is bulleted at
// first.
void EditorTest::bulletsAndIndents() {
    box_->SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    box_->SetSelStart(5);
    box_->SetSelBullet(true);
    box_->SetSelStart(0);
    box_->SetSelLength(box_->TextLength());
    // A mixed selection is bulleted throughout.
    modFormatting::ToggleBullets(*box_);   // mixed: all bulleted
    QCOMPARE(box_->SelBullet(), std::optional<bool>(true));
    box_->SetSelHangingIndent(300);
    // Turning bullets off also clears the hanging indent, to 0 and not to a mixed value.
    modFormatting::ToggleBullets(*box_);   // off, and no hanging indent left
    QCOMPARE(box_->SelBullet(), std::optional<bool>(false));
    QCOMPARE(box_->SelHangingIndent(), std::optional<int>(0));

    // Moving the caret to 0 drops the whole-text selection, so the indent commands act on the
    // first paragraph only.
    box_->SetSelStart(0);
    modFormatting::Indent(*box_);
    // One Indent adds 737; two Indents then one Outdent also leave 737.
    QCOMPARE(box_->SelIndent(), std::optional<int>(737));
    modFormatting::Indent(*box_);
    modFormatting::Outdent(*box_);
    QCOMPARE(box_->SelIndent(), std::optional<int>(737));
    modFormatting::Outdent(*box_);
    modFormatting::Outdent(*box_);
    // From 737, the first Outdent reaches 0 and the second stays at 0, so the indent never goes
    // negative.
    QCOMPARE(box_->SelIndent(), std::optional<int>(0));

    // Paragraphs with different indents: the command ends without a change.
    modFormatting::Indent(*box_);
    box_->SetSelLength(box_->TextLength());
    // The first paragraph is at 737 and the others at 0, so Indent on the whole text throws.
    QVERIFY_THROWS_EXCEPTION(std::exception, modFormatting::Indent(*box_));
    box_->SetSelLength(0);
    // With the selection collapsed to the first paragraph, its indent is still 737: the failed
    // Indent changed nothing.
    QCOMPARE(box_->SelIndent(), std::optional<int>(737));
}

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
