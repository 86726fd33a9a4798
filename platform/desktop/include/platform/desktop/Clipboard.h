#pragma once

#include <QString>

namespace platform::desktop {

// The system clipboard, as plain text.
class Clipboard {
public:
    static void Clear();
    static void SetText(const QString& text);
    static QString GetText();
};

} // namespace platform::desktop
