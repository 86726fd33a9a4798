/*
 * Forwards the online question to the platform; browser offline mode is always false.
 */
#include "translation/Connectivity.h"

#include <platform/browser/NetworkState.h>

namespace Connectivity {

bool IsOnline() {
    return platform::browser::IsOnline();
}

bool IsBrowserOffline() {
    return false;
}

} // namespace Connectivity
