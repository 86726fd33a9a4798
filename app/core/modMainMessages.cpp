/*
 * Presents the program's messages and status. ShowMsg sends a prompt either to the platform
 * message box or to the installed speaking character, and it clears the busy state first so the
 * pointer is normal while the user answers. The report functions build fixed error texts from
 * Err's current number and description. SetBusy drives the status panel and the wait cursor
 * together. A message box is owned by the main window only while that window is visible.
 */
#include "core/Err.h"
#include "core/ProgramFolder.h"
#include "core/clsCtrlBallTip.h"
#include "core/modMain.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/SoundPlayer.h"

#include <QApplication>
#include <QWidget>

namespace modMain {

namespace {

// Function-local static, so the messenger exists before any caller and stays empty until
// SetAgentMessenger installs one.
AgentMessenger& messenger() {
    static AgentMessenger m;
    return m;
}

const QString CRLF = QStringLiteral("\r\n");

} // namespace

QWidget* MessageOwner() {
    QWidget* window = MainWindow();
    return window && window->isVisible() ? window : nullptr;
}

void SetAgentMessenger(AgentMessenger m) {
    messenger() = std::move(m);
}

short ShowMsg(const QString& prompt, int code, const QString& title) {
    SetBusy(false);
    const AgentMessenger& m = messenger();
    // With no agentOn reader installed, the setting counts as "0", so the platform message box is
    // used.
    const QString agentOn = m.agentOn ? m.agentOn() : QStringLiteral("0");
    if (agentOn == QLatin1String("0"))
        return short(platform::desktop::MessageBox::Show(MessageOwner(), prompt, code, title));
    // "1" without a presenter falls back to the message box; any value other than "0" or "1" shows
    // nothing and returns 0.
    if (agentOn == QLatin1String("1")) {
        if (m.present)
            return m.present(prompt, code, title);
        return short(platform::desktop::MessageBox::Show(MessageOwner(), prompt, code, title));
    }
    return 0;
}

void SetBusy(bool busy) {
    // The text goes through ShowMainStatus, which does nothing until a main window has registered
    // how it shows status.
    ShowMainStatus(busy ? QStringLiteral("Busy...") : QStringLiteral("Ready..."), busy);
    // One override at most: busy twice then ready once leaves the normal pointer.
    static bool hourglass = false;
    if (busy && !hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && hourglass)
        QApplication::restoreOverrideCursor();
    hourglass = busy;
}

void ReportUnexpectedError(const QString& module, const QString& procedure) {
    const QStringList lines = {
        QStringLiteral("An Unexpected Error has Occured in ") + ProductName + QStringLiteral("."),
        QString(),
        QStringLiteral("Please report this problem by selecting Help > Contact > Report a "
                       "Problem, so it can be resolved."),
        QString(),
        QStringLiteral("Technical Information:"),
        QStringLiteral("Error ID: ") + QString::number(Err::Number()),
        QStringLiteral("Description: ") + Err::Description(),
        QStringLiteral("Module: ") + module,
        QStringLiteral("Function: ") + procedure,
        QString(),
        QStringLiteral("Press Ctrl + C to copy this information to the clipboard"),
    };
    // Shown directly rather than through ShowMsg, so this report never goes to the speaking
    // character and the busy state is left as it was; the troubleshooting topic opens after the
    // box closes.
    platform::desktop::MessageBox::Show(MessageOwner(), lines.join(CRLF), 48,
                                        ProductName + QStringLiteral(": Unexpected Error"));
    OpenTroubleshooting();
}

void ReportMissingLibrary(const QString& source) {
    const QString text =
        QStringLiteral("A required DLL file 'Vellix.dll' is Missing or Not Registered Correctly, "
                       "Please Reinstall Parlavox. Please check the program help file for "
                       "recovery information.") +
        CRLF + CRLF + QStringLiteral("Error ID: ") + QString::number(Err::Number()) + CRLF +
        QStringLiteral("Source: ") + source;
    // Unlike the unexpected-error report, this one goes through ShowMsg, so the busy state is
    // cleared and the character may present it.
    ShowMsg(text, 16, QStringLiteral("DLL File Not Found/Not Registered Correctly"));
    OpenTroubleshooting();
}

void ReportGetFilesError() {
    const QString text = QStringLiteral("Unexpected Error: ") + QString::number(Err::Number()) +
                         CRLF + CRLF + Err::Description() + CRLF + CRLF +
                         QStringLiteral("Module: cGetFiles") + CRLF +
                         QStringLiteral("Function: GetFiles");
    // Shown directly with the product name as its title; unlike the other two reports, no help
    // topic follows.
    platform::desktop::MessageBox::Show(MessageOwner(), text, 48, ProductName);
}

bool PlaySoundFile(const QString& name) {
    // Any exception from resolving the path or starting playback becomes false, so a missing sound
    // never interrupts the caller.
    try {
        return platform::desktop::SoundPlayer::Play(
            ProgramFolder::Resolve(QStringLiteral("data/sounds/") + name));
    } catch (...) {
        return false;
    }
}

// The title argument is ignored: the balloon always carries the product name and icon 1
// (information), and the balloon sound plays after it with its result unused.
void ShowBalloonTip(QWidget* editBox, const QString&, const QString& text) {
    clsCtrlBallTip().ShowTxtBoxBalloon(editBox, ProductName, text, 1);
    PlaySoundFile(QStringLiteral("balloon.wav"));
}

} // namespace modMain
