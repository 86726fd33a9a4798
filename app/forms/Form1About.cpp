#include "forms/Form1.h"
#include "forms/frmAbout.h"

void Form1::ShowAbout() {
    if (!frmAbout) {
        auto* about = new ::frmAbout(this);
        frmAbout = about;
    }
    frmAbout->setWindowModality(Qt::ApplicationModal);
    static_cast<::frmAbout*>(frmAbout.data())->exec();
    // Closed by OK: unloaded, so the next opening starts afresh.
    delete frmAbout.data();
}
