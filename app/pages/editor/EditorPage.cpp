// The Editor page: its design, its menu, its wiring and its handlers. Each toolbar button's
// meaning (tool tip and command) is one row of kToolbar.
#include "pages/editor/EditorPage.h"

#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "editor/EditorDocument.h"
#include "editor/clsUndo.h"
#include "editor/modFormatting.h"
#include "editor/modRTB.h"
#include "host/PageHost.h"
#include "pages/editor/frmFind.h"
#include "platform/agent/AgentErrorNumbers.h"
#include "platform/colorpicker/clrPalette.h"
#include "platform/richtext/RichTextBox.h"
#include "speech/SpeechTags.h"
#include "speech/modMainSpeech.h"
#include "widgets/CorvelDesign.h"
#include "widgets/MenuItems.h"
#include "widgets/PageDesign.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <corvel/Corvel.h>

using namespace PageDesign;

namespace {

// The form name under which every handler of the page reports its errors, through ErrorTrap::Guard
// and ReadingStep.
const QString kForm = QStringLiteral("Form1");

QString SizeText(double points) {
    // Up to four significant digits, so a size of 12.0 shows as "12" and 10.5 as "10.5", matching
    // the entries of the size list.
    return QString::number(points, 'g', 4);
}

// Toolbar Corvel2(index): its short name for screen readers (the tool tip is its
// description), its tool tip and what it does.
struct ToolbarButton {
    // Name given to screen readers.
    const char* name;
    // Returned by ToolbarTip.
    const char* tip;
    // Runs the button's command on the page.
    void (*run)(EditorPage& page);
};

// Row i belongs to Corvel2[i]; the constructor, ToolbarTip and Corvel2_Click index it directly and
// check against 21. Cut, Copy, Paste and Stop go through MnuEdit_Click with the menu's indices (3,
// 4, 5, 16), so each button does just what its menu item does.
const ToolbarButton kToolbar[21] = {
    {"Save", "Save", [](EditorPage& p) { p.SaveButton(); }},
    {"Print Preview", "Print Preview",
     [](EditorPage& p) { modRTB::PreviewRTF(p.RichTextBox2, 1, 1, 1, 1, 1); }},
    {"Print", "Print", [](EditorPage& p) { modRTB::PrintRTF(p.RichTextBox2, 720, 720, 720, 720); }},
    {"Word Wrap", "Toggle Word Wrap",
     [](EditorPage& p) {
         // The mode is picked from the flag before it flips: wrap on gives 0, off gives 1.
         modRTB::SetViewMode(p.WrapOn ? 0 : 1, p.RichTextBox2);
         p.WrapOn = !p.WrapOn;
     }},
    {"Cut", "Cut the selection to the Clipboard", [](EditorPage& p) { p.MnuEdit_Click(3); }},
    {"Copy", "Copy the selection to the Clipboard", [](EditorPage& p) { p.MnuEdit_Click(4); }},
    {"Paste", "Paste Clipboard contents", [](EditorPage& p) { p.MnuEdit_Click(5); }},
    {"Decrease Indent", "Reduce indentation of selected lines",
     [](EditorPage& p) { modFormatting::Outdent(*p.RichTextBox2); }},
    {"Increase Indent", "Increase indentation of selected lines",
     [](EditorPage& p) { modFormatting::Indent(*p.RichTextBox2); }},
    {"Find", "Find/Replace the specified text", [](EditorPage& p) { p.ShowFind(false); }},
    {"Bold", "Make selected text bold",
     [](EditorPage& p) { modFormatting::ToggleBold(*p.RichTextBox2); }},
    {"Italic", "Make selected text italic",
     [](EditorPage& p) { modFormatting::ToggleItalic(*p.RichTextBox2); }},
    {"Underline", "Make selected text underline",
     [](EditorPage& p) { modFormatting::ToggleUnderline(*p.RichTextBox2); }},
    {"Strikethrough", "Make selected text strike through",
     [](EditorPage& p) { modFormatting::ToggleStrikeThru(*p.RichTextBox2); }},
    {"Start Reading", "Start Reading", [](EditorPage& p) { p.MnuRead_Click(1); }},
    // Its tip and picture say "Stop Reading", beside "Start Reading": it stops the reading
    // (the Editor menu's Stop), not the selection's Select None.
    {"Stop Reading", "Stop Reading", [](EditorPage& p) { p.MnuEdit_Click(16); }},
    {"Align Left", "Align selected lines to left",
     [](EditorPage& p) { modFormatting::AlignLeft(*p.RichTextBox2); }},
    {"Center", "Align selected lines to center",
     [](EditorPage& p) { modFormatting::AlignCenter(*p.RichTextBox2); }},
    {"Align Right", "Align selected lines to right",
     [](EditorPage& p) { modFormatting::AlignRight(*p.RichTextBox2); }},
    {"Bullets", "Set bullets",
     [](EditorPage& p) { modFormatting::ToggleBullets(*p.RichTextBox2); }},
    {"Font Color", "Set Font Color", [](EditorPage& p) { p.TogglePalette(); }},
};

// Reading passes over the character component's "request failed" and goes on; anything
// else ends the handler with the report.
template <typename Step> bool ReadingStep(const QString& procedure, Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        // The caught exception is copied into Err first so its number can be compared.
        Err::SetFromCurrentException();
        // Returning true lets the caller go on to its next step as if this one had worked.
        if (Err::Number() == platform::agent::AgentErrorNumbers::RequestFailed)
            return true;
        modMain::ReportUnexpectedError(kForm, procedure);
        // False tells the caller to stop; the error has already been reported under kForm and
        // procedure.
        return false;
    }
}

} // namespace

