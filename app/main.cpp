#include "core/ErrorTrap.h"
#include "core/ParlavoxApplication.h"
#include "core/modMain.h"
#include "shell/frmSysTray.h"
#include "speech/AgentHost.h"

#include <csignal>

int main(int argc, char* argv[]) {
    // Past a file-size limit a save fails with "File too large" and is reported, instead of
    // the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    ParlavoxApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlavox"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(PARLAVOX_VERSION));
    // The program lives on in the tray only while its main window is open.
    QApplication::setQuitOnLastWindowClosed(false);
    // A start that fails has been reported; without its windows the program cannot go on.
    if (!ErrorTrap::Guard(QStringLiteral("modMain"), QStringLiteral("Main"), [] {
            modMain::Main([] { frmSysTray::Create()->Show(); });
        }))
        return 1;
    const int code = QApplication::exec();
    // The speaking character's windows go before the application object they need.
    AgentHost::DestroyAgent1();
    return code;
}
