#pragma once

// Preferences kept apart from the settings file, whose nine fields are fixed: a small ini
// file beside it (preferences.ini). A missing file or key means the default, and a file
// that cannot be read or written never stops the program.
namespace Preferences {

// Whether the word being spoken is marked in the box it comes from (on by default).
bool MarkSpokenWord();
void SetMarkSpokenWord(bool on);

} // namespace Preferences
