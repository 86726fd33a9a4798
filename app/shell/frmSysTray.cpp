/*
 * Owns the notification-area icon and its popup menu as one instance, reached through Create and
 * Instance. The constructor builds the menu first, and Form_Initialize then creates the icon
 * around it and turns its activations into Form_MouseMove messages. Form_Load starts the splash
 * and hides this window. Each menu handler looks up Form1::Instance, closes any open About window,
 * restores the main window and shows a page through clsPages. Every handler runs inside
 * ErrorTrap::Guard under a name of its own.
 */
#include "shell/frmSysTray.h"

#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "shell/Form1.h"
#include "shell/frmSplash.h"
#include "shell/clsPages.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

// When set, this value decides what IconShown returns, in place of the desktop's answer.
std::optional<bool>& areaOverride() {
    static std::optional<bool> available;
    return available;
}

// A QPointer clears itself when the window is deleted, so a later Create builds a new instance.
QPointer<frmSysTray>& instance() {
    static QPointer<frmSysTray> tray;
    return tray;
}

void CloseAbout(Form1& form) {
    if (form.frmAbout && form.frmAbout->isVisible())
        form.frmAbout->close();
}

// Out of the minimised state and visible, even when it was hidden on minimising; a
// window that was maximised comes back maximised.
void Restore(Form1& form) {
    // Clears only the minimised flag, so a maximised state survives.
    form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
    form.show();
}

void ShowPage(Form1& form, int page) {
    // Without a page switcher, no page changes.
    if (form.Pages)
        form.Pages->ShowPage(page);
}

} // namespace

frmSysTray::frmSysTray() {
    setObjectName(QStringLiteral("frmSysTray"));
    setWindowTitle(QStringLiteral("Parlavox"));
    BuildMenu();
    Form_Initialize();
}

frmSysTray::~frmSysTray() {
    if (TrayIcon)
        TrayIcon->hide();
    // The main menu is created without a parent, so the destructor deletes it. The Read submenu is
    // its child.
    delete MnuPopMain;
}

frmSysTray* frmSysTray::Create() {
    if (!instance())
        instance() = new frmSysTray();
    return instance();
}

frmSysTray* frmSysTray::Instance() {
    return instance().data();
}

bool frmSysTray::IconShown() {
    const frmSysTray* tray = Instance();
    // With no instance or no icon, the result is false even when an override is set.
    if (!tray || !tray->TrayIcon)
        return false;
    if (areaOverride())
        return *areaOverride();
    return tray->TrayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void frmSysTray::SetAreaAvailable(std::optional<bool> available) {
    areaOverride() = available;
}

void frmSysTray::BuildMenu() {
    MnuPopMain = new QMenu(QStringLiteral("PopUp"));
    MnuPopMain->setObjectName(QStringLiteral("MnuPopMain"));
    MnuPopRead = new QMenu(QStringLiteral("Read"), MnuPopMain);
    MnuPopRead->setObjectName(QStringLiteral("MnuPopRead"));
    const QStringList readItems = {QStringLiteral("Text File"), QStringLiteral("RichTextFile"),
                                   QStringLiteral("Web Page"), QStringLiteral("Clipboard")};
    for (int i = 0; i < readItems.size(); ++i) {
        QAction* item = MnuPopRead->addAction(readItems[i]);
        connect(item, &QAction::triggered, this, [this, i] { MnuPopRead_Click(i); });
        MnuPopReadItems.append(item);
    }

    // A caption's index in this list is its index in MnuPop, which is what MnuPop_Click switches
    // on. Separators use up indexes 1, 3, 5, 8, 11 and 14. Index 4 holds the Read submenu, whose
    // items go to MnuPopRead_Click with indexes 0 to 3.
    const QStringList captions = {
        QStringLiteral("Translator"), QStringLiteral("-"),     QStringLiteral("Dictionary"),
        QStringLiteral("-"),          QStringLiteral("Read"),  QStringLiteral("-"),
        QStringLiteral("Editor"),     QStringLiteral("Save"),  QStringLiteral("-"),
        QStringLiteral("Tell a Friend"), QStringLiteral("About"), QStringLiteral("-"),
        QStringLiteral("&Options"),   QStringLiteral("Help"),  QStringLiteral("-"),
        QStringLiteral("Exit")};
    for (int i = 0; i < captions.size(); ++i) {
        QAction* item = nullptr;
        if (captions[i] == QLatin1String("-")) {
            item = MnuPopMain->addSeparator();
        } else if (i == 4) {
            item = MnuPopMain->addMenu(MnuPopRead);
        } else {
            item = MnuPopMain->addAction(captions[i]);
            connect(item, &QAction::triggered, this, [this, i] { MnuPop_Click(i); });
        }
        MnuPop.append(item);
    }
    // Translator is the bold default item, and the manual popup opens with the same item
    // highlighted.
    MnuPopMain->setDefaultAction(MnuPop[0]);
    // However the desktop opens the menu, an open About window goes first.
    connect(MnuPopMain, &QMenu::aboutToShow, this, [] {
        if (Form1* form = Form1::Instance())
            CloseAbout(*form);
    });
}

void frmSysTray::Form_Initialize() {
    ErrorTrap::Guard(QStringLiteral("Form4"), QStringLiteral("Form_Initialize"), [&] {
        const QIcon icon(ProgramFolder::Resolve(QStringLiteral("data/icons/parlavox.ico")));
        setWindowIcon(icon);
        TrayIcon = new QSystemTrayIcon(icon, this);
        TrayIcon->setToolTip(QStringLiteral("Parlavox"));
        TrayIcon->setContextMenu(MnuPopMain);
        connect(TrayIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // A context click acts as a right-button release and a double click as a left
                    // double click. A single click is ignored.
                    if (reason == QSystemTrayIcon::Context)
                        Form_MouseMove(RightButtonUp);
                    else if (reason == QSystemTrayIcon::DoubleClick)
                        Form_MouseMove(LeftButtonDoubleClick);
                });
        // No notification area: the program runs on without an icon and says nothing.
        if (QSystemTrayIcon::isSystemTrayAvailable())
            TrayIcon->show();
    });
}

