// The menus of Form1, in menu order. Separator entries keep their index, as the handlers
// and the menu pictures count them.
#include "shell/Form1.h"
#include "widgets/MenuItems.h"

#include <QMenuBar>

// Builds the menu bar in the order File, View, the Editor's own menu, Tools, Help. The item
// vectors built here are indexed by the click handlers and by clsLoadImg::LoadMenuImages.
void Form1::BuildMenus() {
    QMenuBar* bar = menuBar();
    MnuFileMain = bar->addMenu(QStringLiteral("&File"));
    MnuFile = AddMenuItems(MnuFileMain, {QStringLiteral("E&xit")});

    MnuViewMain = bar->addMenu(QStringLiteral("&View"));
    MnuViewSub =
        AddMenuItems(MnuViewMain, {QStringLiteral("&Translator"), QStringLiteral("&Dictionary"),
                               QStringLiteral("&Reader"), QStringLiteral("&Editor"),
                               QStringLiteral("&Save"), QStringLiteral("&Options")});

    // clsPages::ShowPage makes this menu visible only on page 4.
    Editor->BuildMenu(bar);

    MnuToolsMain = bar->addMenu(QStringLiteral("&Tools"));
    MnuTools =
        AddMenuItems(MnuToolsMain,
                 {QStringLiteral("&Accessibility Options"), QStringLiteral("On-Screen &Keyboard"),
                  QStringLiteral("&Hide When Minimized"), QStringLiteral("-"),
                  QStringLiteral("&Windows Firewall Settings"),
                  QStringLiteral("&Internet Settings"), QStringLiteral("&Options")});
    // Hide When Minimized starts unchecked, and MnuTools_Click flips it together with
    // HideWhenMinimized.
    MnuTools[2]->setCheckable(true);
    MnuTools[2]->setChecked(false);

    MnuHelpMain = bar->addMenu(QStringLiteral("&Help"));
    // MnuHelp receives indices 0 to 3 here. The Contact and Resources submenu actions are appended
    // as 4 and 5, and the last call adds 6 (separator), 7 (Tell a Friend) and 8 (About).
    MnuHelp = AddMenuItems(MnuHelpMain, {QStringLiteral("&Contents"), QStringLiteral("-"),
                                     QStringLiteral("Check for &Updates"), QStringLiteral("-")});
    MnuHelpCon = new QMenu(QStringLiteral("C&ontact"), MnuHelpMain);
    // The submenu items are kept in their own vectors, so each submenu is numbered from 0 for
    // MnuHelpCon_Click and MnuHelpRes_Click.
    MnuHelpConItems =
        AddMenuItems(MnuHelpCon, {QStringLiteral("Report a &Problem"), QStringLiteral("&Send Feedback"),
                              QStringLiteral("Technical S&upport")});
    MnuHelp.append(MnuHelpMain->addMenu(MnuHelpCon));
    MnuHelpRes = new QMenu(QStringLiteral("&Resources"), MnuHelpMain);
    MnuHelpResItems = AddMenuItems(
        MnuHelpRes, {QStringLiteral("&Quillmere Home Page"), QStringLiteral("More &Characters"),
                     QStringLiteral("More &TTS Engines"), QStringLiteral("Quillmere &Products"),
                     QStringLiteral("&Parlavox Home Page")});
    MnuHelp.append(MnuHelpMain->addMenu(MnuHelpRes));
    MnuHelp += AddMenuItems(MnuHelpMain, {QStringLiteral("-"), QStringLiteral("&Tell a Friend"),
                                      QStringLiteral("&About")});
}
