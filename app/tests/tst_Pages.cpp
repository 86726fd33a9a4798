#include "core/modMain.h"
#include "shell/Form1.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/TextBox.h"
#include "widgets/Twips.h"
#include "shell/clsPages.h"
#include "shell/clsResize.h"
#include "support/DesktopScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <corvel/Corvel.h>

using namespace platform::desktop;

class PagesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void navigationButtonsShowTheirPages_data();
    void navigationButtonsShowTheirPages();
    void viewMenuShowsTheSamePages();
    void clickingTheShownPageAgainKeepsOnlyItsButtonDown();
    void helpOpensTheHelpAndKeepsThePage();
    void leavingAPageClosesItsWindows();
    void aPageOutsideTheTableShowsNone();
    void savePageEndsWithPdfSelected();
    void scrollingStopsAtTheEnds();
    void movingOverTheBackgroundStopsScrolling();
    void maximisingHidesBothArrows();
    void pagesFollowTheWindowSize_data();
    void pagesFollowTheWindowSize();
    void linksLightUpUnderTheMouse();
    void toolsMenu();
    void helpMenu();

private:
    QVector<int> visiblePages() const;

    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
};

void PagesTest::init() {
    script_ = std::make_unique<DesktopScript>();
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    // Messages in plain boxes, where the script answers them.
    modMain::SetAgentMessenger({[] { return QStringLiteral("0"); }, {}});
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    script_->clearRecords();
}

void PagesTest::cleanup() {
    form_.reset();
    script_.reset();
}

QVector<int> PagesTest::visiblePages() const {
    QVector<int> shown;
    for (int i = 0; i < form_->Picture1.size(); ++i) {
        if (form_->Picture1[i]->isVisible())
            shown << i;
    }
    return shown;
}

void PagesTest::navigationButtonsShowTheirPages_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("container");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("panel2");
    QTest::addColumn<bool>("panel3");
    QTest::addColumn<bool>("editorMenu");
    QTest::newRow("Translator") << 0 << 1 << "Translator" << true << false << false;
    QTest::newRow("Dictionary") << 1 << 2 << "English Dictionary" << true << false << false;
    QTest::newRow("Reader") << 2 << 0 << "Clipboard && Files Reader" << true << false << false;
    QTest::newRow("Editor") << 3 << 3 << "Editor" << false << true << true;
    QTest::newRow("Save") << 4 << 4 << "Save" << false << false << false;
    QTest::newRow("Options") << 5 << 5 << "Program Settings" << false << false << false;
}

void PagesTest::navigationButtonsShowTheirPages() {
    QFETCH(int, button);
    QFETCH(int, container);
    QFETCH(QString, title);
    QFETCH(bool, panel2);
    QFETCH(bool, panel3);
    QFETCH(bool, editorMenu);
    QTest::mouseClick(form_->Corvel7[button], Qt::LeftButton);
    QCOMPARE(visiblePages(), QVector<int>{container});
    QCOMPARE(form_->Frame3[0]->title(), title);
    for (int i = 0; i < form_->Corvel7.size(); ++i)
        QCOMPARE(form_->Corvel7[i]->Value(), i == button);
    QCOMPARE(form_->StatusBar1->Panel(2)->isVisible(), panel2);
    QCOMPARE(form_->ProgressBar1->isVisible(), panel2);
    QCOMPARE(form_->StatusBar1->Panel(3)->isVisible(), panel3);
    QCOMPARE(form_->Editor->MnuEditMain->menuAction()->isVisible(), editorMenu);
    QCOMPARE(form_->StatusBar1->Panel(1)->Text(), QString("Ready..."));
    QCOMPARE(SoundPlayer::played().size(), 1);
    QVERIFY(SoundPlayer::played().first().endsWith("/data/sounds/click.wav"));
}

void PagesTest::viewMenuShowsTheSamePages() {
    const int containers[6] = {1, 2, 0, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        form_->MnuViewSub[i]->trigger();
        QCOMPARE(visiblePages(), QVector<int>{containers[i]});
        QVERIFY(form_->Corvel7[i]->Value());
    }
}

