/*
 * Throws NumberedError with the number, the description as std::string and "Agent" as source.
 */
#include "Raise.h"

#include "platform/NumberedError.h"

namespace platform::agent {

void Raise(long number, const QString& description) {
    throw NumberedError(number, description.toStdString(), "Agent");
}

} // namespace platform::agent
