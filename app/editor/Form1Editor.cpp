// The Editor page's handlers of Form1: the undo engine's binding and state, the line and
// column display, the font boxes, the toolbar, the Editor menu and the colour palette.
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "editor/EditorWindows.h"
#include "editor/clsUndo.h"
#include "editor/modFormatting.h"
#include "editor/modRTB.h"
#include "forms/Form1.h"
#include "forms/frmFind.h"
#include "save/SavePage.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "speech/modMainSpeech.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <corvel/Corvel.h>

namespace {

// The module name given to ErrorTrap::Guard, so reported errors name this form.
const QString kForm = QStringLiteral("Form1");

// Up to four significant digits: 10.5 shows as "10.5" and 12 as "12".
QString SizeText(double points) { return QString::number(points, 'g', 4); }

} // namespace

// The state signal is connected before Create, so any state change that Create reports already
// reaches the toolbar and menu.
void Form1::BindUndoEngine() {
    Undo = new clsUndo(this);
    connect(Undo, &clsUndo::StateChanged, this, &Form1::Undo_StateChanged);
    Undo->Create(this, RichTextBox2, 250);
    // The right button opens the Editor menu (RichTextBox2_MouseDown), not the box's own.
    RichTextBox2->setContextMenuPolicy(Qt::PreventContextMenu);
    // The font boxes show the editor's font from the start, once the load has filled them.
    QTimer::singleShot(0, this, [this] { RichTextBox2_SelChange(); });
}

// Puts both rich-text boxes in view mode 0, the same mode that toolbar button 3 switches to when
// wrapping is on.
void Form1::SetNormalViewMode() {
    modRTB::SetViewMode(0, RTB1);
    modRTB::SetViewMode(0, RichTextBox2);
}

// Toolbar buttons 9 and 10 and the first two Edit menu items (MnuEdit_Click cases 0 and 1) follow
// canUndo and canRedo.
void Form1::Undo_StateChanged() {
    ErrorTrap::Guard(kForm, QStringLiteral("Undo_StateChanged"), [&] {
        Corvel9->SetEnabled(Undo->canUndo());
        MnuEdit.at(0)->setEnabled(Undo->canUndo());
        Corvel10->SetEnabled(Undo->canRedo());
        MnuEdit.at(1)->setEnabled(Undo->canRedo());
    });
}

// Line and column are one-based. A caret at offset 12 on line index 1, which starts at offset 10,
// gives column 12 - 10 + 1 = 3 and shows "Ln 2, Col 3". Skip silently drops any failure.
void Form1::RichTextBox2_Change() {
    ErrorTrap::Skip([&] {
        const int start = RichTextBox2->SelStart();
        const int line = RichTextBox2->GetLineFromChar(start);
        const int column = start - RichTextBox2->GetLineIndex(line) + 1;
        StatusBar1->Panel(3)->SetText(QStringLiteral("Ln ") + QString::number(line + 1) +
                                      QStringLiteral(", Col ") + QString::number(column));
    });
}

void Form1::RichTextBox2_SelChange() {
    // A mixed selection has no single font: the box then keeps what it showed.
    ErrorTrap::Skip([&] {
        if (const auto name = RichTextBox2->SelFontName())
            Combo3.at(0)->setCurrentText(*name);
    });
    // Name and size are read in separate Skip blocks, so a failure reading one still lets the
    // other update.
    ErrorTrap::Skip([&] {
        if (const auto size = RichTextBox2->SelFontSize())
            Combo3.at(1)->setCurrentText(SizeText(*size));
    });
}

// Button 2 is the right button; the click point is given in viewport coordinates and mapped to the
// screen for the popup.
void Form1::RichTextBox2_MouseDown(int Button, int, int X, int Y) {
    if (Button == 2)
        MnuEditMain->popup(RichTextBox2->viewport()->mapToGlobal(QPoint(X, Y)));
}

void Form1::Combo3_Click(int Index) {
    ErrorTrap::Skip([&] {
        if (Index == 0)
            RichTextBox2->SetSelFontName(Combo3.at(0)->currentText());
        else if (Index == 1)
            RichTextBox2->SetSelFontSize(Combo3.at(1)->currentText().toDouble());
        RichTextBox2->setFocus();
    });
}

