#pragma once

#include <QPointer>
#include <QWidget>

class QSystemTrayIcon;

// The hidden window that owns the program's icon in the notification area. Showing it
// shows the splash window; it is never seen itself.
class frmSysTray : public QWidget {
    Q_OBJECT
public:
    static frmSysTray* Create();
    static frmSysTray* Instance();
    ~frmSysTray() override;

    void Show();
    void Form_Initialize();
    void Form_Load();

    QSystemTrayIcon* TrayIcon = nullptr;

private:
    frmSysTray();
};
