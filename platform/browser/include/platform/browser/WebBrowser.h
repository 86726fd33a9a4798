#pragma once

#include "platform/browser/HtmlDocument.h"
#include "platform/browser/TransferLimit.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace platform::browser {

class PageView;
class NavigationJob;

// A small web browser control: loads http(s) addresses, local files and "about:blank",
// keeps a history, shows the page (links, images, basic CSS, selectable text; no script
// ever runs) and offers the page's document model.
//
// Events arrive in a real browser's order. BeforeNavigate2 is raised inside Navigate,
// Navigate2, GoBack, GoForward and a form submission, before they return, and may cancel;
// everything after it arrives later through the event loop:
//   DownloadBegin, ProgressChange..., NavigateComplete2, TitleChange, DownloadComplete,
//   DocumentComplete(frame = Object(), url)
// A failed load (an unreachable host, an HTTP error, a network address while Offline)
// raises NavigateError and then shows an error page, which completes like any page.
// Stop ends the running load: none of its later events arrive.
class WebBrowser : public QWidget {
    Q_OBJECT

public:
    enum Command { OLECMDID_COPY = 12, OLECMDID_SELECTALL = 17, OLECMDID_CLEARSELECTION = 18 };
    enum CommandOption { OLECMDEXECOPT_DONTPROMPTUSER = 2 };

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // The control that fills host, created on first use: a window's placeholder for WB1,
    // WB2 or WB3 gets its one browser this way, whoever asks first.
    static WebBrowser* In(QWidget* host);

    // An address ("http://...", "file:///...", "about:blank") or a local file path.
    void Navigate(const QString& address);
    void Navigate2(const QString& address);
    void Stop();
    // Raise NumberedError 0x80004005 when there is no page to go to.
    void GoBack();
    void GoForward();
    void ExecWB(int command, int option);

    HtmlDocument Document() const; // null before the first page exists
    QString LocationName() const;  // the page title, else its address
    QString LocationURL() const;
    bool Busy() const;
    QObject* Object() { return this; } // the frame of this control's own DocumentComplete

    bool Silent() const { return silent_; }
    void setSilent(bool silent) { silent_ = silent; }
    // While true no network request is made: only local files and "about:blank" load.
    bool Offline() const { return offline_; }
    void setOffline(bool offline) { offline_ = offline; }

    // How long a network load may stay silent before it fails (default 60 s).
    void setRequestTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    // How long a network load may take in all, however steadily its bytes arrive
    // (default 120 s). Past it, as past the transfer limit, the load fails.
    void setLoadDeadline(int milliseconds) { deadlineMs_ = milliseconds; }
    // The largest page taken in, local or from the network (DefaultTransferLimit, 16 MB);
    // a larger one fails the load. Its pictures and style sheets get half of it.
    qint64 TransferLimit() const { return transferLimit_; }
    void setTransferLimit(qint64 bytes);

    // The text selected in the view (what ExecWB copy puts on the clipboard).
    QString selectedText() const;

signals:
    void BeforeNavigate2(QObject* frame, const QString& url, int flags,
                         const QString& targetFrameName, const QByteArray& postData,
                         const QString& headers, bool* cancel);
    void DownloadBegin();
    void ProgressChange(int progress, int progressMax);
    void NavigateComplete2(QObject* frame, const QString& url);
    void TitleChange(const QString& text);
    void DownloadComplete();
    void NavigateError(QObject* frame, const QString& url, int statusCode, bool* cancel);
    void DocumentComplete(QObject* frame, const QString& url);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class NavigationJob;
    struct HistoryEntry;

    // historyTarget: the history entry a load returns to, or -1 for a new entry.
    void startNavigation(const FormSubmission& request, int historyTarget);
    void finishNavigation(const HtmlDocument& document, NavigationJob& job);
    void dropJob();
    void onViewClick(const HtmlElement& target);
    // Lays the page out in the view if that waits for the control to be shown.
    void showPendingPage() const;

    PageView* view_ = nullptr;
    std::unique_ptr<NavigationJob> job_;
    HtmlDocument document_;
    std::vector<HistoryEntry> history_;
    int historyIndex_ = -1;
    unsigned loadSerial_ = 0; // changes whenever a load starts or stops
    bool silent_ = false;
    bool offline_ = false;
    int timeoutMs_ = 60000;
    int deadlineMs_ = 120000;
    qint64 transferLimit_ = DefaultTransferLimit;
    // The shown document still waits to be laid out: a control off screen does not pay
    // for a view nobody sees until it appears.
    mutable bool viewStale_ = false;
};

} // namespace platform::browser
