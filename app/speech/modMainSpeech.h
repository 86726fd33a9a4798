#pragma once

#include <QString>

class Form1;
class QComboBox;
class QWidget;
namespace platform::richtext {
class RichTextBox;
}

// The shared speech procedures of the program's main module.
namespace modMain {

// Fills the character list: every installed character, then "Turn Off".
void GetCharacters(QComboBox* list);
// 0 to 3: the word balloon's shape from the table of styles; other numbers do nothing.
void SetBalloonStyle(int style);
// The one speak routine: Text carries its speech tags. Without a voice it sends the user
// to the Options page instead.
void SpeakText(const QString& text);
// The character name of a character file name (merlin.acs gives Merlin), empty when the
// name holds no ".acs".
QString CharacterNameOf(const QString& fileName);

} // namespace modMain

namespace speech {

// Form1's NoTTS: the Options page with the no-engine notice.
void NoTTS(Form1& form);
// Stops the character's reading: the host's StopSpeaking, for the Translator page's
// "St&op" (Corvel1(4)) and the Editor's "Stop" (MnuEdit(16)).
void StopReading();
// What the Editor's "Read Selection" (the selected text) or "Read All" (the whole text,
// also what is still loading) speaks, after `lead`: a long text is copied once.
QString EditorTextToRead(platform::richtext::RichTextBox& editor, bool selection,
                         const QString& lead = {});
// Marks in `source` the words of the speech just queued, which was taken from it from
// document position `from` on (SpokenWordMark); a null source ends the mark.
void FollowReading(Form1& form, QWidget* source, int from = 0);
// ShowMsg's spoken mode: the prompt in a balloon at the character while it speaks.
short PresentMessage(const QString& prompt, int code, const QString& title);

} // namespace speech
