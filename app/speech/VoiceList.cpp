/*
 * Fills the voice combo box from one shared voice catalog, storing each voice's 1-based number as
 * item data, and looks up a voice's mode ID by that number.
 */
#include "speech/VoiceList.h"

#include "platform/agent/VoiceCatalog.h"

#include <QComboBox>

namespace VoiceList {

namespace {
const platform::agent::VoiceCatalog& catalog() {
    static const platform::agent::VoiceCatalog voices;
    return voices;
}
} // namespace

void FillVoiceList(QComboBox* list) {
    for (int i = 1; i <= catalog().CountEngines(); ++i)
        list->addItem(catalog().ModeName(i), i);
}

QString ModeIdOf(int voiceNumber) {
    return catalog().ModeID(voiceNumber);
}

bool HasEngine(const QComboBox* list) {
    return list->count() > 1;
}

} // namespace VoiceList
