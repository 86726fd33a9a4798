/*
 * Routes every event through ErrorTrap::Deliver, so escaped failures are reported rather than
 * ending the program.
 */
#include "core/ParlavoxApplication.h"

#include "core/ErrorTrap.h"

bool ParlavoxApplication::notify(QObject* receiver, QEvent* event) {
    return ErrorTrap::Deliver(receiver, [&] { return QApplication::notify(receiver, event); });
}
