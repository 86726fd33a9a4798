#include "core/modMain.h"
#include "forms/Form1.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "shell/TextBox.h"
#include "widgets/Twips.h"
#include "shell/clsPages.h"
#include "shell/clsResize.h"
#include "support/DesktopScript.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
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
    form_->frmKeyBoard = keyboard;
    form_->frmFont = font;
    form_->frmCache = history;

    form_->Pages->ShowPage(2); // Translator left: panel and font window close
    QVERIFY(keyboard.isNull());
    QVERIFY(font.isNull());
    QVERIFY(!history.isNull());
    form_->Pages->ShowPage(2); // still on the Dictionary: the history stays
    QVERIFY(!history.isNull());
    form_->Pages->ShowPage(4); // Dictionary left
    QVERIFY(history.isNull());

    QPointer<QWidget> keyboard2 = new QWidget;
    form_->frmKeyBoard = keyboard2;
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

void PagesTest::pagesFollowTheWindowSize() {
    form_->resize(900, 640);
    QTRY_COMPARE(form_->width(), 900);
    const clsResize& r = *form_->Resize;
    QGroupBox* area = form_->Frame3[0];
    QCOMPARE(Twips::Width(area), r.WindowWidth() - Twips::Width(form_->Frame3[1]) - 465);
    QCOMPARE(Twips::Height(area), r.WindowHeight() - 1200);
    QCOMPARE(Twips::Height(form_->Frame3[1]), Twips::Height(area));
    QCOMPARE(Twips::Height(form_->Frame2), 2 * Twips::Height(form_->Frame1));
    QCOMPARE(Twips::Top(form_->Corvel8[1]),
             Twips::Height(form_->Frame3[1]) - 65 - Twips::Height(form_->Corvel8[1]));

    const int W = Twips::Width(form_->Picture1[1]);
    QCOMPARE(W, Twips::Width(area) - 2 * Twips::Left(form_->Picture1[0]));
    int buttons = 0;
    for (int i : {0, 1, 2, 8})
        buttons += Twips::Width(form_->Corvel1[i]);
    QCOMPARE(Twips::Width(form_->Combo1), W - buttons - 600);
    QCOMPARE(Twips::Left(form_->Corvel1[0]),
             Twips::Left(form_->Combo1) + Twips::Width(form_->Combo1) + 95);
    QCOMPARE(Twips::Left(form_->Text2) + Twips::Width(form_->Text2), W);
    const int H = Twips::Height(form_->Picture1[1]);
    QCOMPARE(Twips::Height(form_->Text1), 30 * H / 100);
    QCOMPARE(Twips::Height(form_->Text2), Twips::Height(form_->Text1));

    const int editorW = Twips::Width(form_->Picture1[3]);
    QCOMPARE(Twips::Left(form_->Editor->RichTextBox2) + Twips::Width(form_->Editor->RichTextBox2), editorW);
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
