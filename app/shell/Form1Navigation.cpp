// The navigation pane, the View menu, the link hover and the window's resize rules.
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "shell/Form1.h"
#include "shell/frmSysTray.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/Twips.h"
#include "shell/clsPages.h"
#include "shell/clsResize.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <corvel/Corvel.h>

namespace {

// Frame2's Top moves by kScrollStep per timer tick and stays between kScrollBottom and 0.
constexpr int kScrollStep = 40;
constexpr int kScrollBottom = -865;

// The page each navigation button (and View menu item) shows.
constexpr int kPageOfButton[6] = {0, 2, 3, 4, 5, 6};

} // namespace

// Indices 0 to 5 switch pages. Index 6 is the Help button: it opens help and then releases its
// pressed state, because the navigation buttons behave as check boxes.
void Form1::Corvel7_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Corvel7_Click"), [&] {
        modMain::SetBusy(true);
        if (Index >= 0 && Index <= 5) {
            Pages->ShowPage(kPageOfButton[Index]);
            if (Index == 3)
                update();
            if (Index == 5)
                Options->CheckVoiceList();
        } else if (Index == 6) {
            modMain::OpenHelp();
            Corvel7.at(6)->SetValue(false);
        }
        modMain::SetBusy(false);
    });
}

// View menu items use the same indices 0 to 5 as the navigation buttons.
void Form1::MnuViewSub_Click(int Index) {
    Corvel7_Click(Index);
}

void Form1::Corvel8_Click(int Index) {
    Corvel8_MouseMove(Index);
}

// Corvel8 index 0 scrolls Frame2 down through Timer3 and index 1 scrolls it up through Timer4.
// Each one stops the other timer, so only one direction runs. It also shows the opposite arrow,
// which has something to scroll back to.
void Form1::Corvel8_MouseMove(int Index) {
    if (Index == 0) {
        Corvel8.at(1)->show();
        if (!Timer3->isActive())
            Timer3->start();
        Timer4->stop();
    } else if (Index == 1) {
        Timer3->stop();
        if (!Timer4->isActive())
            Timer4->start();
        Corvel8.at(0)->show();
    }
}

void Form1::StopScrolling() {
    Timer3->stop();
    Timer4->stop();
}

// Starting from -865 the top reaches 15 on the 22nd tick (-865 + 22 × 40). It is clamped to 0,
// then the arrow is hidden and both timers stop.
void Form1::Timer3_Timer() {
    Twips::SetTop(Frame2, Twips::Top(Frame2) + kScrollStep);
    if (Twips::Top(Frame2) > 0) {
        Twips::SetTop(Frame2, 0);
        Corvel8.at(0)->hide();
        StopScrolling();
    }
}

// Starting from 0 the top reaches -880 on the 22nd tick. It is clamped to -865, then the arrow is
// hidden and both timers stop.
void Form1::Timer4_Timer() {
    Twips::SetTop(Frame2, Twips::Top(Frame2) - kScrollStep);
    if (Twips::Top(Frame2) < kScrollBottom) {
        Twips::SetTop(Frame2, kScrollBottom);
        Corvel8.at(1)->hide();
        StopScrolling();
    }
}

// Every resize puts Frame2 back at its top. When maximized, both arrows are hidden. In the normal
// state only the down-scroll arrow (index 1) is shown.
void Form1::Form_Resize() {
    if (!LayoutReady)
        return;
    using ErrorTrap::Skip;
    Skip([&] {
        // Hidden, the window comes back only through the tray icon.
        if (isMinimized() && HideWhenMinimized && frmSysTray::IconShown())
            hide();
    });
    Skip([&] {
        Twips::SetTop(Frame2, 0);
        if (isMaximized()) {
            Corvel8.at(0)->hide();
            Corvel8.at(1)->hide();
        } else if (!isMinimized()) {
            Corvel8.at(1)->show();
            Corvel8.at(0)->hide();
        }
    });
    Skip([&] {
        // Resize is null when its creation step in Form_Load failed.
        if (Resize)
            Resize->ResizeFrames();
    });
    Skip([&] { FitProgressBar(2); });
}

// Lays ProgressBar1 over the given panel. The bar is inset one pixel (15 twips) from the left and
// by the edge (25 twips) at top and bottom, and it is narrowed by the edge. Width and height are
// clamped at 0. The first repaint lets the panel settle before its geometry is read.
void Form1::FitProgressBar(int panel) {
    StatusPanel* area = StatusBar1->Panel(panel);
    if (!area)
        return;
    StatusBar1->repaint();
    const QRect r = area->geometry();
    const int onePixel = Twips::ToPixels(this, 15);
    const int edge = Twips::ToPixels(this, 25);
    ProgressBar1->setGeometry(r.left() + onePixel, edge, qMax(0, r.width() - edge),
                              qMax(0, StatusBar1->height() - 2 * edge));
    ProgressBar1->raise();
    StatusBar1->repaint();
}