void frmSysTray::Show() {
    Form_Load();
}

void frmSysTray::Form_Load() {
    ErrorTrap::Guard(QStringLiteral("Form4"), QStringLiteral("Form_Load"),
                     [&] {
                         // Create reuses an existing splash, so a second Form_Load does not open a
                         // second splash.
                         frmSplash::Create()->Show();
                         hide();
                     },
                     {364});
}

void frmSysTray::Form_MouseMove(int message) {
    ErrorTrap::Guard(QStringLiteral("Form4"), QStringLiteral("Form_MouseMove"), [&] {
        Form1* form = Form1::Instance();
        // Until the splash has created the main window, clicks on the icon do nothing.
        if (!form)
            return;
        if (message == RightButtonUp) {
            CloseAbout(*form);
            // The desktop may already have opened the icon's menu itself.
            if (!MnuPopMain->isVisible())
                MnuPopMain->popup(QCursor::pos(), MnuPop[0]);
        } else if (message == LeftButtonDoubleClick) {
            Restore(*form);
            form->raise();
            form->activateWindow();
        }
    });
}

void frmSysTray::MnuPop_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form4"), QStringLiteral("MnuQuit_Click"), [&] {
        Form1* form = Form1::Instance();
        if (!form)
            return;
        CloseAbout(*form);
        switch (Index) {
        // Menu indexes map to pages: 0 to 0, 2 to 2, 6 to 4, 7 to 5 and 12 to 6. Each case puts
        // the focus in the page's first field where one exists.
        case 0:
            Restore(*form);
            ShowPage(*form, 0);
            break;
        case 2:
            Restore(*form);
            ShowPage(*form, 2);
            form->Dictionary->Text3->setFocus();
            break;
        case 6:
            Restore(*form);
            ShowPage(*form, 4);
            form->EditorBox()->setFocus();
            break;
        case 7:
            Restore(*form);
            ShowPage(*form, 5);
            form->Save->Text4.at(0)->setFocus();
            break;
        case 9:
            // The mail has no recipient. The body is percent-encoded but keeps ':' and '/' as they
            // are, so the address stays readable.
            modMain::ShellOpen(
                QStringLiteral("mailto:?subject=Parlavox&body=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(
                        QStringLiteral("Parlavox. ") + ServiceAddresses().ProductHome(), ":/")),
                this);
            break;
        case 10:
            // About opens without restoring the main window.
            form->ShowAbout();
            break;
        case 12:
            Restore(*form);
            ShowPage(*form, 6);
            break;
        case 13:
            modMain::OpenHelp();
            break;
        case 15:
            // Closing the main window unloads this window and its menu, which is still
            // delivering this click: the close waits until the menu is done with it.
            QTimer::singleShot(0, form, [form] { form->close(); });
            break;
        default:
            break;
        }
    });
}

void frmSysTray::MnuPopRead_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form4"),
                     QStringLiteral("MnuPopRead(%1)_Click").arg(Index), [&] {
                         Form1* form = Form1::Instance();
                         // Indexes outside 0 to 3 are ignored.
                         if (!form || Index < 0 || Index > 3)
                             return;
                         // The source option is checked and its handler is run before the Reader
                         // page is shown and Corvel6_Click(0) is called.
                         form->Reader->Option1.value(Index)->setChecked(true);
                         form->Reader->Option1_Click(Index);
                         CloseAbout(*form);
                         Restore(*form);
                         ShowPage(*form, 3);
                         form->Reader->Corvel6_Click(0);
                     });
}
