#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The real program in a real window: an X display of the test's own (Xvfb), driven with
// xdotool, and a copy of the program laid out as installed.
class XDisplay {
public:
    XDisplay() = default;
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    // Ends the programs started on the display, then the display.
    ~XDisplay();

    // The programs named are on PATH (Xvfb, xdotool, ...).
    static bool ToolsFound(const QStringList& programs);

    // Starts Xvfb on a free display number of its choosing and waits until it answers.
    bool Start();
    // ":101"
    QString Name() const { return display_; }
    // Runs xdotool on this display; its output, trimmed.
    QString Xdotool(const QStringList& arguments) const;
    // The visible window with exactly this title, waited for; empty when none came.
    QString WaitForWindow(const QString& title, int timeoutMs) const;
    // Starts a helper program on this display (a notification-area host, say); it is ended
    // with the display.
    bool StartClient(const QString& program, const QStringList& arguments);

private:
    QString display_;
    QProcess xvfb_;
    std::vector<std::unique_ptr<QProcess>> clients_;
};

namespace XSession {

// Lays out a copy of the program as installed, in `prefix`: lib/parlavox/parlavox with the
// libraries and data/ of `sourceFolder` beside it, but the services file given here, and an
// empty bin/. A copy, not a link: the program folder is where the program file really
// lies. Returns the program's path, or an empty string when something could not be made.
QString CopyProgramAsInstalled(const QString& sourceFolder, const QString& prefix,
                               const QByteArray& servicesFile);

} // namespace XSession
