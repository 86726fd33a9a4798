#include "shell/Form1.h"
#include "shell/frmAbout.h"

// Modal to the main window only, and without a nested event loop: the tray icon's menu
// stays usable and closes the window before it opens, and no caller (such as a menu still
// delivering its click) waits underneath while the program may be ending.
void Form1::ShowAbout() {
    if (!frmAbout) {
        auto* about = new ::frmAbout(this);
        // Closed by OK or by its owner: unloaded, so the next opening starts afresh.
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->setWindowModality(Qt::WindowModal);
        frmAbout = about;
    }
    frmAbout->show();
    frmAbout->raise();
    frmAbout->activateWindow();
}
