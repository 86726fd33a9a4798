// The File, Help and Tools menus of the main window.
#include "core/ErrorTrap.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "shell/Form1.h"
#include "shell/clsPages.h"

#include <QAction>

// The File menu holds only Exit, so the index is ignored.
void Form1::MnuFile_Click(int) {
    close();
}

// Index counts every entry of the Help menu, separators and submenus included: 0 Contents, 2 Check
// for Updates, 7 Tell a Friend, 8 About. Indices 1, 3 and 6 are separators, and 4 and 5 are the
// Contact and Resources submenus, so none of them reach a case.
void Form1::MnuHelp_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("MnuHelp_Click"), [&] {
        const ServiceAddresses addresses;
        switch (Index) {
        case 0:
            modMain::OpenHelp();
            break;
        case 2:
            // The update check runs only when the message box returns 6.
            if (modMain::ShowMsg(QStringLiteral("The program will now check for updates, Do you "
                                                "wish to continue?"),
                                 36, modMain::ProductName) == 6)
                Check4Update();
            break;
        case 7:
            // Opens an empty mail with a fixed subject and a body that ends in the product home
            // page address.
            modMain::ShellOpen(QStringLiteral("mailto:?subject=Parlavox&body=Parlavox. ") +
                                   addresses.ProductHome(),
                               this);
            break;
        case 8:
            ShowAbout();
            break;
        default:
            break;
        }
    });
}

// Each Contact item opens the same contact page, so the index is ignored.
void Form1::MnuHelpCon_Click(int) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("MnuHelp_Click"),
                     [&] { modMain::ShellOpen(ServiceAddresses().ContactPage(), this); });
}

// The five Resources items map to the addresses in menu order. An index outside 0 to 4 opens
// nothing.
void Form1::MnuHelpRes_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("MnuHelp_Click"), [&] {
        const ServiceAddresses a;
        const QString pages[] = {a.MakerHome(), a.CharactersPage(), a.SpeechEnginesPage(),
                                 a.ProductsPage(), a.ProductHome()};
        if (Index >= 0 && Index < 5)
            modMain::ShellOpen(pages[Index], this);
    });
}

// Index 3 is a separator and index 6 (Options) shows page 6, the program settings page.
void Form1::MnuTools_Click(int Index) {
    using ErrorTrap::Skip;
    switch (Index) {
    case 0:
        Skip([] {
            modMain::StartProgram(
                QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL access.cpl"));
        });
        break;
    case 1:
        Skip([] { modMain::StartProgram(QStringLiteral("osk.exe")); });
        break;
    case 2:
        // The check mark and HideWhenMinimized flip together. Form_Resize reads the flag to decide
        // whether a minimized window hides itself.
        Skip([&] {
            MnuTools[2]->setChecked(!HideWhenMinimized);
            HideWhenMinimized = !HideWhenMinimized;
        });
        break;
    case 4:
        Skip([] {
            modMain::StartProgram(
                QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL firewall.cpl"));
        });
        // The firewall item opens the settings panel and also opens a help topic about it.
        Skip([] { modMain::OpenHelpTopic(QStringLiteral("files/xpfirewall.htm")); });
        break;
    case 5:
        Skip([] {
            modMain::StartProgram(
                QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,4"));
        });
        break;
    case 6:
        Skip([&] { Pages->ShowPage(6); });
        break;
    default:
        break;
    }
}
