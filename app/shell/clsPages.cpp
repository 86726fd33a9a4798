/*
 * Switches the visible page of the main window. Every navigation button is released, tool windows
 * that belong to other pages are unloaded, the Edit menu is shown only on page 4, and the status
 * bar is set to the page's mode. Then all containers are hidden and the one given by kPages is
 * shown with its title and its pressed button. Page numbers are not container indices: page 3
 * shows container 0.
 */
#include "shell/clsPages.h"

#include "core/ProgramFolder.h"
#include "core/modMain.h"
#include "shell/Form1.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/Unload.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <corvel/Corvel.h>

namespace {

// A row of the page table: the page number, the Picture1 container it shows, the frame title, the
// Corvel7 button to press, and a status bar mode.
struct PageInfo {
    int page;
    int container;
    const char* title;
    int button;
    int statusMode;
};

// Page 1 has no row. "&&" shows as a single ampersand in the group box title.
const PageInfo kPages[] = {
    {0, 1, "Translator", 0, 0},
    {2, 2, "English Dictionary", 1, 0},
    {3, 0, "Clipboard && Files Reader", 2, 0},
    {4, 3, "Editor", 3, 1},
    {5, 4, "Save", 4, 2},
    {6, 5, "Program Settings", 5, 2},
};

const PageInfo* find(int page) {
    for (const PageInfo& p : kPages) {
        if (p.page == page)
            return &p;
    }
    // For a page without a row, ShowPage hides every container and still plays the click sound.
    return nullptr;
}

} // namespace

void clsPages::ShowPage(int page) {
    for (corvel::Corvel* b : form_.Corvel7)
        b->SetValue(false);
    // The keyboard and font windows belong to the Translator page (0) and the cache window to the
    // Dictionary page (2). They are closed when any other page is shown.
    if (page != 0) {
        Unload(form_.Translator->frmKeyBoard);
        Unload(form_.Translator->frmFont);
    }
    if (page != 2)
        Unload(form_.Dictionary->frmCache);

    form_.Editor->MnuEditMain->menuAction()->setVisible(page == 4);
    if (page == 4)
        SetStatusBarMode(1);
    else if (page == 5 || page == 6)
        SetStatusBarMode(2);
    else if (page == 0 || page == 2 || page == 3)
        SetStatusBarMode(0);

    HideAllPages();

    if (const PageInfo* info = find(page)) {
        form_.Picture1.at(info->container)->show();
        form_.Frame3.value(0)->setTitle(QString::fromUtf8(info->title));
        form_.Corvel7.at(info->button)->SetValue(true);
        // On the Save page, Option5_Click runs for option 1 and then for option 0, which leaves
        // option 0 selected.
        if (page == 5) {
            form_.Save->Option5.value(1)->setChecked(true);
            form_.Save->Option5_Click(1);
            form_.Save->Option5.value(0)->setChecked(true);
            form_.Save->Option5_Click(0);
        } else if (page == 6) {
            const QPixmap hand(ProgramFolder::Resolve(QStringLiteral("data/cursors/hand.cur")));
            // Falls back to the standard pointing hand when the cursor file is missing or does not
            // load.
            const QCursor pointer = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand);
            form_.Options->Label2.value(0)->setCursor(pointer);
            form_.Options->Label2.value(1)->setCursor(pointer);
        }
    }
    modMain::PlaySoundFile(QStringLiteral("click.wav"));
}

// Mode 0 shows panel 2 and the progress bar and hides panel 3, the editor's line and column. Mode
// 1 shows only panel 3. Mode 2 hides all three. Any other value changes nothing.
void clsPages::SetStatusBarMode(int mode) {
    StatusPanel* panel2 = form_.StatusBar1->Panel(2);
    StatusPanel* panel3 = form_.StatusBar1->Panel(3);
    switch (mode) {
    case 0:
        panel2->show();
        form_.ProgressBar1->show();
        panel3->hide();
        form_.FitProgressBar(2);
        break;
    case 1:
        panel2->hide();
        form_.ProgressBar1->hide();
        panel3->show();
        break;
    case 2:
        panel2->hide();
        panel3->hide();
        form_.ProgressBar1->hide();
        break;
    default:
        break;
    }
}

// Hides every container but the last, the same range Form_Load hides.
void clsPages::HideAllPages() {
    for (int i = 0; i <= form_.Picture1.size() - 2; ++i)
        form_.Picture1[i]->hide();
}
