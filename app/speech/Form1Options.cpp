// The Options page: Apply and Reset to Default, the character list, the balloon styles,
// the sliders and the voice list.
#include "core/ErrorTrap.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "core/modSettings.h"
#include "forms/Form1.h"
#include "platform/agent/AgentCharacter.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/VoiceList.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <corvel/Corvel.h>

namespace {

// Corvel5 index 1 is the control that runs Apply, and Apply disables it again; the size check lets
// this run before that control exists.
void EnableApply(Form1& form) {
    if (form.Corvel5.size() > 1)
        form.Corvel5.at(1)->SetEnabled(true);
}

// The match ignores case. A text missing from the list raises 383 and leaves the list's choice as
// it was; SetDefaultSetting passes over exactly that number.
void SetListText(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchFixedString);
    if (index < 0)
        Err::Raise(383, QStringLiteral("'Text' property is read-only"), QStringLiteral("Form1"));
    list->setCurrentIndex(index);
}

// The record becomes the defaults except for Spare, which survives, and ModeId, set to "{}". The
// record is filled before the lists change, so their choice handlers already see the default
// values.
void SetDefaultSetting(Form1& form) {
    modSettings::SettingsRecord& s = modSettings::Settings();
    const modSettings::SettingsRecord defaults = modSettings::DefaultSettings();
    const QString spare = s.Spare;
    s = defaults;
    s.ModeId = QStringLiteral("{}");
    s.Spare = spare;
    // Swallows only 383, an unknown list text, so the remaining steps still run; any other error
    // leaves through the caller's trap.
    auto listStep = [](auto&& step) {
        try {
            step();
        } catch (...) {
            Err::SetFromCurrentException();
            if (Err::Number() != 383)
                throw;
        }
    };
    // Putting a text into a list runs its choice handler, as choosing it by hand would: a
    // reset from "Turn Off" must enable the balloon styles again.
    listStep([&] {
        SetListText(form.Combo2, s.Character);
        form.Combo2_Click();
    });
    listStep([&] {
        SetListText(form.txtTTS, s.Voice);
        form.txtTTS_Click();
    });
    // Speed, pitch and volume, in slider order; the size bound skips sliders that do not exist.
    const int values[] = {150, 85, 100};
    for (int i = 0; i < 3 && i < form.Slider1.size(); ++i)
        form.Slider1[i]->setValue(values[i]);
    if (QRadioButton* option = form.Option2.value(1))
        option->setChecked(true);
}

// Each step runs under Skip, so one failing step does not stop the rest. The tags are composed
// from the slider values stored just above, the character is asked for only after LoadAgent has
// had the chosen name, and the settings are written before the Apply control is disabled.
void Apply(Form1& form) {
    using ErrorTrap::Skip;
    modSettings::SettingsRecord& s = modSettings::Settings();
    Skip([&] { s.Character = form.Combo2->currentText(); });
    Skip([&] {
        s.Speed = QString::number(form.Slider1.at(0)->value());
        s.Pitch = QString::number(form.Slider1.at(1)->value());
        s.Volume = QString::number(form.Slider1.at(2)->value());
    });
    Skip([&] { s.Voice = form.txtTTS->currentText(); });
    Skip([&] { SpeechTags::Compose(s.Speed, s.Pitch, s.Volume); });
    Skip([&] { modSettings::LoadAgent(s.Character); });
    Skip([&] {
        const QVariant number = form.txtTTS->currentData();
        // A voice with no data counts as voice 0; the mode id is stored inside braces, so an id X
        // is stored as {X}.
        s.ModeId = u'{' + VoiceList::ModeIdOf(number.isValid() ? number.toInt() : 0) + u'}';
        AgentHost::CurrentCharacter().SetTTSModeID(s.ModeId);
    });
    Skip([] { modSettings::WriteSettings(); });
    Skip([&] { form.Corvel5.at(1)->SetEnabled(false); });
}

} // namespace

// Index 0 resets to the defaults and applies them at once; index 1 applies the page as it stands.
// Apply runs even when the reset's trap caught an error.
void Form1::Corvel5_Click(int Index) {
    if (Index == 0) {
        ErrorTrap::Guard(QStringLiteral("modMain"), QStringLiteral("SetDefaultSetting"),
                         [&] { SetDefaultSetting(*this); });
        Apply(*this);
    } else if (Index == 1) {
        Apply(*this);
    }
}

// Starts with the balloon styles enabled and AgentOn "1", then undoes both for "Turn Off". Until
// ListFilled is set, choosing a character neither moves the style to 1 nor enables Apply.
void Form1::Combo2_Click() {
    modSettings::SettingsRecord& s = modSettings::Settings();
    Label1.value(26)->setEnabled(true);
    for (QRadioButton* option : Option2)
        option->setEnabled(true);
    s.AgentOn = QStringLiteral("1");
    if (ListFilled) {
        Option2.value(1)->setChecked(true);
        EnableApply(*this);
    }
    if (Combo2->currentText() == QLatin1String("Turn Off")) {
        Label1.value(26)->setEnabled(false);
        for (QRadioButton* option : Option2)
            option->setEnabled(false);
        Option2.value(0)->setChecked(true);
        s.BalloonStyle = QStringLiteral("0");
        s.AgentOn = QStringLiteral("0");
    }
}

// The option's index becomes the style number: option 2 stores "2".
void Form1::Option2_Click(int Index) {
    ErrorTrap::Guard(QStringLiteral("Form1"), QStringLiteral("Option2_Click"), [&] {
        modSettings::Settings().BalloonStyle = QString::number(Index);
        EnableApply(*this);
    });
}

void Form1::txtTTS_Click() {
    EnableApply(*this);
}

// Slider i writes to label 17, 19 or 20 with its unit, so slider 1 at 85 shows "85 Hz". An index
// outside 0 to 2, a missing slider or a missing label does nothing.
void Form1::ShowSliderValue(int Index) {
    static const int labels[] = {17, 19, 20};
    static const char* const units[] = {" WPM", " Hz", " %"};
    if (Index < 0 || Index > 2 || Index >= Slider1.size())
        return;
    if (QLabel* label = Label1.value(labels[Index]))
        label->setText(QString::number(Slider1.at(Index)->value()) + QLatin1String(units[Index]));
}

void Form1::Slider1_Change(int Index) {
    if (Index < 0 || Index > 2)
        return;
    ShowSliderValue(Index);
    EnableApply(*this);
}

void Form1::Label2_Click(int Index) {
    const ServiceAddresses addresses;
    if (Index == 0)
        modMain::ShellOpen(addresses.SpeechEnginesPage(), this);
    else if (Index == 1)
        modMain::ShellOpen(addresses.CharactersPage(), this);
}
