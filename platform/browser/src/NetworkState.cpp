/*
 * Decides whether the machine counts as online. A value set through SetOnlineOverride() wins.
 * Otherwise the desktop's network-information service is asked, and when it cannot tell, the local
 * interfaces are inspected. The override lives in a function-local static, so it holds for the
 * whole process until it is reset with std::nullopt.
 */
#include "platform/browser/NetworkState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace platform::browser {

namespace {

std::optional<bool>& onlineOverride() {
    static std::optional<bool> state;
    return state;
}

// An interface counts only if it is up, running and not loopback, and only if it carries an
// address that is neither loopback nor link-local. A link with only a 169.254 address therefore
// reads as offline.
bool anyInterfaceConnected() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (!ip.isNull() && !ip.isLoopback() && !ip.isLinkLocal())
                return true;
        }
    }
    return false;
}

} // namespace

void SetOnlineOverride(std::optional<bool> state) {
    onlineOverride() = state;
}

bool IsOnline() {
    if (onlineOverride())
        return *onlineOverride();
    // The desktop's own view wins where its service answers; an unknown answer (no
    // service, or one that cannot tell) falls back to the interfaces themselves.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    // The backend is loaded once per process. If loading failed, every call goes straight to the
    // interface check.
    if (loaded) {
        if (const QNetworkInformation* info = QNetworkInformation::instance()) {
            switch (info->reachability()) {
            case QNetworkInformation::Reachability::Online:
            case QNetworkInformation::Reachability::Site:
            case QNetworkInformation::Reachability::Local:
                return true;
            case QNetworkInformation::Reachability::Disconnected:
                return false;
            case QNetworkInformation::Reachability::Unknown:
                break;
            }
        }
    }
    return anyInterfaceConnected();
}

} // namespace platform::browser
