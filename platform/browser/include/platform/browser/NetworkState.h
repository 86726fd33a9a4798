#pragma once

#include <optional>

namespace platform::browser {

// Whether the machine has a network connection of any kind: the desktop's network
// information service where it runs, else an interface that is up, not loopback and has
// an address.
bool IsOnline();

// For tests of offline behaviour: makes IsOnline answer state; an empty state asks the
// machine again.
void SetOnlineOverride(std::optional<bool> state);

} // namespace platform::browser
