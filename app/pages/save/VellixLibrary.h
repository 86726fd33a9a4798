#pragma once

#include "vellix/VellixObject.h"

#include <QString>
#include <memory>

namespace vellix {
class clsPDF;
class clsRTFEx;
} // namespace vellix

// The conversion library, loaded at its first use rather than when the program starts, so
// that a missing library is reported where it is needed instead of stopping the program.
// It is looked for beside the program file, then where the system looks for libraries.
namespace VellixLibrary {

// Error number for a class that cannot be created (no library, no such class).
inline constexpr long CannotCreateObject = 429;

// New objects of the two classes, created by their class identities; the caller owns them.
// Raise CannotCreateObject when the library or the class is missing.
std::unique_ptr<vellix::clsRTFEx> CreateRTFEx();
std::unique_ptr<vellix::clsPDF> CreatePDF();

// The library file to load instead of the usual places; an empty path restores them (tests).
// Unloads nothing: a library once loaded stays for the program's life.
void SetLibraryFile(const QString& path);

} // namespace VellixLibrary
