#include "editor/EditorWindows.h"

#include "forms/Form1.h"
#include "forms/frmFind.h"
#include "forms/frmFont.h"
#include "shell/TextBox.h"

namespace editor {

void ShowFind(Form1& form, bool replace) {
    auto* window = qobject_cast<frmFind*>(form.frmFind.data());
    if (!window) {
        window = new frmFind(form.RichTextBox2, &form);
        form.frmFind = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (replace)
        window->cmdReplace_Click();
}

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
