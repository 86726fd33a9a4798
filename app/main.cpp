#include "core/modMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlavox"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(PARLAVOX_VERSION));
    // The program lives on in the tray only while its main window is open.
    QApplication::setQuitOnLastWindowClosed(false);
    modMain::Main();
    return QApplication::exec();
}
