/*
 * Sets a box's word wrap from a view mode, under the error guard.
 */
#include "editor/modRTB.h"

#include "core/ErrorTrap.h"

#include <platform/richtext/RichTextBox.h>

namespace modRTB {

void SetViewMode(int mode, platform::richtext::RichTextBox* window) {
    ErrorTrap::Guard(QStringLiteral("modRTB"), QStringLiteral("SetViewMode"), [&] {
        // A null box does nothing; any nonzero mode wraps.
        if (window)
            window->SetWordWrap(mode != 0);
    });
}

} // namespace modRTB
