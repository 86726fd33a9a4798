// The main window's speech steps: creating the character component, the character and
// voice lists at start-up, showing the character with the window, and the Editor's Read.
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "widgets/Twips.h"
#include "speech/AgentHost.h"
#include "speech/SpeechTags.h"
#include "speech/VoiceList.h"
#include "speech/modMainSpeech.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

void Form1::CreateAgentControl() {
    AgentHost::CreateAgent1();
    modMain::SetAgentMessenger(
        {[] { return modSettings::Settings().AgentOn; }, &speech::PresentMessage});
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
