#pragma once

class Form1;

namespace editor {

// Opens the Font Options window for the Translator page's two text boxes.
void ShowFontOptions(Form1& form);

} // namespace editor
