/*
 * Gives PropertyBag its defaulted destructor, defined out of line.
 */
#include "corvel/PropertyBag.h"

namespace corvel {

PropertyBag::~PropertyBag() = default;

} // namespace corvel
