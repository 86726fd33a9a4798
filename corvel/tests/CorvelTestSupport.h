#pragma once

// Shared pieces of the button tests: a host whose answers a test sets, a recorder of the
// events in the order the host sees them, and pixel reading.

#include "corvel/Corvel.h"
#include "corvel/CorvelHost.h"

#include <QStringList>
#include <QWidget>

class TestHost : public corvel::CorvelHost {
public:
    bool userMode = true;
    bool isDefault = false;
    QString displayName = QStringLiteral("Corvel1");
    QStringList notified;

    bool UserMode(const QWidget&) const override { return userMode; }
    QString DisplayName(const QWidget&) const override { return displayName; }
    bool DisplayAsDefault(const QWidget&) const override { return isDefault; }
    void PropertyChanged(const QWidget&, const QString& name) override { notified << name; }
};

class EventRecorder {
public:
    explicit EventRecorder(corvel::Corvel* control);
    QStringList events;
};

// The colour of a painted pixel, as the control stores colours.
corvel::CorvelColor PixelAt(const corvel::Corvel& control, int x, int y);

// A top-level window holding one button at (10, 10), shown and exposed; the button
// does not have the focus.
struct ButtonWindow {
    explicit ButtonWindow(corvel::CorvelHost* host = nullptr, QSize size = QSize(40, 20));
    QWidget window;
    corvel::Corvel* button;
    // Puts the mouse over the button's centre (or `local`), as a person moving it there.
    void MoveMouseOver(QPoint local = QPoint(-1, -1));
    void MoveMouseAway();
};
