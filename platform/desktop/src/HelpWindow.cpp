/*
 * Keeps one top-level window that shows local HTML help pages in a QTextBrowser. ShowPage builds
 * the window on first use, loads the page and raises it; the window deletes itself on close, and
 * the guarded pointer then lets the next call build a new one.
 */
#include "platform/desktop/HelpWindow.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace platform::desktop {

namespace {

QPointer<HelpWindow>& current() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow::HelpWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HelpWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    // Relative links open inside the browser; other addresses go to the desktop through
    // QDesktopServices.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    // The window title follows each page's own title as links are followed.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    resize(760, 560);
    // Escape closes it, like the program's dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

HelpWindow* HelpWindow::ShowPage(const QString& htmlFile) {
    if (!current())
        current() = new HelpWindow();
    HelpWindow* window = current();
    window->browser_->setSource(QUrl::fromLocalFile(htmlFile));
    window->setWindowTitle(window->browser_->documentTitle());
    window->show();
    window->raise();
    return window;
}

HelpWindow* HelpWindow::Current() {
    return current().data();
}

QString HelpWindow::page() const {
    // Empty when the current source is not a local file.
    return browser_->source().toLocalFile();
}

} // namespace platform::desktop
