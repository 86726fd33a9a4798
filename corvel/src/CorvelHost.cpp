/*
 * Default host: every control is in user mode, is named after its objectName or "Corvel1", takes
 * its parent's font, is never the default button, and reports its widget position. Property
 * changes are ignored.
 */
#include "corvel/CorvelHost.h"

#include <QWidget>

namespace corvel {

CorvelHost::~CorvelHost() = default;

bool CorvelHost::UserMode(const QWidget&) const {
    return true;
}

QString CorvelHost::DisplayName(const QWidget& control) const {
    return control.objectName().isEmpty() ? QStringLiteral("Corvel1") : control.objectName();
}

QFont CorvelHost::Font(const QWidget& control) const {
    return control.parentWidget() ? control.parentWidget()->font() : control.font();
}

bool CorvelHost::DisplayAsDefault(const QWidget&) const {
    return false;
}

int CorvelHost::Left(const QWidget& control) const {
    return control.x();
}

int CorvelHost::Top(const QWidget& control) const {
    return control.y();
}

void CorvelHost::PropertyChanged(const QWidget&, const QString&) {}

// One shared instance for the whole process, created on first use.
CorvelHost& CorvelHost::Default() {
    static CorvelHost host;
    return host;
}

} // namespace corvel
