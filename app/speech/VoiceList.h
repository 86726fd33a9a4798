#pragma once

#include <QString>

class QComboBox;

// The installed voices behind the voice list txtTTS: each entry carries its voice number
// (counted from 1) as item data.
namespace VoiceList {

inline const QString NoEngineEntry = QStringLiteral(
    "No TTS Engine is installed, Please Click the link below to download speech engine to "
    "enable speech.");

void FillVoiceList(QComboBox* list);
// The mode ID of the voice with this number; raises 381 for a number outside the list.
QString ModeIdOf(int voiceNumber);
// The number of entries in txtTTS; at most one means there is nothing to speak with.
bool HasEngine(const QComboBox* list);

} // namespace VoiceList
