/*
 * Turns a Windows-style command line into an action on a Linux desktop. splitCommandLine breaks
 * the line into words, Classify matches the program's file name or a rundll32 applet against
 * Table, and StartWindowsCommand branches on the result. Help references become HTML pages opened
 * through Shell or HelpWindow, the restart helper relaunches this executable, table tools start
 * the first installed candidate that Resolve finds, and anything else is started from the program
 * folder. Paths are matched without regard to case by existingNoCase.
 */
#include "platform/desktop/DesktopTools.h"

#include "platform/desktop/HelpWindow.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::desktop {

namespace {

QStringList splitCommandLine(const QString& commandLine) {
    // Windows command lines here are simple: words split at spaces, quotes group.
    QStringList words;
    QString word;
    bool quoted = false;
    bool any = false;
    // Example: a "b c" d gives a, b c and d; quotes are dropped and runs of spaces give no empty
    // words, but "" yields one empty word and an unclosed quote runs to the end.
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any)
                words.append(word);
            word.clear();
            any = false;
        } else {
            word.append(c);
            any = true;
        }
    }
    if (any)
        words.append(word);
    return words;
}

QString fileNameOf(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: C:\Tools\OSK.EXE gives osk.exe; with no slash lastIndexOf is -1 and the whole name
    // is kept.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1).toLower();
}

// A path matched part by part without regard to case, as the program's data paths are.
QString existingNoCase(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString current = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        // A relative path is searched from the working folder and stays relative in the result.
        const QString base = current.isEmpty() ? QStringLiteral(".") : current;
        QString found;
        const QStringList entries =
            QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        // Avoids a doubled slash after the root.
        current = (current.isEmpty() || current.endsWith(QLatin1Char('/')))
                      ? current + found
                      : current + QLatin1Char('/') + found;
    }
    return current;
}

} // namespace

const QList<DesktopTools::Entry>& DesktopTools::Table() {
    // Each candidate is a program and its arguments, best first; the help viewer and restart
    // helper have none because they are handled apart.
    static const QList<Entry> table = {
        {Tool::HelpViewer, QStringLiteral("hh.exe"), {}},
        {Tool::OnScreenKeyboard,
         QStringLiteral("osk.exe"),
         {{QStringLiteral("onboard")},
          {QStringLiteral("florence")},
          {QStringLiteral("matchbox-keyboard")},
          {QStringLiteral("xvkbd")}}},
        {Tool::AccessibilitySettings,
         QStringLiteral("access.cpl"),
         {{QStringLiteral("gnome-control-center"), QStringLiteral("universal-access")},
          {QStringLiteral("xfce4-accessibility-settings")},
          {QStringLiteral("systemsettings"), QStringLiteral("kcm_access")},
          {QStringLiteral("mate-at-properties")}}},
        {Tool::FirewallSettings,
         QStringLiteral("firewall.cpl"),
         {{QStringLiteral("gufw")}, {QStringLiteral("firewall-config")}}},
        {Tool::NetworkSettings,
         QStringLiteral("inetcpl.cpl"),
         {{QStringLiteral("gnome-control-center"), QStringLiteral("network")},
          {QStringLiteral("nm-connection-editor")},
          {QStringLiteral("systemsettings"), QStringLiteral("kcm_networkmanagement")}}},
        {Tool::SystemInformation,
         QStringLiteral("diagwell.exe"),
         {{QStringLiteral("hardinfo")},
          {QStringLiteral("gnome-system-monitor")},
          {QStringLiteral("ksysguard")},
          {QStringLiteral("xfce4-taskmanager")}}},
        {Tool::RestartHelper, QStringLiteral("run.exe"), {}},
    };
    return table;
}

