/*
 * Keeps one Font Options window per form: an existing window is shown and raised, otherwise a new
 * one is created and recorded on the form.
 */
#include "editor/EditorWindows.h"

#include "forms/Form1.h"
#include "forms/frmFont.h"
#include "shell/TextBox.h"

namespace editor {

void ShowFontOptions(Form1& form) {
    if (form.frmFont) {
        form.frmFont->show();
        form.frmFont->raise();
        return;
    }
    auto* window = new frmFont(form.Text1, {form.Text1, form.Text2}, &form);
    form.frmFont = window;
    window->show();
}

} // namespace editor
