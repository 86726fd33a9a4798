// The window's side of the Translator page: the start-up fill of its pair list, the
// connectivity indicator in the status bar and the update check.
#include "core/ServiceAddresses.h"
#include "core/ErrorTrap.h"
#include "shell/Form1.h"
#include "pages/translator/TranslationExchange.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "translation/Connectivity.h"
#include "translation/SelectAllOnFocus.h"
#include "translation/clsUpdate.h"
#include "widgets/TextBox.h"

#include <QLineEdit>
#include <QProgressBar>

// Runs once, from Form_Activate. A single SelectAllOnFocus, owned by the window, watches the
// Translator, Dictionary and Save text boxes.
void Form1::FillLanguagePairs() {
    Translator->FillLanguagePairs();

    auto* focus = new SelectAllOnFocus(this);
    focus->Watch(Translator->Text1);
    focus->Watch(Translator->Text2);
    focus->Watch(Dictionary->Text3);
    for (QLineEdit* box : Save->Text4)
        focus->Watch(box);
    Translator->Exchange();
}

// Connectivity is checked once per tick. Panel 7's text, light and tooltip are updated in separate
// steps, so a failure in one still lets the others run.
void Form1::Timer5_Timer() {
    const bool online = Connectivity::IsOnline();
    StatusPanel* panel = StatusBar1->Panel(7);
    ErrorTrap::Skip(
        [&] { panel->SetText(online ? QStringLiteral("Online") : QStringLiteral("Offline")); });
    ErrorTrap::Skip([&] { panel->SetPicture(online ? LightGreen : LightGrey); });
    ErrorTrap::Skip([&] {
        panel->setToolTip(online
                              ? QStringLiteral("Green Light Means Connected to the Internet.")
                              : QStringLiteral("Grey Light Means Not Connected to the Internet."));
    });
    ErrorTrap::Skip([&] {
        // While the bar is visible it is refitted on each tick, so it follows changes in the
        // status bar's size.
        if (ProgressBar1->isVisible())
            FitProgressBar(2);
    });
}

void Form1::Check4Update() {
    clsUpdate(ServiceAddresses().MakerSite(), this).Check4Update();
}
