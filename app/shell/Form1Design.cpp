// The window design of Form1: every control with its name, index, caption and place.
// Places and sizes are in twips; the resize rules then stretch them to the window.
#include "widgets/CorvelDesign.h"
#include "shell/Form1.h"
#include "shell/StatusBar.h"
#include "widgets/TextBox.h"
#include "widgets/PageDesign.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <corvel/Corvel.h>

using namespace PageDesign;


void Form1::BuildDesign() {
    setWindowTitle(QStringLiteral("Parlavox"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormBackground"));
    central->setMouseTracking(true);
    // The filter lets Form1::eventFilter stop the navigation scrolling when the mouse moves over
    // the background.
    central->installEventFilter(this);
    setCentralWidget(central);

    BuildNavigationPane(central);

    auto* pageArea = new QGroupBox(QStringLiteral("Translator"), central);
    pageArea->setObjectName(QStringLiteral("Frame3(0)"));
    Frame3[0] = pageArea;
    // 240 twips wider and 360 taller than a page. The pages, placed at 120, 240, get 120 twips on
    // each side, 240 above and 120 below.
    Place(pageArea, 1755, 90, kPageWidth + 240, kPageHeight + 360);

    // Picture1: 0 Reader, 1 Translator, 2 Dictionary, 3 Editor, 4 Save, 5 Options; the
    // last one is no page: it holds the window's hidden helpers.
    for (int i = 0; i < 7; ++i) {
        auto* page = new QWidget(pageArea);
        page->setObjectName(Indexed("Picture1", i));
        page->setAutoFillBackground(true);
        Place(page, 120, 240, kPageWidth, kPageHeight);
        Picture1.append(page);
    }
    // Built after all seven frames exist. Each page gets the window as its PageHost and its own
    // Picture1 frame.
    Reader = std::make_unique<ReaderPage>(*this, Picture1[0]);
    Translator = std::make_unique<TranslatorPage>(*this, Picture1[1]);
    Dictionary = std::make_unique<DictionaryPage>(*this, Picture1[2]);
    Editor = std::make_unique<EditorPage>(*this, Picture1[3]);
    Save = std::make_unique<SavePage>(*this, Picture1[4]);
    Options = std::make_unique<OptionsPage>(*this, Picture1[5]);

    QWidget* helpers = Picture1[6];
    helpers->hide();
    txtBall = Place(new QLineEdit(helpers), 0, 0, 15, 15);
    txtBall->setObjectName(QStringLiteral("txtBall"));
    RTBTemp = Place(new platform::richtext::RichTextBox(helpers), 0, 0, 1500, 900);
    RTBTemp->setObjectName(QStringLiteral("RTBTemp"));
    // The one hidden RTBTemp is shared by the Reader and Dictionary pages.
    Reader->RTBTemp = RTBTemp;
    Dictionary->RTBTemp = RTBTemp;
    WB2 = Place(new QWidget(helpers), 1500, 0, 3000, 2000);
    WB2->setObjectName(QStringLiteral("WB2"));
    Translator->WB2 = WB2;

    BuildMenus();
    BuildStatusBar();

    // Only created and given their intervals here; nothing here starts them.
    Timer3 = new QTimer(this);
    Timer4 = new QTimer(this);
    Timer5 = new QTimer(this);
    Timer3->setInterval(60);
    Timer4->setInterval(60);
    Timer5->setInterval(4000);
    // Their lengths are fixed by the design; a coarse timer may fire up to 5% early.
    for (QTimer* timer : {Timer3, Timer4, Timer5})
        timer->setTimerType(Qt::PreciseTimer);
}

void Form1::BuildNavigationPane(QWidget* central) {
    auto* pane = new QGroupBox(QStringLiteral("Navigation"), central);
    pane->setObjectName(QStringLiteral("Frame3(1)"));
    pane->setMouseTracking(true);
    pane->installEventFilter(this);
    Frame3[1] = pane;
    Place(pane, 90, 90, 1575, kPageHeight + 360);

    // Frame1 is the visible part of the button list. Frame2, twice its height, holds the buttons
    // and moves inside Frame1. Both, like the pane, report mouse moves to the event filter.
    Frame1 = Place(new QFrame(pane), 60, 240, 1455, kPageHeight + 45);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);
    Frame2 = Place(new QWidget(Frame1), 0, 0, 1455, 2 * (kPageHeight + 45));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setMouseTracking(true);
    Frame2->installEventFilter(this);

    for (int i = 0; i < 7; ++i) {
        // Buttons are 975 twips apart and 930 tall, so button 6 spans 5910 to 6840 twips from
        // Frame2's top.
        Corvel7.append(
            CorvelDesign::Create(Frame2, Indexed("Corvel7", i), 60, 60 + i * 975, 1335, 930));
    }
    Corvel8.append(CorvelDesign::Create(pane, Indexed("Corvel8", 0), 60, 240, 1455, 255));
    // Placed from the pane's height set above, with its bottom 65 twips above the pane's bottom,
    // so it must come after the pane is placed.
    Corvel8.append(CorvelDesign::Create(pane, Indexed("Corvel8", 1), 60,
                                        Twips::Height(pane) - 65 - 255, 1455, 255));
    Corvel8[0]->hide();
    // Picture-only arrows: their names for screen readers.
    Corvel8[0]->setAccessibleName(QStringLiteral("Scroll Up"));
    Corvel8[1]->setAccessibleName(QStringLiteral("Scroll Down"));
}

void Form1::BuildStatusBar() {
    StatusBar1 = new StatusBar(this);
    setStatusBar(StatusBar1);
    ProgressBar1 = new QProgressBar(StatusBar1);
    // A range of 0 to 100 with no text; it is positioned over a panel later by FitProgressBar.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}
