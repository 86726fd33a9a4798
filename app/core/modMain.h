#pragma once

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

// The program's shared procedures: start-up, messages, status, sounds and the openers of
// help, documents and addresses.
namespace modMain {

inline const QString ProductName = QStringLiteral("Parlavox");

// True when field hints appear as balloon tips below the field (set by Main).
extern bool IsXPPlus;
// The full path of the per-user settings file (set by Main).
extern QString SettingsPath;

// The entry point's work: folders and the local service; then `showWindows` (the hidden
// tray window, and through it the splash window and the main window).
void Main(const std::function<void()>& showWindows);

// The main window while it exists: the owner of messages. It registers itself with how it
// shows the status panel's text and light, which SetBusy uses.
QWidget* MainWindow();
void SetMainWindow(QWidget* window,
                   std::function<void(const QString& text, bool busy)> showStatus = {});
// The owner of a message box: the main window while it is shown, else none.
QWidget* MessageOwner();
// The status panel's text and light, shown the main window's way (nothing without one).
void ShowMainStatus(const QString& text, bool busy);

// Message box or the speaking character's balloon, by the AgentOn setting.
short ShowMsg(const QString& prompt, int code, const QString& title = ProductName);
void SetBusy(bool busy);
void ReportUnexpectedError(const QString& module, const QString& procedure);
void ReportMissingLibrary(const QString& source);
// The file-list class's own report of the current error.
void ReportGetFilesError();
// Plays program folder + "/data/sounds/" + name without waiting; failures are ignored.
bool PlaySoundFile(const QString& name);
void ShowBalloonTip(QWidget* editBox, const QString& title, const QString& text);
void OpenHelp();
void OpenTroubleshooting();
// Opens a topic of the help, such as "files/tips.htm".
void OpenHelpTopic(const QString& topic);
int ShellOpen(const QString& target, QWidget* owner = nullptr, const QString& parameters = {},
              const QString& folder = {}, int showCode = 1);
// Starts a program the way the program names it ("osk.exe", a control-panel applet,
// run.exe); a tool that is not installed fails quietly (false).
bool StartProgram(const QString& windowsCommandLine);

// Grey hint inside an empty box; never part of its text.
void SetCueBanner(QLineEdit* box, const QString& hint);
// Clears the list and adds every screen font in the system's order.
void FillFontList(QComboBox* list);

// The speaking character presents messages while AgentOn is "1". The speech subsystem
// installs both: where AgentOn is read, and how the character shows a message and
// returns the button pressed. Until then AgentOn reads "0".
struct AgentMessenger {
    std::function<QString()> agentOn;
    std::function<short(const QString& prompt, int code, const QString& title)> present;
};
void SetAgentMessenger(AgentMessenger messenger);

} // namespace modMain
