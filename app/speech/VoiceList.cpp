#include "speech/VoiceList.h"

#include "forms/Form1.h"
#include "platform/agent/VoiceCatalog.h"

#include <QComboBox>

namespace VoiceList {

namespace {
const platform::agent::VoiceCatalog& catalog() {
    static const platform::agent::VoiceCatalog voices;
    return voices;
}
} // namespace

void FillVoiceList(Form1& form) {
    for (int i = 1; i <= catalog().CountEngines(); ++i)
        form.txtTTS->addItem(catalog().ModeName(i), i);
}

QString ModeIdOf(int voiceNumber) {
    return catalog().ModeID(voiceNumber);
}

bool HasEngine(const Form1& form) {
    return form.txtTTS->count() > 1;
}

} // namespace VoiceList
