#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Enables or disables a page's inputs while it works. Disabling the control that has the
// focus pushes the focus on to the next one; `held` remembers it then, and it gets the
// focus back when the inputs are enabled again (unless another window is active by then),
// so a keyboard user goes on where they were. It comes back as when the window is activated
// again: a box keeps its caret and does not select all its text, which the next key would
// replace.
inline void SetEnabledKeepingFocus(const QList<QWidget*>& controls, bool enabled,
                                   QPointer<QWidget>& held) {
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && controls.contains(focused))
        held = focused;
    for (QWidget* control : controls) {
        if (control)
            control->setEnabled(enabled);
    }
    if (enabled && held) {
        if (held->isVisible() && held->window()->isActiveWindow())
            held->setFocus(Qt::ActiveWindowFocusReason);
        held = nullptr;
    }
}
