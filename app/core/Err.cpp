/*
 * Keeps one process-wide current error in a function-local static, which Set and Clear replace as
 * a whole and Number, Description and Source read. Raise throws a platform::NumberedError, and
 * SetFromCurrentException later turns whatever exception is in flight back into a current error: a
 * NumberedError keeps its own number, std::bad_alloc becomes 7, and any other exception becomes
 * 51.
 */
#include "core/Err.h"

#include "platform/NumberedError.h"

#include <exception>
#include <new>

namespace Err {

namespace {

struct Current {
    long number = 0;
    QString description;
    QString source;
};

Current& current() {
    static Current c;
    return c;
}

} // namespace

long Number() {
    return current().number;
}

QString Description() {
    return current().description;
}

QString Source() {
    return current().source;
}

void Set(long number, const QString& description, const QString& source) {
    current() = {number, description, source};
}

void Clear() {
    current() = {};
}

void SetFromCurrentException() {
    try {
        // The bare throw rethrows the exception being handled so the catch clauses can sort it by
        // type; bad_alloc must be caught before std::exception, from which it derives.
        throw;
    } catch (const platform::NumberedError& e) {
        Set(e.Number(), QString::fromStdString(e.Description()),
            QString::fromStdString(e.Source()));
    } catch (const std::bad_alloc&) {
        Set(7, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        Set(51, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Set(51, QStringLiteral("Internal error"));
    }
}

void Raise(long number, const QString& description, const QString& source) {
    throw platform::NumberedError(number, description.toStdString(), source.toStdString());
}

} // namespace Err