EditorPage::EditorPage(PageHost& host, QWidget* page) : Page(page), host_(host) {
    Corvel2.resize(21);
    for (int i = 0; i < 21; ++i) {
        // Buttons 0 to 9 fill the first row and 10 to 20 the second, which so holds eleven.
        // Example: i = 15 gives row 1, column 5, so x = 1900 and y = 400.
        const int row = i < 10 ? 0 : 1;
        const int column = i < 10 ? i : i - 10;
        Corvel2[i] =
            CorvelDesign::Create(page, Indexed("Corvel2", i), column * 380, row * 400, 365, 365);
        Corvel2[i]->setAccessibleName(QString::fromLatin1(kToolbar[i].name));
    }
    // Undo and Redo sit after the first row, whose last button ends at 9*380+365 = 3785, and the
    // font boxes follow at 4760 and 7020.
    Corvel9 = CorvelDesign::Create(page, QStringLiteral("Corvel9"), 3900, 0, 365, 365);
    Corvel10 = CorvelDesign::Create(page, QStringLiteral("Corvel10"), 4280, 0, 365, 365);
    Corvel9->setAccessibleName(QStringLiteral("Undo"));
    Corvel10->setAccessibleName(QStringLiteral("Redo"));
    Combo3.append(Place(new QComboBox(page), 4760, 15, 2200, 330));
    Combo3.append(Place(new QComboBox(page), 7020, 15, 900, 330));
    Combo3[0]->setObjectName(QStringLiteral("Combo3(0)"));
    Combo3[1]->setObjectName(QStringLiteral("Combo3(1)"));
    // No label stands beside them; a list is otherwise named by the item it shows.
    Combo3[0]->setAccessibleName(QStringLiteral("Font"));
    Combo3[1]->setAccessibleName(QStringLiteral("Font Size"));
    // A fixed list; a size that is not in it cannot be shown, because setCurrentText on a
    // non-editable box only selects an existing item.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        Combo3[1]->addItem(QString::number(size));
    Line1[6] = NewLine(page, 820);
    // The editor starts at 880, below both button rows (the second ends at 400+365 = 765).
    RichTextBox2 =
        Place(new platform::richtext::RichTextBox(page), 0, 880, kPageWidth, kPageHeight - 880);
    RichTextBox2->setObjectName(QStringLiteral("RichTextBox2"));
    // No label stands beside it: its name for screen readers is the page's.
    RichTextBox2->setAccessibleName(QStringLiteral("Editor"));
    // The palette shares the editor's top-left corner and overlays it while shown; it stays hidden
    // until TogglePalette.
    clrPalette1 = Place(new platform::colorpicker::clrPalette(page), 0, 880, 2600, 1700);
    clrPalette1->setObjectName(QStringLiteral("clrPalette1"));
    clrPalette1->hide();
}