void PagesTest::clickingTheShownPageAgainKeepsOnlyItsButtonDown() {
    QTest::mouseClick(form_->Corvel7[5], Qt::LeftButton);
    QTest::mouseClick(form_->Corvel7[5], Qt::LeftButton);
    QCOMPARE(visiblePages(), QVector<int>{5});
    for (int i = 0; i < form_->Corvel7.size(); ++i)
        QCOMPARE(form_->Corvel7[i]->Value(), i == 5);
}

void PagesTest::helpOpensTheHelpAndKeepsThePage() {
    form_->Pages->ShowPage(2);
    script_->clearRecords();
    QTest::mouseClick(form_->Corvel7[6], Qt::LeftButton);
    QCOMPARE(visiblePages(), QVector<int>{2});
    QVERIFY(form_->Corvel7[1]->Value());
    QVERIFY(!form_->Corvel7[6]->Value());
    QCOMPARE(Shell::opened().size(), 1);
    QVERIFY(Shell::opened().first().endsWith("/data/help/index.htm"));
}

void PagesTest::leavingAPageClosesItsWindows() {
    QPointer<QWidget> keyboard = new QWidget;
    QPointer<QWidget> font = new QWidget;
    QPointer<QWidget> history = new QWidget;
    form_->Translator->frmKeyBoard = keyboard;
    form_->Translator->frmFont = font;
    form_->Dictionary->frmCache = history;

    form_->Pages->ShowPage(2); // Translator left: panel and font window close
    QVERIFY(keyboard.isNull());
    QVERIFY(font.isNull());
    QVERIFY(!history.isNull());
    form_->Pages->ShowPage(2); // still on the Dictionary: the history stays
    QVERIFY(!history.isNull());
    form_->Pages->ShowPage(4); // Dictionary left
    QVERIFY(history.isNull());

    QPointer<QWidget> keyboard2 = new QWidget;
    form_->Translator->frmKeyBoard = keyboard2;
    form_->Pages->ShowPage(0); // arriving on the Translator keeps its panel
    QVERIFY(!keyboard2.isNull());
    delete keyboard2.data();
}

void PagesTest::aPageOutsideTheTableShowsNone() {
    for (int page : {1, 7, -1}) {
        script_->clearRecords();
        form_->Pages->ShowPage(page);
        QVERIFY(visiblePages().isEmpty());
        QCOMPARE(SoundPlayer::played().size(), 1);
        for (corvel::Corvel* b : form_->Corvel7)
            QVERIFY(!b->Value());
    }
}

void PagesTest::savePageEndsWithPdfSelected() {
    form_->Save->Option5[2]->setChecked(true);
    form_->Pages->ShowPage(5);
    QVERIFY(form_->Save->Option5[0]->isChecked());
}

void PagesTest::scrollingStopsAtTheEnds() {
    form_->Corvel8_MouseMove(1);
    QVERIFY(form_->Timer4->isActive());
    QVERIFY(!form_->Timer3->isActive());
    QVERIFY(form_->Corvel8[0]->isVisible());
    int ticks = 0;
    while (form_->Timer4->isActive() && ticks < 100) {
        form_->Timer4_Timer();
        ++ticks;
    }
    // 865 is no multiple of 40: the last step is cut short.
    QCOMPARE(Twips::Top(form_->Frame2), -865);
    QCOMPARE(ticks, 22);
    QVERIFY(!form_->Corvel8[1]->isVisible());

    form_->Corvel8_Click(0);
    QVERIFY(form_->Timer3->isActive());
    QVERIFY(form_->Corvel8[1]->isVisible());
    QTRY_VERIFY(!form_->Timer3->isActive());
    QCOMPARE(Twips::Top(form_->Frame2), 0);
    QVERIFY(!form_->Corvel8[0]->isVisible());
}

void PagesTest::movingOverTheBackgroundStopsScrolling() {
    form_->Corvel8_MouseMove(1);
    QTest::mouseMove(form_->centralWidget(), QPoint(2, 2));
    QVERIFY(!form_->Timer4->isActive());
    form_->Corvel8_MouseMove(1);
    QTest::mouseMove(form_->Corvel7[0], QPoint(5, 5));
    QVERIFY(!form_->Timer4->isActive());
}

