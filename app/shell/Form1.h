#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QVector>
#include <memory>

#include "host/PageHost.h"
#include "pages/dictionary/DictionaryPage.h"
#include "pages/editor/EditorPage.h"
#include "pages/options/OptionsPage.h"
#include "pages/reader/ReaderPage.h"
#include "pages/save/SavePage.h"
#include "pages/translator/TranslatorPage.h"
#include "platform/richtext/RichTextBox.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRadioButton;
class QSlider;
class QTextEdit;
class QTimer;
class StatusBar;
class TextBox;
class clsPages;
class clsResize;
namespace corvel {
class Corvel;
}


// The main window: seven pages behind a navigation pane, the menus and the status bar.
// The controls keep the names and indices of the window design. Each page is its own class
// (Reader, Translator, Dictionary, Editor, Save, Options), built into its frame here; it
// reaches the window only as its PageHost.
class Form1 : public QMainWindow, public PageHost {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;
    // The main window while it exists (the one registered as modMain::MainWindow).
    static Form1* Instance();

    // Life cycle.
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload();
    void Form_Unload();

    // Places the progress bar over a status bar panel.
    void FitProgressBar(int panel);

    // What the pages reach of the window (Form1Host.cpp).
    QWidget* Window() override;
    void SetBusy(bool busy) override;
    void SetPanelText(int panel, const QString& text) override;
    void ShowStatus(const QString& text, bool busy) override;
    QProgressBar* ProgressBar(int panel) override;
    short ShowMsg(const QString& prompt, int code, const QString& title) override;
    void ShowFieldHint(QWidget* field, const QString& text, int left = 2215) override;
    void Speak(const QString& taggedText, QWidget* source = nullptr, int sourceFrom = 0) override;
    void StopSpeaking() override;
    platform::richtext::RichTextBox* EditorBox() override;
    bool Activated() override;
    void ShowPage(int page) override;

    // Navigation, menus and the window's own small handlers.
    void Corvel7_Click(int Index);
    void Corvel8_Click(int Index);
    void Corvel8_MouseMove(int Index);
    void StopScrolling();
    void Timer3_Timer();
    void Timer4_Timer();
    void Form_Resize();
    void MnuFile_Click(int Index);
    void MnuViewSub_Click(int Index);
    void MnuHelp_Click(int Index);
    void MnuHelpCon_Click(int Index);
    void MnuHelpRes_Click(int Index);
    void MnuTools_Click(int Index);
    void ShowAbout();

    // Load steps and handlers owned by the other subsystems.
    void CreateAgentControl();
    void LoadSettings();
    void NavigateBrowsersToBlank();
    void ShowAgent();
    void HideAgent();
    void FillLanguagePairs();
    void Timer5_Timer();
    void Check4Update();

    // State of the window.
    bool LayoutReady = false;
    bool ListFilled = false;
    bool HideWhenMinimized = false;
    // The open dialog's flags: hide read-only, prompt before overwrite, path and file must
    // exist.
    int CDFlags = 0;

    // The controls of the design.
    QMap<int, QGroupBox*> Frame3;
    QFrame* Frame1 = nullptr;
    QWidget* Frame2 = nullptr;
    QVector<QWidget*> Picture1;
    QVector<corvel::Corvel*> Corvel7, Corvel8;
    // The hidden helpers: where balloon tips point from, a rich-text box the Reader and
    // Dictionary pages pass text through, and the place of the Translator page's browser.
    QLineEdit* txtBall = nullptr;
    platform::richtext::RichTextBox* RTBTemp = nullptr;
    QWidget* WB2 = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* Timer5 = nullptr;

    // Menus.
    QMenu* MnuFileMain = nullptr;
    QMenu* MnuViewMain = nullptr;
    QMenu* MnuToolsMain = nullptr;
    QMenu* MnuHelpMain = nullptr;
    QMenu* MnuHelpCon = nullptr;
    QMenu* MnuHelpRes = nullptr;
    QVector<QAction*> MnuFile, MnuViewSub, MnuTools, MnuHelp, MnuHelpConItems, MnuHelpResItems;

    // Status lights loaded by LoadAllPics.
    QIcon LightRed, LightGreen, LightGrey;

    // Long-lived objects.
    std::unique_ptr<clsPages> Pages;
    std::unique_ptr<clsResize> Resize;

    // The pages that are their own classes.
    std::unique_ptr<ReaderPage> Reader;
    std::unique_ptr<TranslatorPage> Translator;
    std::unique_ptr<DictionaryPage> Dictionary;
    std::unique_ptr<EditorPage> Editor;
    std::unique_ptr<SavePage> Save;
    std::unique_ptr<OptionsPage> Options;

    // The other windows the main window unloads when it closes (the Find window is the
    // Editor page's; the special character panel and Font Options the Translator's; Word
    // History the Dictionary's; the print preview is modRTB::CurrentPreview()).
    QPointer<QWidget> frmAbout;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // No voice to speak with: the Options page, with its notice.
    void NoTTS();
    void BuildDesign();
    void BuildNavigationPane(QWidget* central);
    void BuildMenus();
    void BuildStatusBar();
    void ConnectHandlers();
    void PlaceFrames();

    bool unloaded_ = false;
};