EditorPage::~EditorPage() = default;

void EditorPage::BuildMenu(QMenuBar* bar) {
    MnuEditMain = bar->addMenu(QStringLiteral("&Editor"));
    // The positions here are the indices MnuEdit_Click switches on: 0 Undo, 1 Redo, 3 Cut, 4 Copy,
    // 5 Paste, 6 Delete, 8 Find, 9 Replace, 11 Select All, 12 Select None, 13 Time/Date; 2, 7, 10
    // and 14 are separators.
    MnuEdit = AddMenuItems(
        MnuEditMain,
        {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"), QStringLiteral("Cut"),
         QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete"),
         QStringLiteral("-"), QStringLiteral("Find..."), QStringLiteral("Replace..."),
         QStringLiteral("-"), QStringLiteral("Select All"), QStringLiteral("Select None"),
         QStringLiteral("Time/Date"), QStringLiteral("-")});
    MnuReadMenu = new QMenu(QStringLiteral("Read"), MnuEditMain);
    // The Read submenu takes index 15 and Stop index 16, appended after the list above.
    MnuEdit.append(MnuEditMain->addMenu(MnuReadMenu));
    MnuRead =
        AddMenuItems(MnuReadMenu, {QStringLiteral("Read Selection"), QStringLiteral("Read All")});
    MnuEdit.append(MnuEditMain->addAction(QStringLiteral("Stop")));
    // Hidden from the menu bar; RichTextBox2_MouseDown shows it as a popup.
    MnuEditMain->menuAction()->setVisible(false);
}

void EditorPage::ConnectHandlers() {
    for (int i = 0; i < Corvel2.size(); ++i)
        connect(Corvel2[i], &corvel::Corvel::Click, this, [this, i] { Corvel2_Click(i); });
    connect(Corvel9, &corvel::Corvel::Click, this, &EditorPage::Corvel9_Click);
    connect(Corvel10, &corvel::Corvel::Click, this, &EditorPage::Corvel10_Click);
    const auto connectMenu = [this](const QVector<QAction*>& items,
                                    void (EditorPage::*handler)(int)) {
        for (int i = 0; i < items.size(); ++i) {
            // Separators and the submenu's own action get no handler, but indices are not
            // renumbered, so Stop still reports 16.
            if (!items[i]->isSeparator() && !items[i]->menu())
                connect(items[i], &QAction::triggered, this,
                        [this, handler, i] { (this->*handler)(i); });
        }
    };
    connectMenu(MnuEdit, &EditorPage::MnuEdit_Click);
    connectMenu(MnuRead, &EditorPage::MnuRead_Click);
    for (int i = 0; i < Combo3.size(); ++i)
        connect(Combo3[i], qOverload<int>(&QComboBox::activated), this,
                [this, i] { Combo3_Click(i); });
    connect(RichTextBox2, &platform::richtext::RichTextBox::Change, this,
            &EditorPage::RichTextBox2_Change);
    connect(RichTextBox2, &platform::richtext::RichTextBox::SelChange, this,
            &EditorPage::RichTextBox2_SelChange);
    connect(RichTextBox2, &platform::richtext::RichTextBox::MouseDown, this,
            &EditorPage::RichTextBox2_MouseDown);
    connect(clrPalette1, &platform::colorpicker::clrPalette::Click, this,
            &EditorPage::clrPalette1_Click);
}

