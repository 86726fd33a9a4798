// The main window's life cycle: the load sequence, activation, and the shut-down order.
#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "editor/frmPreview.h"
#include "editor/modRTB.h"
#include "editor/modRTBPrint.h"
#include "shell/Form1.h"
#include "shell/frmSplash.h"
#include "shell/frmSysTray.h"
#include "platform/desktop/HelpWindow.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/Unload.h"
#include "widgets/Twips.h"
#include "shell/clsLoadImg.h"
#include "shell/clsPages.h"
#include "shell/clsResize.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <corvel/Corvel.h>

namespace {

// Open dialog flags: hide the read-only box, prompt before overwriting, the path and the
// file must exist.
constexpr int kHideReadOnly = 0x4;
constexpr int kOverwritePrompt = 0x2;
constexpr int kPathMustExist = 0x800;
constexpr int kFileMustExist = 0x1000;

} // namespace

// Steps run in this order because later steps read what earlier ones set up. Pages and Resize are
// created first, and the picture step fills the status lights that ShowStatus and Timer5_Timer
// use.
void Form1::Form_Load() {
    using ErrorTrap::Skip;
    // Every step is independent: a failing step is skipped, nothing is reported.
    Skip([&] {
        Pages = std::make_unique<clsPages>(*this);
        Resize = std::make_unique<clsResize>(*this);
        CreateAgentControl();
    });
    Skip([&] { Editor->BindUndoEngine(); });
    // The four bits combine to 0x4 | 0x2 | 0x800 | 0x1000 = 0x1806.
    Skip([&] { CDFlags = kHideReadOnly | kOverwritePrompt | kPathMustExist | kFileMustExist; });
    Skip([&] { Options->FillCharacterList(); });
    Skip([&] {
        modRTB::SetViewMode(0, Reader->RTB1);
        Editor->SetNormalViewMode();
    });
    Skip([&] { modMain::FillFontList(Editor->Combo3.at(0)); });
    Skip([&] { clsLoadImg().LoadAllPics(*this); });
    Skip([&] { LoadSettings(); });
    // LayoutReady becomes true only here, after settings and pictures are in place, so Form_Resize
    // ignores resize events raised while the window is still being built. Form_QueryUnload clears
    // it again.
    Skip([&] {
        Twips::SetHeight(this, 7545);
        Editor->WrapOn = false;
        LayoutReady = true;
    });
    Skip([&] {
        modMain::SetCueBanner(Dictionary->Text3, QStringLiteral("Type a word to lookup"));
        modMain::SetCueBanner(Save->Text4.at(0), QStringLiteral("Type author name (Optional)"));
        modMain::SetCueBanner(Save->Text4.at(1),
                              QStringLiteral("Type keywords for this file (Optional)"));
        modMain::SetCueBanner(Save->Text4.at(2), QStringLiteral("Type subject for this file (Optional)"));
        modMain::SetCueBanner(Save->Text4.at(3), QStringLiteral("Type a title for this file (Optional)"));
    });
    Skip([&] { Options->ShowSettingsOnOptionsPage(); });
    Skip([&] { NavigateBrowsersToBlank(); });
    Skip([&] {
        // Hides every Picture1 container except the last: with six of them, indices 0 to 4 are
        // hidden. Container 1 is then shown, the Translator page in clsPages' table, together with
        // its title, pressed button and status bar mode 0.
        for (int i = 0; i <= Picture1.size() - 2; ++i) {
            Picture1[i]->hide();
            Picture1[i]->setBackgroundRole(QPalette::Button);
        }
        Picture1.at(1)->show();
        Frame3.value(0)->setTitle(QStringLiteral("Translator"));
        Corvel7.at(0)->SetValue(true);
        Pages->SetStatusBarMode(0);
    });
    Skip([&] {
        Save->cmbPDF.at(0)->setCurrentText(QStringLiteral("Courier"));
        Save->cmbPDF.at(1)->setCurrentText(QStringLiteral("10pt"));
        Save->cmbPDF.at(2)->setCurrentIndex(0);
        Save->cmbPDF.at(3)->setCurrentIndex(0);
    });
    Skip([&] { Options->ShowStoredCharacterAndVoice(); });
    // The office-style menu skin that newer systems switch off does not exist here.
    Skip([&] { Timer5->start(); });
    Skip([&] { Options->ShowNoVoiceEntry(); });
    // The Options page's Apply button starts out disabled.
    Skip([&] { Options->Corvel5.at(1)->SetEnabled(false); });
}

// Runs on every activation. The character and the connectivity timer come back each time the
// window is activated, matching Form_Deactivate.
void Form1::Form_Activate() {
    ErrorTrap::Skip([&] { ShowAgent(); });
    ErrorTrap::Skip([&] { Timer5->start(); });
    // ListFilled is set only when FillLanguagePairs returns without throwing, so a failed fill is
    // tried again on the next activation.
    if (!ListFilled) {
        ErrorTrap::Skip([&] {
            FillLanguagePairs();
            ListFilled = true;
        });
    }
}

void Form1::Form_Deactivate() {
    ErrorTrap::Skip([&] { HideAgent(); });
    ErrorTrap::Skip([&] { Timer5->stop(); });
}

// Clearing LayoutReady makes Form_Resize return at once during shut-down.
void Form1::Form_QueryUnload() {
    LayoutReady = false;
}

// The unloaded_ flag makes every call after the first a no-op, so the windows below are unloaded
// only once.
void Form1::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    ErrorTrap::Skip([&] { Dictionary->CancelTransfer(); });
    // The speaking character belongs to this window and goes with it.
    ErrorTrap::Skip([&] { HideAgent(); });
    // The timers stop before the windows go, so no scroll or connectivity tick runs against a
    // window that is being unloaded.
    Timer3->stop();
    Timer4->stop();
    Timer5->stop();
    Unload(modRTB::CurrentPreview());
    Unload(Translator->frmKeyBoard);
    Unload(Editor->frmFind);
    Unload(Dictionary->frmCache);
    Unload(frmAbout);
    Unload(frmSysTray::Instance());
    Unload(frmSplash::Instance());
    Unload(Translator->frmFont);
    Unload(platform::desktop::HelpWindow::Current());
    modMain::SetMainWindow(nullptr);
    // Nothing of the program is left open, so the process ends.
    QCoreApplication::quit();
}

// Panel 1 shows the text with the red light while busy is true and the green light otherwise.
void Form1::ShowStatus(const QString& text, bool busy) {
    StatusPanel* panel = StatusBar1->Panel(1);
    panel->SetText(text);
    panel->SetPicture(busy ? LightRed : LightGreen);
}
