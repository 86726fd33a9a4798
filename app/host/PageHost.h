#pragma once

#include <QString>

class QProgressBar;
class QWidget;
namespace platform::richtext {
class RichTextBox;
}

// What a page reaches of the window that hosts it, and nothing more: the window as owner
// of the page's dialogs and pointer, the status bar and its progress bar, messages and field hints,
// the speaking character, the editor box that "Add to Editor" writes into, whether the
// window has started, and the page switch. The main window implements it; tests drive a page alone with a fake.
class PageHost {
public:
    virtual ~PageHost() = default;

    // The owner of the page's dialogs and windows.
    virtual QWidget* Window() = 0;
    // Status panel 1 "Busy..." (red light, hourglass) or "Ready..." (green light).
    virtual void SetBusy(bool busy) = 0;
    // The text of status bar panel 1 to 7.
    virtual void SetPanelText(int panel, const QString& text) = 0;
    // Status panel 1: a text and the busy (red) or ready (green) light, the pointer as it is.
    virtual void ShowStatus(const QString& text, bool busy) = 0;
    // The progress bar, laid over a status bar panel; with panel 0, left where it lies.
    virtual QProgressBar* ProgressBar(int panel) = 0;
    // A message box, or the speaking character's balloon; returns the button pressed.
    virtual short ShowMsg(const QString& prompt, int code, const QString& title) = 0;
    // A hint about a field: a balloon tip below the field's top, `left` twips into the
    // page; a message box where the desktop shows no balloon tips.
    virtual void ShowFieldHint(QWidget* field, const QString& text, int left = 2215) = 0;
    // The speaking character reads a text that begins with its speech tags, or sends the
    // user to the Options page when there is no voice. With a source, the text (after its
    // tags) was taken from that box (a text box, or a browser's place) from document
    // position `sourceFrom` on, and the word being spoken is marked there as it is heard.
    virtual void Speak(const QString& taggedText, QWidget* source = nullptr,
                       int sourceFrom = 0) = 0;
    virtual void StopSpeaking() = 0;
    // The Editor page's box: where "Add to Editor" and "Copy to Editor" write.
    virtual platform::richtext::RichTextBox* EditorBox() = 0;
    // Whether the window has been activated once (its language list is filled then).
    virtual bool Activated() = 0;
    // Shows a page by the page switcher's number: 0 Translator, 2 Dictionary, 3 Reader,
    // 4 Editor, 5 Save, 6 Options.
    virtual void ShowPage(int page) = 0;
};