void EditorPage::BindUndoEngine() {
    Undo = new clsUndo(this);
    // Connected before Create, so any state change Create reports already updates the buttons and
    // menu items.
    connect(Undo, &clsUndo::StateChanged, this, &EditorPage::Undo_StateChanged);
    Undo->Create(host_.Window(), RichTextBox2, 250);
    // The right button opens the Editor menu (RichTextBox2_MouseDown), not the box's own.
    RichTextBox2->setContextMenuPolicy(Qt::PreventContextMenu);
    // The font boxes show the editor's font from the start, once the load has filled them.
    QTimer::singleShot(0, this, [this] { RichTextBox2_SelChange(); });
}

void EditorPage::SetNormalViewMode() {
    modRTB::SetViewMode(0, RichTextBox2);
}

QString EditorPage::ToolbarTip(int index) {
    // An index outside 0 to 20 gets an empty tip.
    return index >= 0 && index < 21 ? QString::fromLatin1(kToolbar[index].tip) : QString();
}

void EditorPage::SaveButton() {
    if (!RichTextBox2->Text().isEmpty()) {
        // With text in the editor, saving is handed to the host's page 5; an empty editor only
        // shows a hint at the box.
        host_.ShowPage(5);
        return;
    }
    host_.ShowFieldHint(RichTextBox2, EditorDocument::NoTextToSave());
}

