#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;

// The help pages in a window of their own, for a desktop that has no web browser to show
// them in. Links between pages stay in the window; outside addresses go to the desktop.
namespace platform::desktop {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the page in the one help window, creating it when needed.
    static HelpWindow* ShowPage(const QString& htmlFile);
    static HelpWindow* Current();

    QString page() const;

private:
    HelpWindow();
    QTextBrowser* browser_;
};

} // namespace platform::desktop
