#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class Form1;

// The splash window: the splash picture while the main window loads, for 3000 ms.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int SplashMilliseconds = 3000;

    static frmSplash* Create();
    static frmSplash* Instance();

    // Shows the picture, then loads the main window (hidden) and starts the timer.
    void Show();
    void Form_Load();
    void Timer1_Timer();

    QLabel* Picture = nullptr;
    QTimer* Timer1 = nullptr;
    QPointer<Form1> MainWindow;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmSplash();
    void LoadMainWindow();
};
