#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::desktop {

// The tools the program asks for by their Windows command lines, mapped to what a Linux
// desktop offers. Each tool lists the programs that can stand in for it, best first; the
// first one installed is started (without a shell). A tool with none installed fails
// quietly: the start returns false and nothing is shown.
class DesktopTools {
public:
    enum class Tool {
        HelpViewer,
        OnScreenKeyboard,
        AccessibilitySettings,
        NetworkSettings,
        FirewallSettings,
        SystemInformation,
        RestartHelper,
        Other,
    };

    struct Entry {
        Tool tool;
        QString windowsCommand; // how the program names it, lower case
        QList<QStringList> candidates;
    };

    static const QList<Entry>& Table();

    // Which tool a Windows command line asks for.
    static Tool Classify(const QString& windowsCommandLine);

    // The Linux command (program and arguments) that stands in for the tool right now, or
    // empty when none is installed. The help viewer and restart helper are not in PATH
    // terms: the help opens in the default browser, the restart starts this program again.
    static QStringList Resolve(Tool tool);

    // Starts what the Windows command line asks for. Relative program names that are not
    // tools are looked up in programFolder first. False when nothing could be started.
    static bool StartWindowsCommand(const QString& windowsCommandLine,
                                    const QString& programFolder);

    // The HTML page a compiled-help reference such as "/opt/p/parlavox.chm::/files/a.htm"
    // stands for: the help is shipped as plain pages, in a folder named after the help file
    // ("parlavox.chm/") or in "data/help/" beside it. Empty when no page exists.
    static QString ResolveHelpPage(const QString& helpReference);
};

} // namespace platform::desktop