void PagesTest::maximisingHidesBothArrows() {
    Twips::SetTop(form_->Frame2, -400);
    form_->showMaximized();
    QTRY_VERIFY(form_->isMaximized());
    QVERIFY(!form_->Corvel8[0]->isVisible());
    QVERIFY(!form_->Corvel8[1]->isVisible());
    QCOMPARE(Twips::Top(form_->Frame2), 0);
    form_->showNormal();
    QTRY_VERIFY(!form_->isMaximized());
    QVERIFY(!form_->Corvel8[0]->isVisible());
    QVERIFY(form_->Corvel8[1]->isVisible());
}

void PagesTest::pagesFollowTheWindowSize_data() {
    // The inner area of the window in twips; the rules count the whole window, with its
    // border (240 across) and its title, menu and status bar (1020 down). Multiples of 60
    // twips are whole pixels at 96, 120, 144 and 192 dpi.
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<int>("innerHeight");
    QTest::addColumn<int>("column");
    QTest::newRow("13740 x 10020") << 13500 << 9000 << 0;
    QTest::newRow("9240 x 7020") << 9000 << 6000 << 1;
}

void PagesTest::pagesFollowTheWindowSize() {
    QFETCH(int, innerWidth);
    QFETCH(int, innerHeight);
    QFETCH(int, column);
    QWidget* inner = form_->centralWidget();
    const QSize pixels(Twips::ToPixels(form_.get(), innerWidth),
                       Twips::ToPixels(form_.get(), innerHeight));
    if (Twips::FromPixels(form_.get(), pixels.width()) != innerWidth ||
        Twips::FromPixels(form_.get(), pixels.height()) != innerHeight)
        QSKIP("this screen's dpi cannot show the window at exactly that size");
    form_->resize(form_->size() + pixels - inner->size());
    QTRY_COMPARE(inner->size(), pixels);

    enum Measure { Left, Top, Width, Height, Right };
    struct Expect {
        const char* what;
        QWidget* control;
        Measure measure;
        double expected[2]; // per window size; a rule may land on half a twip
    };
    Form1& f = *form_;
    // Worked by hand from the resize rules and the places the window was drawn with: the
    // navigation pane 1575 wide, the first page 120 from the left and 240 from the top.
    const Expect expectations[] = {
        // The page area: the window less the pane less 465 across, less 1200 down; the pane
        // as high; its list clip 315 less, the list twice the clip; the lower arrow's
        // bottom (255 high) 65 above the pane's.
        {"page area", f.Frame3[0], Width, {11700, 7200}},
        {"page area", f.Frame3[0], Height, {8820, 5820}},
        {"navigation pane", f.Frame3[1], Height, {8820, 5820}},
        {"list clip", f.Frame1, Height, {8505, 5505}},
        {"list", f.Frame2, Height, {17010, 11010}},
        {"lower arrow", f.Corvel8[1], Top, {8500, 5500}},
        // Every page: the area less twice 120 across and 1.5 times 240 down.
        {"Reader page", f.Picture1[0], Width, {11460, 6960}},
        {"Reader page", f.Picture1[0], Height, {8460, 5460}},
        {"Options page", f.Picture1[5], Width, {11460, 6960}},
        {"Options page", f.Picture1[5], Height, {8460, 5460}},

        // Translator: the source box 30% of the page high from 870 down; the label (255
        // high) one label's height below it, the check boxes 45 above the label; the line
        // 45 below the label, the result box as high 115 below the line; the buttons
        // (375 high) a third of their height below it.
        {"source box", f.Translator->Text1, Height, {2538, 1638}},
        {"source box", f.Translator->Text1, Width, {11460, 6960}},
        {"label between the boxes", f.Translator->Label1[7], Top, {3663, 2763}},
        {"Clear check box", f.Translator->Check1[0], Top, {3618, 2718}},
        {"Auto Read check box", f.Translator->Check1[1], Top, {3618, 2718}},
        {"line above the result", f.Translator->Line1[5], Top, {3963, 3063}},
        {"result box", f.Translator->Text2, Top, {4078, 3178}},
        {"result box", f.Translator->Text2, Height, {2538, 1638}},
        {"result box", f.Translator->Text2, Width, {11460, 6960}},
        {"Read button", f.Translator->Corvel1[3], Top, {6741, 4941}},
        {"Font button", f.Translator->Corvel1[9], Top, {6741, 4941}},
        // The language list leaves room for its four buttons (1245, 975, 975, 1245 wide),
        // 480 and 120; from 100, each button 95 after the one before.
        {"language list", f.Translator->Combo1, Width, {6420, 1920}},
        {"Translate button", f.Translator->Corvel1[0], Left, {6615, 2115}},
        {"Stop button", f.Translator->Corvel1[1], Left, {7955, 3455}},
        {"Clear button", f.Translator->Corvel1[2], Left, {9025, 4525}},
        {"KeyBoard button", f.Translator->Corvel1[8], Left, {10095, 5595}},
        // The check boxes (2900 and 1400 wide) close to the right: 45 and 115 apart.
        {"Clear check box", f.Translator->Check1[0], Left, {8515, 4015}},
        {"Auto Read check box", f.Translator->Check1[1], Left, {7000, 2500}},
        {"top line", f.Translator->Line1[4], Right, {11460, 6960}},
        {"line above the source", f.Translator->Line1[3], Right, {11460, 6960}},
        {"line above the result", f.Translator->Line1[5], Right, {11460, 6960}},

        // Dictionary: the word box leaves 485 and its four buttons (1560, 975, 975, 1110);
        // the first button 65 after it, the others 95 apart. The browser from 1110 down
        // leaves one and a half button heights (375) below it; the lower buttons a third
        // of their height below the browser.
        {"word box", f.Dictionary->Text3, Width, {6355, 1855}},
        {"Find Meaning button", f.Dictionary->Corvel3[0], Left, {6420, 1920}},
        {"Back button", f.Dictionary->Corvel3[1], Left, {8075, 3575}},
        {"Stop button", f.Dictionary->Corvel3[2], Left, {9145, 4645}},
        {"Forward button", f.Dictionary->Corvel3[3], Left, {10215, 5715}},
        {"dictionary browser", f.Dictionary->WB1, Width, {11460, 6960}},
        {"dictionary browser", f.Dictionary->WB1, Height, {6787.5, 3787.5}},
        {"Read button", f.Dictionary->Corvel3[4], Top, {8022.5, 5022.5}},
        {"History button", f.Dictionary->Corvel3[9], Top, {8022.5, 5022.5}},
        {"line under the word", f.Dictionary->Line1[7], Right, {11460, 6960}},

        // Reader: the preview and its browser fill the page from 1830 down.
        {"preview", f.Reader->RTB1, Width, {11460, 6960}},
        {"preview", f.Reader->RTB1, Height, {6630, 3630}},
        {"preview browser", f.Reader->WB3, Width, {11460, 6960}},
        {"preview browser", f.Reader->WB3, Height, {6630, 3630}},
        {"Reader line", f.Reader->Line1[1], Right, {11460, 6960}},

        // Editor: the text fills the page from 880 down.
        {"editor", f.Editor->RichTextBox2, Width, {11460, 6960}},
        {"editor", f.Editor->RichTextBox2, Height, {7580, 4580}},
        {"Editor line", f.Editor->Line1[6], Right, {11460, 6960}},

        // Save: the fields from 1800 stop the page's own left (120) short of its edge.
        {"author field", f.Save->Text4[0], Width, {9540, 5040}},
        {"title field", f.Save->Text4[3], Width, {9540, 5040}},
        {"font list", f.Save->cmbPDF[0], Width, {9540, 5040}},
        {"paper list", f.Save->cmbPDF[3], Width, {9540, 5040}},
        {"Save line", f.Save->Line1[11], Right, {11460, 6960}},

        // Options: the lists 120 in from both sides; the sliders from 120 leave twice the
        // value label's 1200, the labels half of it after the sliders; the links (3000
        // wide) end 115 past the lists' width.
        {"character list", f.Options->Combo2, Width, {11220, 6720}},
        {"voice list", f.Options->txtTTS, Width, {11220, 6720}},
        {"speed slider", f.Options->Slider1[0], Width, {8940, 4440}},
        {"volume slider", f.Options->Slider1[2], Width, {8940, 4440}},
        {"speed value", f.Options->Label1[17], Left, {9660, 5160}},
        {"volume value", f.Options->Label1[20], Left, {9660, 5160}},
        {"engines link", f.Options->Label2[0], Left, {8335, 3835}},
        {"characters link", f.Options->Label2[1], Left, {8335, 3835}},
        {"Options line", f.Options->Line1[18], Right, {11460, 6960}},
    };

    const clsResize& r = *f.Resize;
    QCOMPARE(r.WindowWidth(), column == 0 ? 13740 : 9240);
    QCOMPARE(r.WindowHeight(), column == 0 ? 10020 : 7020);
    QStringList wrong;
    for (const Expect& e : expectations) {
        QWidget* w = e.control;
        const int actual = e.measure == Left     ? Twips::Left(w)
                           : e.measure == Top    ? Twips::Top(w)
                           : e.measure == Width  ? Twips::Width(w)
                           : e.measure == Height ? Twips::Height(w)
                                                 : Twips::Left(w) + Twips::Width(w);
        const double expected = e.expected[column];
        // Half a twip may go either way.
        if (std::abs(actual - expected) > 0.5) {
            static const char* const names[] = {"left", "top", "width", "height", "right edge"};
            wrong << QStringLiteral("%1 %2: %3, expected %4")
                         .arg(QLatin1String(e.what), QLatin1String(names[e.measure]))
                         .arg(actual)
                         .arg(expected);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void PagesTest::linksLightUpUnderTheMouse() {
    form_->Pages->ShowPage(6);
    QLabel* engines = form_->Options->Label2[0];
    QLabel* characters = form_->Options->Label2[1];
    form_->Options->Label2_MouseMove(1);
    QCOMPARE(characters->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(characters->font().underline());
    form_->Options->Picture1_MouseMove(5);
    for (QLabel* link : {engines, characters}) {
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!link->font().underline());
    }
    QCOMPARE(characters->cursor().shape(), Qt::BitmapCursor);
}

void PagesTest::toolsMenu() {
    QTemporaryDir bin;
    for (const char* tool : {"onboard", "gufw"}) {
        QFile f(bin.path() + "/" + tool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    form_->MnuTools[0]->trigger(); // no accessibility settings installed: quietly nothing
    form_->MnuTools[1]->trigger();
    form_->MnuTools[4]->trigger();
    qputenv("PATH", savedPath);
    const auto started = ProgramRunner::started();
    QCOMPARE(started.size(), 2);
    QVERIFY(started[0].program.endsWith("/onboard"));
    QVERIFY(started[1].program.endsWith("/gufw"));
    QCOMPARE(Shell::opened().size(), 1);
    QVERIFY(Shell::opened().first().endsWith("/data/help/files/xpfirewall.htm"));
    QVERIFY(MessageBox::shown().isEmpty());

    QVERIFY(!form_->HideWhenMinimized);
    form_->MnuTools[2]->trigger();
    QVERIFY(form_->HideWhenMinimized);
    QVERIFY(form_->MnuTools[2]->isChecked());
    form_->MnuTools[2]->trigger();
    QVERIFY(!form_->HideWhenMinimized);
    QVERIFY(!form_->MnuTools[2]->isChecked());

    form_->MnuTools[6]->trigger();
    QCOMPARE(visiblePages(), QVector<int>{5});
}

void PagesTest::helpMenu() {
    MessageBox::setNextAnswer(MsgResult::No);
    form_->MnuHelp[2]->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown()[0].prompt,
             QString("The program will now check for updates, Do you wish to continue?"));
    QCOMPARE(MessageBox::shown()[0].code, 36);

    form_->MnuHelp[7]->trigger();
    form_->MnuHelpConItems[0]->trigger();
    form_->MnuHelpResItems[4]->trigger();
    const QStringList opened = Shell::opened();
    QCOMPARE(opened.size(), 3);
    QVERIFY2(opened[0].startsWith("mailto:?subject=Parlavox&body=Parlavox. http"),
             qPrintable(opened[0]));
    QVERIFY(opened[1].endsWith("/contact"));
    QVERIFY(opened[2].endsWith("/parlavox"));
}

QTEST_MAIN(PagesTest)
#include "tst_Pages.moc"
