// The main window's three browser places: WB1 (Dictionary), WB2 (Translator) and WB3
// (Reader) each get their browser and start empty.
#include "core/ErrorTrap.h"
#include "shell/Form1.h"
#include "platform/browser/WebBrowser.h"

void Form1::NavigateBrowsersToBlank() {
    for (QWidget* place : {Dictionary->WB1, WB2, Reader->WB3}) {
        // One browser that cannot start must not keep the others empty-handed.
        ErrorTrap::Skip([&] {
            if (place != nullptr)
                platform::browser::WebBrowser::In(place)->Navigate2(QStringLiteral("about:blank"));
        });
    }
}
