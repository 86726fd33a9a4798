/*
 * Deliver runs a delivery callback and returns its result; if it throws, the exception is recorded
 * in Err and reported, and false is returned instead. The report's module is the object name of
 * the receiver's top-level window, or "modMain" when there is none, and its procedure is the
 * receiver's object name, or its class name when unnamed. For example, an unnamed QPushButton
 * inside a window named frmFind is reported as frmFind and QPushButton.
 */
#include "core/ErrorTrap.h"

#include "core/modMain.h"

#include <QWidget>

namespace ErrorTrap {

void Report(const QString& module, const QString& procedure) {
    // The report itself must never throw out of a handler.
    try {
        modMain::ReportUnexpectedError(module, procedure);
    } catch (...) {
    }
}

bool Deliver(QObject* receiver, const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (...) {
        Err::SetFromCurrentException();
        QString module = QStringLiteral("modMain");
        QString procedure = QStringLiteral("Main");
        if (receiver != nullptr) {
            if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
                if (!widget->window()->objectName().isEmpty())
                    module = widget->window()->objectName();
            }
            procedure = receiver->objectName().isEmpty()
                            ? QString::fromLatin1(receiver->metaObject()->className())
                            : receiver->objectName();
        }
        Report(module, procedure);
        return false;
    }
}

} // namespace ErrorTrap
