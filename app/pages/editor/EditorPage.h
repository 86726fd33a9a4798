#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class PageHost;
class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QMenuBar;
class QWidget;
class clsUndo;
namespace corvel {
class Corvel;
}
namespace platform::colorpicker {
class clrPalette;
}
namespace platform::richtext {
class RichTextBox;
}

// The Editor page (Picture1(3)): the rich-text box, its toolbar Corvel2(0..20), the undo
// and redo buttons Corvel9 and Corvel10, the font boxes Combo3, the colour palette, the
// Editor menu (shown while the page is) with its Read submenu, the undo engine and the
// Find window. Everything outside the page goes through the host.
class EditorPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `page`, in the design's order (their tab order).
    EditorPage(PageHost& host, QWidget* page);
    ~EditorPage() override;

    // Adds the Editor menu to the menu bar, hidden until the page is shown.
    void BuildMenu(QMenuBar* bar);
    void ConnectHandlers();
    // Load steps.
    void BindUndoEngine();
    void SetNormalViewMode();
    // Stretches the line and the box to the page's size.
    void Resize();

    // The tool tip of toolbar button Corvel2(index).
    static QString ToolbarTip(int index);
    // The toolbar's Save: the Save page, or the no-text hint for an empty editor.
    void SaveButton();
    // Opens the Find window (one at a time); with `replace`, presses its Replace button.
    void ShowFind(bool replace);
    // The toolbar's "Set Font Color": shows or hides the palette.
    void TogglePalette();

    // Handlers, by the design's names.
    void Corvel2_Click(int Index);
    void Corvel9_Click();
    void Corvel10_Click();
    void MnuEdit_Click(int Index);
    void MnuRead_Click(int Index);
    void Combo3_Click(int Index);
    void clrPalette1_Click();
    void Undo_StateChanged();
    void RichTextBox2_Change();
    void RichTextBox2_SelChange();
    void RichTextBox2_MouseDown(int Button, int Shift, int X, int Y);

    // Word wrap: off while the editor is in normal view.
    bool WrapOn = false;

    QWidget* Page = nullptr;
    QVector<corvel::Corvel*> Corvel2;
    corvel::Corvel* Corvel9 = nullptr;
    corvel::Corvel* Corvel10 = nullptr;
    QVector<QComboBox*> Combo3;
    QMap<int, QFrame*> Line1;
    platform::richtext::RichTextBox* RichTextBox2 = nullptr;
    platform::colorpicker::clrPalette* clrPalette1 = nullptr;

    QMenu* MnuEditMain = nullptr;
    QMenu* MnuReadMenu = nullptr;
    QVector<QAction*> MnuEdit, MnuRead;

    // The undo engine (made by BindUndoEngine) and the open Find window.
    clsUndo* Undo = nullptr;
    QPointer<QWidget> frmFind;

private:
    PageHost& host_;
};
