#pragma once

#include <QString>

class QComboBox;
class QObject;
class QWidget;
namespace platform::richtext {
class RichTextBox;
}

// The shared speech procedures (of the design's main module; the names are its own).
namespace speech {

// Fills the character list: every installed character, then "Turn Off".
void GetCharacters(QComboBox* list);
// 0 to 3: the word balloon's shape from the table of styles; other numbers do nothing.
void SetBalloonStyle(int style);
// The one speak routine: Text carries its speech tags. Returns false, speaking nothing,
// when `voiceList` (the Options page's voice list) holds no engine; the main window then
// sends the user to the Options page (its NoTTS).
bool SpeakText(const QString& text, const QComboBox* voiceList);
// The character name of a character file name (merlin.acs gives Merlin), empty when the
// name holds no ".acs".
QString CharacterNameOf(const QString& fileName);

// Stops the character's reading: the host's StopSpeaking, for the Translator page's
// "St&op" (Corvel1(4)) and the Editor's "Stop" (MnuEdit(16)).
void StopReading();
// What the Editor's "Read Selection" (the selected text) or "Read All" (the whole text,
// also what is still loading) speaks, after `lead`: a long text is copied once.
QString EditorTextToRead(platform::richtext::RichTextBox& editor, bool selection,
                         const QString& lead = {});
// Marks in `source` the words of the speech just queued, which was taken from it from
// document position `from` on (SpokenWordMark, one per `owner`); a null source ends the mark.
void FollowReading(QObject* owner, QWidget* source, int from = 0);
// ShowMsg's spoken mode: the prompt in a balloon at the character while it speaks.
short PresentMessage(const QString& prompt, int code, const QString& title);

} // namespace speech
