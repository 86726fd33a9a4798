#pragma once

namespace platform::browser {

// Whether the machine has a network connection of any kind: the desktop's network
// information service where it runs, else an interface that is up, not loopback and has
// an address.
bool IsOnline();

} // namespace platform::browser