DesktopTools::Tool DesktopTools::Classify(const QString& windowsCommandLine) {
    const QStringList words = splitCommandLine(windowsCommandLine);
    if (words.isEmpty())
        return Tool::Other;
    const QString program = fileNameOf(words.first());
    QString applet;
    // Example: for rundll32.exe shell32.dll,Control_RunDLL access.cpl the third word is
    // access.cpl, so the accessibility settings match; text after a comma is dropped.
    if (program == QLatin1String("rundll32.exe") && words.size() > 2)
        applet = words.at(2).section(QLatin1Char(','), 0, 0).toLower();
    for (const Entry& e : Table()) {
        if (e.windowsCommand == program || (!applet.isEmpty() && e.windowsCommand == applet))
            return e.tool;
    }
    // A program path holding spaces comes unquoted ("/my apps/p/Diagwell.exe").
    const QString whole = fileNameOf(windowsCommandLine.trimmed());
    for (const Entry& e : Table()) {
        if (e.windowsCommand == whole)
            return e.tool;
    }
    return Tool::Other;
}

QStringList DesktopTools::Resolve(Tool tool) {
    if (tool == Tool::RestartHelper)
        return {QCoreApplication::applicationFilePath()};
    for (const Entry& e : Table()) {
        if (e.tool != tool)
            continue;
        for (const QStringList& candidate : e.candidates) {
            // Only the program is checked with Find; its arguments come back with it unchecked.
            if (!ProgramRunner::Find(candidate.first()).isEmpty())
                return candidate;
        }
    }
    // Tools with no installed candidate, the help viewer and Other all end here empty.
    return {};
}

QString DesktopTools::ResolveHelpPage(const QString& helpReference) {
    QString ref = helpReference;
    ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int sep = ref.indexOf(QLatin1String("::"));
    const QString helpFile = sep < 0 ? ref : ref.left(sep);
    // Example: /opt/p/x.chm::/files/a.htm gives topic files/a.htm, tried as
    // /opt/p/x.chm/files/a.htm and then /opt/p/data/help/files/a.htm.
    QString topic = sep < 0 ? QString() : ref.mid(sep + 2);
    while (topic.startsWith(QLatin1Char('/')))
        topic.remove(0, 1);
    // A topic never leaves the help folder.
    if (topic.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};

    const QFileInfo info(helpFile);
    const QStringList folders = {info.filePath(), info.path() + QStringLiteral("/data/help")};
    const QStringList pages =
        topic.isEmpty() ? QStringList{QStringLiteral("index.htm"), QStringLiteral("index.html"),
                                      QStringLiteral("contents.htm")}
                        : QStringList{topic};
    for (const QString& folder : folders) {
        for (const QString& page : pages) {
            const QString found = existingNoCase(folder + QLatin1Char('/') + page);
            // Only a regular file counts, returned as an absolute path; a folder with the page's
            // name is passed over.
            if (!found.isEmpty() && QFileInfo(found).isFile())
                return QFileInfo(found).absoluteFilePath();
        }
    }
    return {};
}

bool DesktopTools::StartWindowsCommand(const QString& windowsCommandLine,
                                       const QString& programFolder) {
    const QStringList words = splitCommandLine(windowsCommandLine);
    if (words.isEmpty())
        return false;
    const Tool tool = Classify(windowsCommandLine);
    switch (tool) {
    case Tool::HelpViewer: {
        // Quotes are gone by now, so the words after the program are rejoined with single spaces
        // to rebuild the reference.
        const QString page = ResolveHelpPage(words.mid(1).join(QLatin1Char(' ')));
        if (page.isEmpty())
            return false;
        // With no browser on the desktop the help still opens, in a window of its own.
        if (Shell::Open(page) <= 32)
            HelpWindow::ShowPage(page);
        return true;
    }
    case Tool::RestartHelper:
        return ProgramRunner::Start(QCoreApplication::applicationFilePath());
    case Tool::Other: {
        QString program = words.first();
        program.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The program is looked for in programFolder ignoring case, then without its .exe ending;
        // if neither exists the name is started as given.
        QString inFolder = existingNoCase(programFolder + QLatin1Char('/') + program);
        if (inFolder.isEmpty() && program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            inFolder = existingNoCase(programFolder + QLatin1Char('/') + program.chopped(4));
        // Arguments pass as separate words, and the program folder becomes the working folder.
        return ProgramRunner::Start(inFolder.isEmpty() ? program : inFolder, words.mid(1),
                                    programFolder);
    }
    default: {
        const QStringList command = Resolve(tool);
        if (command.isEmpty())
            return false;
        return ProgramRunner::Start(command.first(), command.mid(1));
    }
    }
}

} // namespace platform::desktop
