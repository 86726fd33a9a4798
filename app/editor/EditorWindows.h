#pragma once

class Form1;

namespace editor {

// Opens the Find window (one at a time, owned by the main window); with `replace`, then
// presses its Replace button, which puts a fresh window into replace mode.
void ShowFind(Form1& form, bool replace);

// Opens the Font Options window for the Translator page's two text boxes.
void ShowFontOptions(Form1& form);

} // namespace editor
