#pragma once

// The two questions put to the system before a translation is sent.
namespace Connectivity {

// Whether the machine has a network connection of any kind.
bool IsOnline();

// Whether the system's web browser is set to work offline. The desktop here has no such
// setting, so the answer is always false.
bool IsBrowserOffline();

} // namespace Connectivity
