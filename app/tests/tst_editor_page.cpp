// The Editor page's own handlers, as a person reaches them: the toolbar (Corvel2), the
// Editor menu (MnuEdit), the undo buttons' state, the caret's line and column, the font
// boxes and the colour palette.
#include "core/modMain.h"
#include "editor/clsUndo.h"
#include "forms/Form1.h"
#include "forms/frmFind.h"
#include "platform/colorpicker/clrPalette.h"
#include "platform/desktop/BalloonTip.h"
#include "platform/desktop/MessageBox.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "support/DesktopScript.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <corvel/Corvel.h>
#include <functional>

using platform::desktop::BalloonTip;
using platform::desktop::MessageBox;
using platform::richtext::RichTextBox;

class EditorPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;

    RichTextBox& box() { return *form_->RichTextBox2; }
    void type(const QString& text, int selStart, int selLength) {
        box().SetText(text);
        box().SetSelStart(selStart);
        box().SetSelLength(selLength);
    }

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->Corvel7_Click(3);
        QCOMPARE(form_->Frame3.value(0)->title(), QString("Editor"));
        script_->clearRecords();
    }
    void cleanup() {
        BalloonTip::HideCurrent();
        form_.reset();
        script_.reset();
    }

    // Each formatting button acts on the selection of the editor.
    void toolbarFormatsTheSelection_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("7 outdent") << 7 << "indent" << QVariant(0);
        QTest::newRow("8 indent") << 8 << "indent" << QVariant(737);
        QTest::newRow("10 bold") << 10 << "bold" << QVariant(true);
        QTest::newRow("11 italic") << 11 << "italic" << QVariant(true);
        QTest::newRow("12 underline") << 12 << "underline" << QVariant(true);
        QTest::newRow("13 strike-through") << 13 << "strike" << QVariant(true);
        QTest::newRow("16 left") << 16 << "alignment" << QVariant(0);
        QTest::newRow("17 centre") << 17 << "alignment" << QVariant(2);
        QTest::newRow("18 right") << 18 << "alignment" << QVariant(1);
        QTest::newRow("19 bullets") << 19 << "bullet" << QVariant(true);
    }
    void toolbarFormatsTheSelection() {
        QFETCH(int, button);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        type("one two three", 4, 3);
        if (button == 16)
            box().SetSelAlignment(2);
        form_->Corvel2_Click(button);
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
        QCOMPARE(box().SelText(), QString("two"));
        QVERIFY(MessageBox::shown().isEmpty());
        // A second press of a switch turns it off again.
        if (expected.typeId() == QMetaType::Bool) {
            form_->Corvel2_Click(button);
            QCOMPARE(read.at(property)(), QVariant(false));
        }
    }

    void wordWrapSwitches() {
        QVERIFY(!form_->WrapOn);
        QVERIFY(!box().WordWrap());
        form_->Corvel2_Click(3);
        QVERIFY(form_->WrapOn);
        QVERIFY(box().WordWrap());
        form_->Corvel2_Click(3);
        QVERIFY(!form_->WrapOn);
        QVERIFY(!box().WordWrap());
    }

    // Toolbar 4, 5, 6 and 15 are the menu's Cut, Copy, Paste and Select None.
    void clipboardAndSelectionCommands() {
        type("alpha beta gamma", 6, 5);
        form_->Corvel2_Click(5);
        QCOMPARE(QApplication::clipboard()->text(), QString("beta "));
        form_->Corvel2_Click(4);
        QCOMPARE(box().Text(), QString("alpha gamma"));
        box().SetSelStart(0);
        form_->Corvel2_Click(6);
        QCOMPARE(box().Text(), QString("beta alpha gamma"));
        form_->MnuEdit_Click(11);
        QCOMPARE(box().SelLength(), box().TextLength());
        form_->Corvel2_Click(15);
        QCOMPARE(box().SelLength(), 0);
        box().SetSelStart(0);
        box().SetSelLength(5);
        form_->MnuEdit_Click(6);
        QCOMPARE(box().Text(), QString("alpha gamma"));
        // Time/Date replaces the selection with the time, a space and the date.
        box().SetSelStart(0);
        box().SetSelLength(box().TextLength());
        form_->MnuEdit_Click(13);
        const QLocale locale;
        QCOMPARE(box().Text().count(' '), 1 + locale.timeFormat(QLocale::ShortFormat).count(' ') +
                                              locale.dateFormat(QLocale::ShortFormat).count(' '));
    }

    void findAndReplaceOpenTheFindWindow() {
        type("find me", 0, 0);
        form_->Corvel2_Click(9);
        QVERIFY(form_->frmFind && form_->frmFind->isVisible());
        form_->frmFind->close();
        QTRY_VERIFY(form_->frmFind.isNull());
        form_->MnuEdit_Click(9);
        QVERIFY(form_->frmFind && form_->frmFind->isVisible());
    }

    // The undo engine enables the undo and redo buttons and menu items together.
    void undoStateReachesButtonsAndMenu() {
        QTRY_VERIFY(!form_->Undo->Timer()->isActive());
        QVERIFY(!form_->Corvel9->Enabled());
        QVERIFY(!form_->MnuEdit.at(0)->isEnabled());
        QTest::keyClicks(&box(), "word");
        QTRY_VERIFY(form_->Corvel9->Enabled());
        QVERIFY(form_->MnuEdit.at(0)->isEnabled());
        QVERIFY(!form_->Corvel10->Enabled());
        form_->MnuEdit_Click(0);
        QCOMPARE(box().Text(), QString());
        QVERIFY(form_->Corvel10->Enabled());
        QVERIFY(form_->MnuEdit.at(1)->isEnabled());
        QVERIFY(!form_->Corvel9->Enabled());
        form_->MnuEdit_Click(1);
        QCOMPARE(box().Text(), QString("word"));
    }

    void caretLineAndColumnInTheStatusBar() {
        type("first\r\nsecond line", 0, 0);
        box().SetSelStart(10);
        form_->RichTextBox2_Change();
        QCOMPARE(form_->StatusBar1->Panel(3)->Text(), QString("Ln 2, Col 4"));
    }

    void fontBoxesFollowAndSetTheSelection() {
        type("some text", 0, 4);
        box().SetSelFontName("DejaVu Serif");
        box().SetSelFontSize(14);
        form_->RichTextBox2_SelChange();
        QCOMPARE(form_->Combo3.at(0)->currentText(), QString("DejaVu Serif"));
        QCOMPARE(form_->Combo3.at(1)->currentText(), QString("14"));
        form_->Combo3.at(0)->setCurrentText("DejaVu Sans Mono");
        form_->Combo3_Click(0);
        form_->Combo3.at(1)->setCurrentText("20");
        form_->Combo3_Click(1);
        QCOMPARE(box().SelFontName(), std::optional<QString>("DejaVu Sans Mono"));
        QCOMPARE(box().SelFontSize(), std::optional<double>(20));
    }

    void paletteShowsHidesAndColours() {
        type("colour", 0, 6);
        QVERIFY(!form_->clrPalette1->isVisible());
        form_->Corvel2_Click(20);
        QVERIFY(form_->clrPalette1->isVisible());
        form_->Corvel2_Click(20);
        QVERIFY(!form_->clrPalette1->isVisible());
        form_->Corvel2_Click(20);
        form_->clrPalette1->SetSelectedIndex(3);
        form_->clrPalette1_Click();
        QVERIFY(!form_->clrPalette1->isVisible());
        QCOMPARE(box().SelColor(), std::optional<QColor>(form_->clrPalette1->Color(3)));
    }

    // Save with an empty editor says why in a balloon over the editor; with text it goes to
    // the Save page.
    void saveNeedsText() {
        modMain::IsXPPlus = true;
        form_->Corvel2_Click(0);
        BalloonTip* tip = BalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->title(), QString("Parlavox"));
        QVERIFY(tip->text().startsWith("There is no text in the editor that can be saved"));
        QCOMPARE(form_->Frame3.value(0)->title(), QString("Editor"));
        BalloonTip::HideCurrent();
        type("to save", 0, 0);
        form_->Corvel2_Click(0);
        QCOMPARE(form_->Frame3.value(0)->title(), QString("Save"));
    }
};

QTEST_MAIN(EditorPageTest)
#include "tst_editor_page.moc"
