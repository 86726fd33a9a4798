#include "core/ErrorTrap.h"

#include "core/modMain.h"

namespace ErrorTrap {

void Report(const QString& module, const QString& procedure) {
    // The report itself must never throw out of a handler.
    try {
        modMain::ReportUnexpectedError(module, procedure);
    } catch (...) {
    }
}

} // namespace ErrorTrap
