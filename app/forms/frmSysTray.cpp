/*
 * Keeps one hidden window, reached through Create and Instance, that owns the notification-area
 * icon. Its constructor loads the icon and shows it when a tray exists. Show opens the splash
 * window and then hides this one.
 */
#include "forms/frmSysTray.h"

#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "forms/frmSplash.h"

#include <QSystemTrayIcon>

namespace {

// A QPointer, so once the window is destroyed Instance returns null and the next Create builds a
// fresh one.
QPointer<frmSysTray>& instance() {
    static QPointer<frmSysTray> tray;
    return tray;
}

} // namespace

frmSysTray::frmSysTray() {
    setObjectName(QStringLiteral("frmSysTray"));
    setWindowTitle(QStringLiteral("Parlavox"));
    Form_Initialize();
}

frmSysTray::~frmSysTray() {
    if (TrayIcon)
        TrayIcon->hide();
}

frmSysTray* frmSysTray::Create() {
    if (!instance())
        instance() = new frmSysTray();
    return instance();
}

frmSysTray* frmSysTray::Instance() {
    return instance().data();
}

void frmSysTray::Form_Initialize() {
    ErrorTrap::Guard(QStringLiteral("Form4"), QStringLiteral("Form_Initialize"), [&] {
        const QIcon icon(ProgramFolder::Resolve(QStringLiteral("data/icons/parlavox.ico")));
        setWindowIcon(icon);
        TrayIcon = new QSystemTrayIcon(icon, this);
        TrayIcon->setToolTip(QStringLiteral("Parlavox"));
        // On a desktop without a tray the icon is still made but never shown.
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
                         frmSplash::Create()->Show();
                         hide();
                     },
                     {364});
}
