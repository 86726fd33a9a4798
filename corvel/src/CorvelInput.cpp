// Mouse, keyboard, access key and focus handling of the button, and its events.

#include "KeyCodes.h"
#include "corvel/Corvel.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimer>

namespace corvel {

namespace {

short ButtonOf(const QMouseEvent* event) {
    // The button that changed, for presses and releases; those held, for moves.
    return event->type() == QEvent::MouseMove ? ButtonMask(event->buttons())
                                              : ButtonMask(event->button());
}

} // namespace

// widgetAt returns the topmost widget under the cursor, so a child widget or an overlapping window
// at that point counts as not over.
bool Corvel::IsMouseOver() const {
    return QApplication::widgetAt(QCursor::pos()) == this;
}

bool Corvel::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Only the shortcut registered for this control's access key is taken. It acts as a press
        // of button 1 followed by the click, so HandleClick's button check passes.
        if (shortcut->shortcutId() == m_ShortcutId) {
            m_LastButton = 1;
            HandleClick();
            return true;
        }
    }
    return QWidget::event(event);
}

void Corvel::HandleMouseDown(short button, short shift, float x, float y) {
    emit MouseDown(button, shift, x, y);
    // HandleClick gives a Click only when this value is 1, so a press with any other button makes
    // the following release click nothing.
    m_LastButton = static_cast<quint8>(button & 0xFF);
    // Button 2 raises MouseDown but never shows the down look.
    if (button != 2) {
        Repaint(2, false);
    }
}

void Corvel::mousePressEvent(QMouseEvent* event) {
    // A fresh press clears the double-click flag, so only the second press of a double click
    // suppresses Click.
    m_AfterDoubleClick = false;
    m_PressedInside = true;
    const QPointF p = event->position();
    HandleMouseDown(ButtonOf(event), ShiftMask(event->modifiers()), static_cast<float>(p.x()),
                    static_cast<float>(p.y()));
}

void Corvel::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click. Its press event has already raised MouseDown
    // and shown the down look, and the press keeps the mouse on this control until the
    // release; what is left is that a double click gives no second Click.
    m_AfterDoubleClick = true;
}

void Corvel::mouseReleaseEvent(QMouseEvent* event) {
    short button = ButtonOf(event);
    short shift = ShiftMask(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2) {
        Repaint(0, false);
    }
    // A click needs the press to have started here, the release to fall inside the rectangle, and,
    // when a shape is set, inside that shape as well. An empty m_Region means the full rectangle.
    const bool click = m_PressedInside && !m_AfterDoubleClick &&
                       rect().contains(event->position().toPoint()) &&
                       (m_Region.isEmpty() || m_Region.contains(event->position().toPoint()));
    m_PressedInside = false;
    m_AfterDoubleClick = false;
    if (click) {
        HandleClick();
    }
}

void Corvel::mouseMoveEvent(QMouseEvent* event) {
    short button = ButtonOf(event);
    short shift = ShiftMask(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    emit MouseMove(button, shift, x, y);
    // Moves made while other button combinations are held raise MouseMove only.
    if (button != 0 && button != 1) {
        return;
    }
    // Leaving the control drops back to the up look. The first hover move with no button starts
    // the polling timer that later detects the exit.
    if (!IsMouseOver()) {
        Repaint(0, false);
    } else if (button == 0 && !m_Over) {
        OverTimer->start();
        m_Over = true;
        Repaint(0, true);
        emit MouseOver();
    } else if (button == 1) {
        // Dragging with button 1 held shows the down look drawn as hovered. m_Over is cleared
        // again so the next hover move raises MouseOver anew.
        m_Over = true;
        Repaint(2, false);
        m_Over = false;
    }
}

// Polled by OverTimer while hovered, because no move event arrives once the cursor has left. On
// exit it stops polling and redraws the plain up look.
void Corvel::OnOverTimer() {
    if (!IsMouseOver()) {
        OverTimer->stop();
        m_Over = false;
        Repaint(0, true);
        emit MouseOut();
    }
}

void Corvel::PressFromAssistiveTool() {
    m_LastButton = 1;
    HandleClick();
}

void Corvel::HandleClick() {
    // Disabled controls and presses with other buttons give no Click and no toggle.
    if (m_LastButton != 1 || !m_Enabled) {
        return;
    }
    if (m_CheckBoxBehaviour) {
        SetValue(!m_Value);
    }
    // repaint() paints immediately, so the up look is on screen before Click handlers run.
    Repaint(0, true);
    repaint();
    emit Click();
}

void Corvel::keyPressEvent(QKeyEvent* event) {
    short code = VirtualKeyFromQt(event->key());
    short shift = ShiftMask(event->modifiers());
    emit KeyDown(code, shift);
    // Remembered so that keyReleaseEvent clicks only when code 32 was also the last key pressed.
    m_LastKey = static_cast<quint8>(code & 0xFF);
    // Code 32 shows the down look until its release. Codes 37 and 38 move focus backward, and
    // codes 39 and 40 move it forward.
    switch (code) {
    case 32:
        Repaint(2, false);
        break;
    case 37:
    case 38:
        focusNextPrevChild(false);
        break;
    case 39:
    case 40:
        focusNextPrevChild(true);
        break;
    default:
        break;
    }
    // KeyPress carries only the first UTF-16 unit of the typed text, and keys without text raise
    // none.
    if (!event->text().isEmpty()) {
        short ascii = static_cast<short>(event->text().at(0).unicode());
        emit KeyPress(ascii);
    }
}

void Corvel::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so holding the key clicks once, on the real release.
    // Auto-repeat presses still raise KeyDown.
    if (event->isAutoRepeat()) {
        return;
    }
    short code = VirtualKeyFromQt(event->key());
    short shift = ShiftMask(event->modifiers());
    emit KeyUp(code, shift);
    if (code == 32 && m_LastKey == 32) {
        if (m_CheckBoxBehaviour) {
            SetValue(!m_Value);
        }
        Repaint(0, false);
        repaint();
        emit Click();
    }
}

void Corvel::focusInEvent(QFocusEvent* event) {
    m_HasFocus = true;
    // A forced repaint in the current state adds or removes the focus rectangle.
    Repaint(m_State, true);
    QWidget::focusInEvent(event);
}

void Corvel::focusOutEvent(QFocusEvent* event) {
    m_HasFocus = false;
    Repaint(m_State, true);
    QWidget::focusOutEvent(event);
}

} // namespace corvel
