// The special character panel: its lists, where it opens, what a choice types into the
// Translator's source box, and Escape.
#include "shell/Form1.h"
#include "pages/translator/frmKeyBoard.h"
#include "widgets/TextBox.h"
#include "widgets/Twips.h"
#include "support/DesktopScript.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>
#include <corvel/Corvel.h>

// Runs each test against a freshly loaded and shown main window, built under its own desktop
// script, and opens the special character panel through the Translator's Corvel1_Click(8). The
// panel's six lists keep a header at index 0, and picking any other entry types that character
// into the Translator's Text1. The tests cover where the panel opens (in twips), what it lists,
// where a choice lands, how focus coming back to Text1 affects what a choice replaces, how Escape
// closes the panel, and that leaving the Translator closes it too.
class KeyBoardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    // cleanup resets this before script_, the reverse of the order init builds them in.
    std::unique_ptr<Form1> form_;

    // Pressing again while the panel is open gives the same panel. qobject_cast yields null if the
    // Translator holds none, which the tests check through QVERIFY or QPointer.
    frmKeyBoard* openPanel() {
        form_->Translator->Corvel1_Click(8);
        return qobject_cast<frmKeyBoard*>(form_->Translator->frmKeyBoard.data());
    }

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        form_->show();
        // Waiting for exposure gives the geometry and focus tests a real on-screen window to
        // measure.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() {
        form_.reset();
        script_.reset();
    }

    void keyBoardButtonOpensThePanelBesideTheWindow() {
        frmKeyBoard* panel = openPanel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->isModal());
        QCOMPARE(panel->parentWidget(), form_.get());
        QCOMPARE(panel->windowTitle(), QString("Special Character Input Panel"));
        QCOMPARE(panel->Label1->text(),
                 QString("To insert special accented characters into translation simply select "
                         "the character from one of the boxes below."));
        QVERIFY(panel->Loaded);
        // Bottom right of the main window, 315 and 1215 twips in from its edges.
        const QRect main = form_->frameGeometry();
        // QRect's right() and bottom() are inclusive, hence the +1 to reach the outer edge. The
        // target is that edge in twips, less the panel's size and the 315 or 1215 inset, converted
        // back to pixels on the panel's own screen.
        const QPoint expected(
            Twips::ToPixels(panel, Twips::FromPixels(form_.get(), main.right() + 1) -
                                       Twips::Width(panel) - 315),
            Twips::ToPixels(panel, Twips::FromPixels(form_.get(), main.bottom() + 1) -
                                       Twips::Height(panel) - 1215));
        // The 2-pixel allowance (x and y offsets summed) absorbs rounding in the two twip
        // conversions.
        QVERIFY((panel->pos() - expected).manhattanLength() <= 2);
        // A second press shows the same panel.
        QCOMPARE(openPanel(), panel);
    }

    void listsHoldTheirCharactersBehindAHeader_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("characters");
        QTest::newRow("a") << 0 << "a" << QString::fromUtf8("ÀàÁáÂâÃãÄäÅå");
        QTest::newRow("e") << 1 << "e" << QString::fromUtf8("ÈèÉéÊêËë");
        QTest::newRow("i") << 2 << "i" << QString::fromUtf8("ÌìÍíÎîÏï");
        QTest::newRow("o") << 3 << "o" << QString::fromUtf8("ÒòÓóÔôÕõÖö");
        QTest::newRow("u") << 4 << "u" << QString::fromUtf8("ÙùÚúÛûÜü");
        QTest::newRow("Misc") << 5 << "Misc" << QString::fromUtf8("¢£¤¥ÆæßÇçÑñýÿ¿¡");
    }
    void listsHoldTheirCharactersBehindAHeader() {
        QFETCH(int, list);
        QFETCH(QString, header);
        QFETCH(QString, characters);
        QComboBox* box = openPanel()->Combo1.at(list);
        QCOMPARE(box->currentIndex(), 0);
        QString shown;
        // Entries after the header are joined into one string, so both order and content are
        // compared.
        for (int i = 1; i < box->count(); ++i)
            shown += box->itemText(i);
        QCOMPARE(box->itemText(0), header);
        QCOMPARE(shown, characters);
        // Opening inserted nothing.
        QVERIFY(form_->Translator->Text1->Text().isEmpty());
    }

    void choicesTypeAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // Entry counts from the list's header, so in list 1 ("e") index 4 is é, after È, è and É.
        // For "x\r\nna", SelStart 5 lies after "na" because CR LF counts as two characters, so the
        // caret ends at 6.
        QTest::newRow("caf + é gives café") << "caf" << 3 << 0 << 1 << 4 << "café" << 4;
        QTest::newRow("empty box") << "" << 0 << 0 << 5 << 7 << "ß" << 1;
        QTest::newRow("inside a word") << "Mdchen" << 1 << 0 << 0 << 10 << "Mädchen" << 2;
        QTest::newRow("replaces the selection") << "Stra-e" << 4 << 1 << 5 << 7 << "Straße" << 5;
        QTest::newRow("after a line break") << "x\r\nna" << 5 << 0 << 5 << 11 << "x\r\nnañ" << 6;
        QTest::newRow("header inserts nothing") << "caf" << 3 << 0 << 1 << 0 << "caf" << 3;
    }
    void choicesTypeAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, list);
        QFETCH(int, entry);
        QFETCH(QString, result);
        QFETCH(int, caret);
        frmKeyBoard* panel = openPanel();
        if (entry == 0)
            panel->Combo1[list]->setCurrentIndex(1); // so that the header is a change
        form_->Translator->Text1->SetText(text);
        form_->Translator->Text1->SetSelStart(selStart);
        form_->Translator->Text1->SetSelLength(selLength);
        panel->Combo1[list]->setCurrentIndex(entry);
        QCOMPARE(form_->Translator->Text1->Text(), result);
        QCOMPARE(form_->Translator->Text1->SelStart(), caret);
        QCOMPARE(form_->Translator->Text1->SelLength(), 0);
        // The list keeps showing the choice.
        QCOMPARE(panel->Combo1[list]->currentIndex(), entry);
    }

    void theShownEntryTypesAgainOnlyAfterAnotherChoice() {
        frmKeyBoard* panel = openPanel();
        QComboBox* e = panel->Combo1[1];
        // Setting the index it already holds emits no change, so the second call types nothing.
        e->setCurrentIndex(4);
        e->setCurrentIndex(4);
        QCOMPARE(form_->Translator->Text1->Text(), QString::fromUtf8("é"));
        e->setCurrentIndex(2);
        e->setCurrentIndex(4);
        // Moving to è and back to é types both, which gives "éèé".
        QCOMPARE(form_->Translator->Text1->Text(), QString::fromUtf8("éèé"));
    }

    // Coming back from the panel (or a menu) gives the focus back to Text1; only a person's
    // own move into the box selects its text, or the next choice would replace it all.
    void focusSelectsAllOnlyWhenAPersonMovesIt_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selectsAll");
        QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("popup closed") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
    }
    void focusSelectsAllOnlyWhenAPersonMovesIt() {
        QFETCH(int, reason);
        QFETCH(bool, selectsAll);
        form_->FillLanguagePairs();
        form_->Translator->Text1->SetText("Mdchen");
        form_->Translator->Text1->SetSelStart(1);
        // The focus event is sent directly with a chosen reason, and processEvents lets any
        // select-all queued by Text1 run before the check.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(form_->Translator->Text1, &focusIn);
        QCoreApplication::processEvents();
        // "Mdchen" has six characters, so select-all means SelLength 6.
        QCOMPARE(form_->Translator->Text1->SelLength(), selectsAll ? 6 : 0);
        if (!selectsAll) {
            openPanel()->Combo1[0]->setCurrentIndex(2);
            // Without select-all the choice is inserted at the caret, making seven characters; a
            // full selection would have been replaced by the single character.
            QCOMPARE(form_->Translator->Text1->Text().size(), 7);
        }
    }

    void keysInAListChooseAndEscapeCloses() {
        frmKeyBoard* panel = openPanel();
        QPointer<frmKeyBoard> alive(panel);
        // The target is Text1 whichever box has the focus.
        form_->Translator->Text2->setFocus();
        QComboBox* a = panel->Combo1[0];
        // Each Down press moves to the next entry and types it: À first, then à.
        QTest::keyClick(a, Qt::Key_Down);
        QTest::keyClick(a, Qt::Key_Down);
        QCOMPARE(form_->Translator->Text1->Text(), QString::fromUtf8("Àà"));
        QVERIFY(form_->Translator->Text2->Text().isEmpty());
        QTest::keyClick(a, Qt::Key_Escape);
        // QTRY waits for the panel's deletion, which may be deferred to the event loop; the
        // Translator's own pointer to it must be cleared as well.
        QTRY_VERIFY(alive.isNull());
        QVERIFY(form_->Translator->frmKeyBoard.isNull());
        // Opened again, it starts afresh with its headers shown.
        QCOMPARE(openPanel()->Combo1[0]->currentIndex(), 0);
    }

    void leavingTheTranslatorClosesThePanel() {
        QPointer<frmKeyBoard> panel(openPanel());
        // The plain QVERIFY, not QTRY, requires the panel to be gone before the call returns.
        form_->Corvel7_Click(2);
        QVERIFY(panel.isNull());
    }
};

QTEST_MAIN(KeyBoardTest)
#include "tst_keyboard.moc"
