#pragma once

#include "core/Err.h"

class QObject;
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

// The two trap styles every handler uses.
namespace ErrorTrap {

// "Skip this step and go on": runs the step; a failure is recorded in Err and passed over.
// Returns whether the step ran through.
template <typename Step> bool Skip(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
        return false;
    }
}

void Report(const QString& module, const QString& procedure);

// The last trap, around the delivery of every event: a failure no handler caught (out of
// memory is error 7, "Out of memory") is reported naming the receiver's window and the
// receiver, and the program goes on with the next event instead of ending.
bool Deliver(QObject* receiver, const std::function<bool()>& deliver);

// "Report and leave": runs the body; a failure whose number is in `passOver` ends the
// body silently, any other shows the unexpected-error report naming module and
// procedure. Returns whether the body ran through.
template <typename Body>
bool Guard(const QString& module, const QString& procedure, Body&& body,
           std::initializer_list<long> passOver = {}) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
        for (long n : passOver) {
            if (n == Err::Number())
                return false;
        }
        Report(module, procedure);
        return false;
    }
}

} // namespace ErrorTrap
