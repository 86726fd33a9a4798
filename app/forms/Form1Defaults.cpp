// Do-nothing defaults for the handlers and load steps of subsystems that bring their own
// definitions in their folders. Each is weak: a subsystem's definition replaces it when
// linked, with no edit here.
#include "forms/Form1.h"

// Marks each definition weak, so a strong definition of the same member elsewhere wins at link
// time. With none, the member does nothing.
#define PARLAVOX_DEFAULT_HANDLER __attribute__((weak))

// Load steps and handlers alike return at once and change no state.
PARLAVOX_DEFAULT_HANDLER void Form1::CreateAgentControl() {}
PARLAVOX_DEFAULT_HANDLER void Form1::FillCharacterList() {}
PARLAVOX_DEFAULT_HANDLER void Form1::LoadSettings() {}
PARLAVOX_DEFAULT_HANDLER void Form1::ShowSettingsOnOptionsPage() {}
PARLAVOX_DEFAULT_HANDLER void Form1::NavigateBrowsersToBlank() {}
PARLAVOX_DEFAULT_HANDLER void Form1::ShowStoredCharacterAndVoice() {}
PARLAVOX_DEFAULT_HANDLER void Form1::ShowNoVoiceEntry() {}
PARLAVOX_DEFAULT_HANDLER void Form1::CheckVoiceList() {}
PARLAVOX_DEFAULT_HANDLER void Form1::ShowAgent() {}
PARLAVOX_DEFAULT_HANDLER void Form1::HideAgent() {}
PARLAVOX_DEFAULT_HANDLER void Form1::FillLanguagePairs() {}
// Form1Dictionary.cpp defines CancelTransfer, Corvel3_Click and Text3_KeyPress, so with it linked
// these three defaults are replaced.
PARLAVOX_DEFAULT_HANDLER void Form1::CancelTransfer() {}
PARLAVOX_DEFAULT_HANDLER void Form1::Timer5_Timer() {}
PARLAVOX_DEFAULT_HANDLER void Form1::Check4Update() {}
PARLAVOX_DEFAULT_HANDLER void Form1::ShowSaveOptions(bool) {}
// Handlers that take an int ignore it here.
PARLAVOX_DEFAULT_HANDLER void Form1::Corvel1_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Corvel3_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Corvel4_Click() {}
PARLAVOX_DEFAULT_HANDLER void Form1::Corvel5_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Corvel6_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Combo1_Click() {}
PARLAVOX_DEFAULT_HANDLER void Form1::Combo2_Click() {}
PARLAVOX_DEFAULT_HANDLER void Form1::txtTTS_Click() {}
PARLAVOX_DEFAULT_HANDLER void Form1::Text1_Change() {}
PARLAVOX_DEFAULT_HANDLER void Form1::Text3_KeyPress(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Option1_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Option2_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Option5_Click(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Slider1_Change(int) {}
PARLAVOX_DEFAULT_HANDLER void Form1::Label2_Click(int) {}
