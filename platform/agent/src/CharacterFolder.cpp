#include "platform/agent/CharacterFolder.h"

#include <QDir>

namespace platform::agent {

QString CharacterFolder::Path() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/speaking-agent/chars")) + u'/';
}

} // namespace platform::agent
