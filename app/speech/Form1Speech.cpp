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

void Form1::LoadSettings() {
    modSettings::LoadSettings(Options->txtTTS);
}

void Form1::ShowAgent() {
    AgentHost::CurrentCharacter().Show(true);
}

void Form1::HideAgent() {
    AgentHost::CurrentCharacter().Hide(true);
}
