/*
 * Sets up the main window. The design and its handlers are built first, then the window is sized
 * in twips and registered with modMain together with a callback that shows status text. Qt's
 * activation and window-state events go to the Form_ handlers. Closing runs Form_QueryUnload and
 * then Form_Unload, and is always accepted. Mouse movement over the background or the navigation
 * frames stops the pane's scrolling.
 */
#include "shell/Form1.h"

#include "core/modMain.h"
#include "widgets/Twips.h"
#include "shell/clsPages.h"
#include "shell/clsResize.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    BuildDesign();
    ConnectHandlers();
    Twips::SetWidth(this, 10440);
    Twips::SetHeight(this, 7545);
    modMain::SetMainWindow(this, [this](const QString& text, bool busy) { ShowStatus(text, busy); });
}

Form1::~Form1() {
    // Clears the registration only when it still names this window, so a newer main window stays
    // registered.
    if (modMain::MainWindow() == this)
        modMain::SetMainWindow(nullptr);
}

Form1* Form1::Instance() {
    return qobject_cast<Form1*>(modMain::MainWindow());
}

void Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::ActivationChange:
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
        break;
    case QEvent::WindowStateChange:
        Form_Resize();
        break;
    default:
        break;
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Form1::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Enter counts as well as MouseMove, so merely reaching one of these widgets stops the
    // scrolling.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == centralWidget() || watched == Frame3.value(1) || watched == Frame1 ||
            watched == Frame2) {
            StopScrolling();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