void EditorPage::ShowFind(bool replace) {
    // One find window is kept and reused; a new one is made when the stored pointer holds none.
    auto* window = qobject_cast<::frmFind*>(frmFind.data());
    if (!window) {
        window = new ::frmFind(RichTextBox2, host_.Window());
        frmFind = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Replace opens the same window, then switches it to replacing.
    if (replace)
        window->cmdReplace_Click();
}

void EditorPage::TogglePalette() {
    clrPalette1->setVisible(!clrPalette1->isVisible());
    if (clrPalette1->isVisible()) {
        // Raised above the editor it overlaps and focused, so it takes the next input.
        clrPalette1->raise();
        clrPalette1->setFocus();
    }
}

void EditorPage::Undo_StateChanged() {
    ErrorTrap::Guard(kForm, QStringLiteral("Undo_StateChanged"), [&] {
        // The Undo and Redo buttons and menu items 0 and 1 follow the engine's state.
        Corvel9->SetEnabled(Undo->canUndo());
        MnuEdit.at(0)->setEnabled(Undo->canUndo());
        Corvel10->SetEnabled(Undo->canRedo());
        MnuEdit.at(1)->setEnabled(Undo->canRedo());
    });
}

void EditorPage::RichTextBox2_Change() {
    ErrorTrap::Skip([&] {
        const int start = RichTextBox2->SelStart();
        // Both values are zero-based, so 1 is added to each. Example: caret at 12 on the line with
        // index 1 that starts at 10 gives "Ln 2, Col 3".
        const int line = RichTextBox2->GetLineFromChar(start);
        const int column = start - RichTextBox2->GetLineIndex(line) + 1;
        host_.SetPanelText(3, QStringLiteral("Ln ") + QString::number(line + 1) +
                                  QStringLiteral(", Col ") + QString::number(column));
    });
}

void EditorPage::RichTextBox2_SelChange() {
    // A mixed selection has no single font: the box then keeps what it showed.
    ErrorTrap::Skip([&] {
        if (const auto name = RichTextBox2->SelFontName())
            Combo3.at(0)->setCurrentText(*name);
    });
    ErrorTrap::Skip([&] {
        if (const auto size = RichTextBox2->SelFontSize())
            Combo3.at(1)->setCurrentText(SizeText(*size));
    });
}

void EditorPage::RichTextBox2_MouseDown(int Button, int, int X, int Y) {
    // The point is mapped from the viewport to the screen so the menu opens at the pointer.
    if (Button == 2)
        MnuEditMain->popup(RichTextBox2->viewport()->mapToGlobal(QPoint(X, Y)));
}

void EditorPage::Combo3_Click(int Index) {
    ErrorTrap::Skip([&] {
        // Box 0 sets the font name and box 1 the size parsed from its text; focus goes back to the
        // editor, so typing goes on there.
        if (Index == 0)
            RichTextBox2->SetSelFontName(Combo3.at(0)->currentText());
        else if (Index == 1)
            RichTextBox2->SetSelFontSize(Combo3.at(1)->currentText().toDouble());
        RichTextBox2->setFocus();
    });
}

void EditorPage::clrPalette1_Click() {
    ErrorTrap::Skip([&] {
        // The palette's selected index is passed to Color as an unsigned char entry.
        const auto entry = static_cast<unsigned char>(clrPalette1->SelectedIndex());
        RichTextBox2->SetSelColor(clrPalette1->Color(entry));
        clrPalette1->hide();
        RichTextBox2->setFocus();
    });
}

void EditorPage::Corvel2_Click(int Index) {
    ErrorTrap::Guard(kForm, QStringLiteral("Corvel2_Click"), [&] {
        // Save (index 0) leaves the busy state alone; every other button sets it. It is cleared
        // outside the Guard, so it is cleared even when the command raised.
        if (Index != 0)
            host_.SetBusy(true);
        if (Index >= 0 && Index < 21)
            kToolbar[Index].run(*this);
    });
    if (Index != 0)
        host_.SetBusy(false);
}

void EditorPage::Corvel9_Click() {
    // Undo and Redo run through the menu handler so buttons and menu share one path.
    MnuEdit_Click(0);
}

void EditorPage::Corvel10_Click() {
    MnuEdit_Click(1);
}

void EditorPage::MnuEdit_Click(int Index) {
    ErrorTrap::Guard(kForm, QStringLiteral("MnuStop_Click"), [&] {
        host_.SetBusy(true);
        platform::richtext::RichTextBox& box = *RichTextBox2;
        // Indices 2, 7, 10, 14 and 15 reach the default and do nothing.
        switch (Index) {
        case 0:
            if (Undo)
                Undo->Undo();
            break;
        case 1:
            if (Undo)
                Undo->Redo();
            break;
        case 3:
            box.cut();
            break;
        case 4:
            box.copy();
            break;
        case 5:
            box.paste();
            break;
        case 6:
            // Removes the selection without touching the Clipboard, unlike Cut.
            box.textCursor().removeSelectedText();
            break;
        case 8:
            ShowFind(false);
            break;
        case 9:
            ShowFind(true);
            break;
        case 11:
            box.SetSelStart(0);
            box.SetSelLength(box.TextLength());
            box.setFocus();
            break;
        case 12:
            // Collapses the selection to a caret at its start.
            box.SetSelLength(0);
            box.setFocus();
            break;
        case 13:
            modFormatting::InsertTimeDate(box);
            break;
        case 16:
            host_.StopSpeaking();
            break;
        default:
            break;
        }
        host_.SetBusy(false);
    });
}

void EditorPage::MnuRead_Click(int Index) {
    const QString procedure = QStringLiteral("MnuRead_Click");
    // A failure here other than the component's "request failed" ends reading before any text is
    // read.
    if (!ReadingStep(procedure, [this] { host_.SetBusy(true); }))
        return;
    // Index 0 is Read Selection, 1 is Read All.
    const bool selection = Index == 0;
    const QString tags = SpeechTags::Prefix();
    const QString text = speech::EditorTextToRead(*RichTextBox2, selection, tags);
    const bool ran = ReadingStep(procedure, [&] {
        // Text no longer than the tags prefix counts as nothing to read and shows a hint at the
        // box instead.
        if (text.size() > tags.size()) {
            // A selection's words are marked from its start.
            host_.Speak(text, RichTextBox2,
                        selection ? RichTextBox2->textCursor().selectionStart() : 0);
            return;
        }
        host_.ShowFieldHint(
            RichTextBox2,
            selection ? QStringLiteral("Please select the text that you would like to be read")
                      : QStringLiteral("There is no text in the editor that can be read"));
    });
    // The busy state is cleared only when the speaking step did not end the handler.
    if (ran)
        ReadingStep(procedure, [this] { host_.SetBusy(false); });
}
