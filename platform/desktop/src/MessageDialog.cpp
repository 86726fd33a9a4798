/*
 * Builds a QMessageBox from one packed code: the high bits (code & 0xF0) pick the icon and the low
 * bits (code & 0x0F) pick the buttons. resultCode turns the pressed button back into a number. The
 * prompt is shown as plain text, so markup in it is not rendered, and Ctrl+C copies the prompt
 * without closing the box.
 */
#include "platform/desktop/MessageDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace platform::desktop {

namespace {

QMessageBox::Icon iconFor(int code) {
    switch (code & 0xF0) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

MessageDialog::MessageDialog(QWidget* owner, const QString& prompt, int code, const QString& title)
    : QMessageBox(iconFor(code), title, prompt, QMessageBox::NoButton, owner) {
    setTextFormat(Qt::PlainText);
    // Example: 65 & 0x0F = 1 gives OK/Cancel, and 36 & 0x0F = 4 gives Yes/No with no escape button
    // set. Any other value gives a lone OK.
    switch (code & 0x0F) {
    case 1:
        setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        setDefaultButton(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Cancel);
        break;
    case 4:
        setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        setDefaultButton(QMessageBox::Yes);
        break;
    default:
        setStandardButtons(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Ok);
        break;
    }
}

int MessageDialog::resultCode() const {
    auto* clicked = clickedButton();
    // A box closed without a button has a null clickedButton. It maps to NoButton and falls to the
    // default case.
    switch (clicked ? standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Cancel:
        return 2;
    case QMessageBox::Yes:
        return 6;
    case QMessageBox::No:
        return 7;
    case QMessageBox::Ok:
        return 1;
    default:
        // Closed without a button: the box's way out (Cancel, No, or OK).
        if (standardButtons() & QMessageBox::Cancel)
            return 2;
        if (standardButtons() & QMessageBox::No)
            return 7;
        return 1;
    }
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    // The event is matched against the standard Copy key sequence. Every other key keeps
    // QMessageBox's own handling.
    if (event == QKeySequence::Copy) {
        QGuiApplication::clipboard()->setText(text());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

} // namespace platform::desktop
