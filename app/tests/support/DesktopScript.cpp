#include "support/DesktopScript.h"

#include "platform/desktop/MessageBox.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SoundPlayer.h"
#include "speech/AgentHost.h"

using namespace platform::desktop;

DesktopScript::DesktopScript() : savedConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    MessageBox::setScripted(true);
    SoundPlayer::setRecording(true);
    Shell::setRecording(true);
    ProgramRunner::setRecording(true);
    clearRecords();
}

DesktopScript::~DesktopScript() {
    // The character loaded during the test goes with it: its windows must not outlive the
    // test's application object (the characters are installed, so a load succeeds).
    AgentHost::DestroyAgent1();
    qputenv("XDG_CONFIG_HOME", savedConfigHome_);
}

void DesktopScript::clearRecords() {
    MessageBox::clearShown();
    SoundPlayer::clearPlayed();
    Shell::clearOpened();
    ProgramRunner::clearStarted();
}
