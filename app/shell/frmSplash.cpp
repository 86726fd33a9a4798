#include "shell/frmSplash.h"

#include "core/ErrorTrap.h"
#include "shell/Form1.h"
#include "shell/clsLoadImg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

QPointer<frmSplash>& instance() {
    static QPointer<frmSplash> splash;
    return splash;
}

} // namespace

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Parlavox Splash"));
    Picture = new QLabel(this);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(false);
    Timer1->setInterval(SplashMilliseconds);
    // A coarse timer may fire up to 5% early, showing the main window before 3000 ms.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

frmSplash* frmSplash::Create() {
    if (!instance())
        instance() = new frmSplash();
    return instance();
}

frmSplash* frmSplash::Instance() {
    return instance().data();
}

void frmSplash::Show() {
    Form_Load();
}

void frmSplash::Form_Load() {
    ErrorTrap::Guard(QStringLiteral("frmSplash"), QStringLiteral("Form_Load"), [&] {
        const QPixmap picture = clsLoadImg::LoadPicture(QStringLiteral("data/images/splash.bmp"));
        Picture->setPixmap(picture);
        Picture->resize(picture.size());
        resize(picture.size());
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    });
    // Without its picture the splash still hands over to the main window rather than
    // leave the program running with no window at all. The picture is painted before the
    // long load of the main window begins.
    QTimer::singleShot(0, this, &frmSplash::LoadMainWindow);
}

void frmSplash::LoadMainWindow() {
    ErrorTrap::Guard(QStringLiteral("frmSplash"), QStringLiteral("Form_Load"), [&] {
        auto* form = new Form1();
        form->setAttribute(Qt::WA_DeleteOnClose);
        MainWindow = form;
        form->Form_Load();
        Timer1->start();
    });
}

void frmSplash::Timer1_Timer() {
    ErrorTrap::Guard(QStringLiteral("frmSplash"), QStringLiteral("Timer1_Timer"),
                     [&] {
                         if (MainWindow)
                             MainWindow->show();
                         close();
                         Timer1->stop();
                     },
                     {401});
}

void frmSplash::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    event->accept();
    deleteLater();
}