void Form1::clrPalette1_Click() {
    ErrorTrap::Skip([&] {
        // The palette's colours are looked up by a byte-sized entry number; the palette hides once
        // a colour is applied.
        const auto entry = static_cast<unsigned char>(clrPalette1->SelectedIndex());
        RichTextBox2->SetSelColor(clrPalette1->Color(entry));
        clrPalette1->hide();
        RichTextBox2->setFocus();
    });
}

// Toolbar dispatcher. Every button except Save (0) runs with the busy state set. Busy is cleared
// after Guard returns, outside the trapped block, so it is cleared even when the action failed.
void Form1::Corvel2_Click(int Index) {
    const bool ran = ErrorTrap::Guard(kForm, QStringLiteral("Corvel2_Click"), [&] {
        if (Index != 0)
            modMain::SetBusy(true);
        platform::richtext::RichTextBox& box = *RichTextBox2;
        switch (Index) {
        case 0: SavePage::EditorSaveButton(*this); break;
        case 1: modRTB::PreviewRTF(RichTextBox2, 1, 1, 1, 1, 1); break;
        case 2: modRTB::PrintRTF(RichTextBox2, 720, 720, 720, 720); break;
        // When wrapping is on, mode 0 is applied and WrapOn becomes false; when it is off, mode 1
        // is applied and WrapOn becomes true.
        case 3:
            modRTB::SetViewMode(WrapOn ? 0 : 1, RichTextBox2);
            WrapOn = !WrapOn;
            break;
        // Buttons 4 to 6 reuse the Edit menu's cut, copy and paste. MnuEdit_Click sets and clears
        // busy itself, so the cursor override is restored there, and the final SetBusy(false) here
        // finds nothing to restore.
        case 4: MnuEdit_Click(3); break;
        case 5: MnuEdit_Click(4); break;
        case 6: MnuEdit_Click(5); break;
        case 7: modFormatting::Outdent(box); break;
        case 8: modFormatting::Indent(box); break;
        case 9: editor::ShowFind(*this, false); break;
        case 10: modFormatting::ToggleBold(box); break;
        case 11: modFormatting::ToggleItalic(box); break;
        case 12: modFormatting::ToggleUnderline(box); break;
        case 13: modFormatting::ToggleStrikeThru(box); break;
        case 14: MnuRead_Click(1); break;
        case 15: MnuEdit_Click(12); break;
        case 16: modFormatting::AlignLeft(box); break;
        case 17: modFormatting::AlignCenter(box); break;
        case 18: modFormatting::AlignRight(box); break;
        case 19: modFormatting::ToggleBullets(box); break;
        // The palette toggles. When shown, it is raised and focused so a click picks a colour;
        // clrPalette1_Click hides it again.
        case 20:
            clrPalette1->setVisible(!clrPalette1->isVisible());
            if (clrPalette1->isVisible()) {
                clrPalette1->raise();
                clrPalette1->setFocus();
            }
            break;
        default: break;
        }
    });
    (void)ran;
    if (Index != 0)
        modMain::SetBusy(false);
}

// Errors here are reported under the procedure name "MnuStop_Click".
void Form1::MnuEdit_Click(int Index) {
    ErrorTrap::Guard(kForm, QStringLiteral("MnuStop_Click"), [&] {
        modMain::SetBusy(true);
        platform::richtext::RichTextBox& box = *RichTextBox2;
        switch (Index) {
        // Undo and redo do nothing until BindUndoEngine has created the engine.
        case 0:
            if (Undo)
                Undo->Undo();
            break;
        case 1:
            if (Undo)
                Undo->Redo();
            break;
        case 3: box.cut(); break;
        case 4: box.copy(); break;
        case 5: box.paste(); break;
        // Delete removes the selection without touching the clipboard.
        case 6: box.textCursor().removeSelectedText(); break;
        case 8: editor::ShowFind(*this, false); break;
        case 9: editor::ShowFind(*this, true); break;
        // Select all: the selection starts at 0 and is as long as the whole text, and the editor
        // gets focus back.
        case 11:
            box.SetSelStart(0);
            box.SetSelLength(box.TextLength());
            box.setFocus();
            break;
        // Clears the selection by setting its length to zero.
        case 12:
            box.SetSelLength(0);
            box.setFocus();
            break;
        case 13: modFormatting::InsertTimeDate(box); break;
        case 16: speech::StopReading(); break;
        default: break;
        }
        modMain::SetBusy(false);
    });
}
