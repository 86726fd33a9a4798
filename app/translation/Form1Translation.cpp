// The Translator page's handlers on the main window: the pair list, word counting, the
// page's buttons, the connectivity indicator and the update check.
#include "core/ErrorTrap.h"
#include "core/ServiceAddresses.h"
#include "forms/Form1.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "shell/TextBox.h"
#include "translation/Connectivity.h"
#include "translation/LanguagePairs.h"
#include "translation/SelectAllOnFocus.h"
#include "translation/TranslationExchange.h"
#include "translation/WordCount.h"
#include "translation/clsUpdate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

namespace {

// The one error code handed to ErrorTrap::Guard, in Corvel1_Click; the other guarded handlers here
// list none.
constexpr long AgentBusyError = 0x80042003L;

} // namespace

void Form1::FillLanguagePairs() {
    for (const auto& pair : LanguagePairs::All())
        Combo1->addItem(QString::fromLatin1(pair.display));
    // With no item chosen, PairCode stays as it was until the user picks a pair and Combo1_Click
    // runs.
    Combo1->setCurrentIndex(-1);

    // The filter is parented to the form, so it lives as long as the form; the Save form's Text4
    // boxes share it.
    auto* focus = new SelectAllOnFocus(this);
    focus->Watch(Text1);
    focus->Watch(Text2);
    focus->Watch(Text3);
    for (QLineEdit* box : Save->Text4)
        focus->Watch(box);
    // The returned exchange is not kept here; Combo1_Click and Corvel1_Click reach it again
    // through the same Of call.
    TranslationExchange::Of(*this);
}

void Form1::Combo1_Click() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Combo1_Click"), [&] {
        // A text matching no pair, such as a blank combo, gives an empty code and leaves the
        // previous PairCode in place.
        const QString code = LanguagePairs::CodeFor(Combo1->currentText());
        if (!code.isEmpty())
            TranslationExchange::Of(*this).PairCode = code;
    });
}

void Form1::Text1_Change() {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Text1_Change"), [&] {
        // For example, 150 words gives "You can type 50 More Word(s)." and 205 gives "Please
        // Remove 5 word(s) from the textbox."
        StatusBar1->Panel(1)->SetText(
            WordCounting::StatusText(WordCounting::WordCount(Text1->Text())));
    });
}

void Form1::Corvel1_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Corvel1_Click"),
                     [&] { TranslationExchange::Of(*this).Corvel1_Click(Index); },
                     {AgentBusyError});
}

void Form1::Timer5_Timer() {
    // Read once per tick, so the text, light and tooltip below always agree with each other.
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
        if (ProgressBar1->isVisible())
            FitProgressBar(2);
    });
}

void Form1::Check4Update() {
    // The checker is a temporary that lives only for this call, with the form as owner of its
    // message boxes.
    clsUpdate(ServiceAddresses().MakerSite(), this).Check4Update();
}
