// The main window's speech steps: creating the character component, the character and
// voice lists at start-up, showing the character with the window, and the Editor's Read.
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "core/modSettings.h"
#include "forms/Form1.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "widgets/Twips.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/VoiceList.h"
#include "speech/modMainSpeech.h"
#include "translation/TranslationExchange.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

namespace {

const QString NoEngineNotice = QStringLiteral(
    "No Text-to-Speech Engine is installed, If you want to listen the translations, meanings "
    "and documents then you must install the speech engine of your choice by selecting the "
    "link on the right.");

// Reading handlers pass over the component's "request failed" and go on; anything else
// ends the handler with the report.
template <typename Step> bool ReadingStep(const QString& procedure, Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
        if (Err::Number() == platform::agent::AgentErrorNumbers::RequestFailed)
            return true;
        modMain::ReportUnexpectedError(QStringLiteral("Form1"), procedure);
        return false;
    }
}

// Selects the entry with this text; a text that is no entry of the list raises 383.
void SetListText(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchFixedString);
    if (index < 0)
        Err::Raise(383, QStringLiteral("'Text' property is read-only"), QStringLiteral("Form1"));
    list->setCurrentIndex(index);
}

} // namespace

void Form1::CreateAgentControl() {
    AgentHost::CreateAgent1();
    modMain::SetAgentMessenger(
        {[] { return modSettings::Settings().AgentOn; }, &speech::PresentMessage});
    // The Translator page's "&Read", "St&op" and "A&uto Read" speak through the character;
    // the component's "request failed" is passed over there as everywhere in reading.
    TranslationExchange::SetReadAloud([](Form1& form, const QString&) {
        ReadingStep(QStringLiteral("Corvel1_Click"), [&] { speech::ReadTranslation(form); });
    });
    TranslationExchange::SetStopReading([](Form1&) {
        ReadingStep(QStringLiteral("Corvel1_Click"), [] { speech::StopReading(); });
    });
}

void Form1::FillCharacterList() {
    modMain::GetCharacters(*this);
}

void Form1::LoadSettings() {
    modSettings::LoadSettings(*this);
}

void Form1::ShowSettingsOnOptionsPage() {
    using ErrorTrap::Skip;
    const modSettings::SettingsRecord& s = modSettings::Settings();
    const QString numbers[] = {s.Speed, s.Pitch, s.Volume};
    for (int i = 0; i < 3 && i < Slider1.size(); ++i)
        Skip([&] {
            bool ok = false;
            const int value = numbers[i].trimmed().toInt(&ok);
            if (!ok)
                Err::Raise(13, QStringLiteral("Type mismatch"), QStringLiteral("Form1"));
            Slider1[i]->setValue(value);
        });
    // A stored value equal to where the slider already stands moves nothing, so the value
    // labels are filled here and not only by the sliders' change handler.
    for (int i = 0; i < 3; ++i)
        ShowSliderValue(i);
    Skip([&] {
        if (QRadioButton* option = Option2.value(s.BalloonStyle.toInt()))
            option->setChecked(true);
    });
    Skip([&] { AgentHost::CurrentCharacter().SetTTSModeID(s.ModeId); });
    Skip([&] { SpeechTags::Compose(s.Speed, s.Pitch, s.Volume); });
}

void Form1::ShowStoredCharacterAndVoice() {
    ErrorTrap::Skip([&] {
        SetListText(Combo2, modSettings::Settings().Character);
        Combo2_Click();
    });
    ErrorTrap::Skip([&] { SetListText(txtTTS, modSettings::Settings().Voice); });
}

void Form1::ShowNoVoiceEntry() {
    if (txtTTS->count() > 0)
        return;
    txtTTS->addItem(VoiceList::NoEngineEntry);
    QPalette palette = txtTTS->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    palette.setColor(QPalette::Button, QColor(255, 255, 0));
    txtTTS->setPalette(palette);
    txtTTS->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 255, 0); }"));
    txtTTS->setCurrentIndex(0);
}

void Form1::CheckVoiceList() {
    if (VoiceList::HasEngine(*this))
        return;
    if (!modMain::IsXPPlus) {
        modMain::ShowMsg(NoEngineNotice, 64, modMain::ProductName);
        return;
    }
    QWidget* container = txtBall->parentWidget();
    const QPoint at = container->mapFromGlobal(txtTTS->mapToGlobal(QPoint(0, 0)));
    Twips::SetLeft(txtBall, 2015);
    Twips::SetTop(txtBall, Twips::FromPixels(container, at.y()) + 240);
    modMain::ShowBalloonTip(txtBall, modMain::ProductName, NoEngineNotice);
}

void Form1::ShowAgent() {
    AgentHost::CurrentCharacter().Show(true);
}

void Form1::HideAgent() {
    AgentHost::CurrentCharacter().Hide(true);
}
