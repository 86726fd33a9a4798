#pragma once

// Every class of the conversion library is created through one C entry point, by its
// class identity ("{0BE9639F-...}") or by its name ("Vellix.clsRTFEx"). A host that loads
// the library at run time needs nothing but this header, the interface headers and the
// symbol below, so a missing library can be reported instead of stopping the program.

#include "vellix/VellixExport.h"

namespace vellix {

class VellixObject {
public:
    virtual ~VellixObject() = default;
    // The class name, for example "clsRTFEx".
    virtual const char* ClassName() const = 0;
};

} // namespace vellix

extern "C" {
// Returns a new object of the class named by identity or name, or nullptr when the
// library has no such class. The caller owns the object and deletes it.
VELLIX_EXPORT vellix::VellixObject* VellixCreateObject(const char* classIdOrName);
}

// The symbol name a host looks up after loading the library.
#define VELLIX_CREATE_OBJECT_SYMBOL "VellixCreateObject"
using VellixCreateObjectFn = vellix::VellixObject* (*)(const char*);
