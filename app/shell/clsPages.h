#pragma once

class Form1;

// The page switcher of the main window.
class clsPages {
public:
    explicit clsPages(Form1& form) : form_(form) {}

    // Pages: 0 Translator, 2 Dictionary, 3 Reader, 4 Editor, 5 Save, 6 Options; 1 is not
    // used. A number outside these hides every page, shows none and still clicks.
    void ShowPage(int page);
    // 0: panel 2 and the progress bar shown, panel 3 hidden; 1: the other way round;
    // 2: panels 2 and 3 and the progress bar hidden.
    void SetStatusBarMode(int mode);
    void HideAllPages();

private:
    Form1& form_;
};
