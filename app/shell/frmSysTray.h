#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class Form1;

// The hidden window that owns the program's icon in the notification area. Showing it
// shows the splash window; it is never seen itself. A double click on the icon brings the
// main window back; its menu leads to the pages, prepares reading and ends the program.
// Where the desktop has no notification area there is no icon and nothing is said.
class frmSysTray : public QWidget {
    Q_OBJECT
public:
    // The icon's mouse messages that mean something.
    static constexpr int RightButtonUp = 0x205;
    static constexpr int LeftButtonDoubleClick = 0x203;

    static frmSysTray* Create();
    static frmSysTray* Instance();
    // True while the icon sits in a notification area: only then may the main window hide
    // when minimised, or nothing would bring it back.
    static bool IconShown();
    // Decides whether the desktop has a notification area, for tests on a desktop without
    // one; nullopt asks the desktop again.
    static void SetAreaAvailable(std::optional<bool> available);
    ~frmSysTray() override;

    void Show();
    void Form_Initialize();
    void Form_Load();
    // A mouse message from the icon (RightButtonUp, LeftButtonDoubleClick; others do
    // nothing).
    void Form_MouseMove(int message);
    void MnuPop_Click(int Index);
    void MnuPopRead_Click(int Index);

    QSystemTrayIcon* TrayIcon = nullptr;
    QMenu* MnuPopMain = nullptr;
    QMenu* MnuPopRead = nullptr;
    QVector<QAction*> MnuPop, MnuPopReadItems;

private:
    frmSysTray();
    void BuildMenu();
};
