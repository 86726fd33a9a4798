/*
 * Implements the browser control: a widget holding a PageView, at most one NavigationJob, and a
 * back/forward history of the requests that loaded. startNavigation() asks BeforeNavigate2
 * handlers first, drops any running job and starts a new one. The job calls finishNavigation(),
 * which stores the document, routes its form submissions back into startNavigation(), updates the
 * history and emits the completion events. Rendering is deferred: viewStale_ marks the view as
 * behind document_, and showPendingPage() catches up when the widget is shown or its selection is
 * used. loadSerial_ counts loads, so a handler that starts or stops a load cuts off the older
 * load's events.
 */
#include "platform/browser/WebBrowser.h"

#include "DisplayHtml.h"
#include "NavigationJob.h"
#include "PageView.h"
#include "platform/NumberedError.h"

#include <QDir>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

namespace platform::browser {

struct WebBrowser::HistoryEntry {
    FormSubmission request;
};

namespace {

constexpr long kUnspecifiedError = 0x80004005L;
constexpr long kCommandNotSupported = 0x80040100L;

QUrl addressToUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    // An absolute local path with no scheme separator, such as /tmp/page.html, is opened as a
    // file.
    if (QDir::isAbsolutePath(text) && !text.contains(QLatin1String("://")))
        return QUrl::fromLocalFile(text);
    const QUrl url(text, QUrl::TolerantMode);
    // A scheme of more than one letter is kept as given. A single letter, as in a drive-like
    // prefix, and text with no scheme go through fromUserInput(), which turns a bare host name
    // into an http address.
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromUserInput(text);
}

FormSubmission plainRequest(const QString& address) {
    FormSubmission request;
    request.url = addressToUrl(address);
    request.method = "GET";
    return request;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), view_(new PageView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &PageView::pageClicked, this, &WebBrowser::onViewClick);
}

WebBrowser::~WebBrowser() {
    dropJob();
}

WebBrowser* WebBrowser::In(QWidget* host) {
    if (!host)
        return nullptr;
    // A browser already directly inside host is reused, so repeated calls give the same control.
    if (auto* existing = host->findChild<WebBrowser*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* browser = new WebBrowser(host);
    auto* layout = host->layout();
    // A host without a layout gets a vertical one with no margins.
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(browser);
    return browser;
}

void WebBrowser::Navigate(const QString& address) {
    startNavigation(plainRequest(address), -1);
}

void WebBrowser::Navigate2(const QString& address) {
    startNavigation(plainRequest(address), -1);
}

void WebBrowser::startNavigation(const FormSubmission& request, int historyTarget) {
    bool cancel = false;
    // For a POST, handlers see the Content-Type header line that the request will carry.
    const QString headers =
        request.method == "POST"
            ? QStringLiteral("Content-Type: %1\r\n").arg(QString::fromLatin1(request.contentType))
            : QString();
    emit BeforeNavigate2(this, request.url.toString(), 0, request.targetFrameName, request.body,
                         headers, &cancel);
    if (cancel)
        return;
    // Only a navigation that no handler cancelled replaces the running one.
    dropJob();
    // A new serial stops the remaining completion events of a load that is finishing further up
    // the stack.
    ++loadSerial_;
    job_ = std::make_unique<NavigationJob>(*this, request, historyTarget);
    job_->start(timeoutMs_, deadlineMs_, transferLimit_);
}

void WebBrowser::dropJob() {
    if (!job_)
        return;
    // Aborting first means the old job sends no further events, even though it is deleted only
    // later.
    job_->abort();
    // The job may be the caller further up the stack: let the event loop delete it.
    job_.release()->deleteLater();
}

void WebBrowser::Stop() {
    dropJob();
    // Bumping the serial stops the events of a load that has already reached finishNavigation.
    ++loadSerial_;
}

void WebBrowser::GoBack() {
    // At the first entry, or with an empty history, there is nothing to go back to.
    if (historyIndex_ <= 0)
        throw NumberedError(kUnspecifiedError, "Unspecified error", "WebBrowser.GoBack");
    // The target index lets finishNavigation move within the history instead of appending a new
    // entry.
    startNavigation(history_[static_cast<size_t>(historyIndex_ - 1)].request, historyIndex_ - 1);
}

void WebBrowser::GoForward() {
    if (historyIndex_ < 0 || historyIndex_ + 1 >= static_cast<int>(history_.size()))
        throw NumberedError(kUnspecifiedError, "Unspecified error", "WebBrowser.GoForward");
    startNavigation(history_[static_cast<size_t>(historyIndex_ + 1)].request, historyIndex_ + 1);
}

void WebBrowser::ExecWB(int command, int /*option: nothing here ever prompts*/) {
    // The view is brought up to date first, so the commands act on the page now loaded.
    showPendingPage();
    switch (command) {
    case OLECMDID_SELECTALL:
        view_->selectAll();
        return;
    case OLECMDID_COPY:
        view_->copy();
        return;
    case OLECMDID_CLEARSELECTION: {
        QTextCursor cursor = view_->textCursor();
        cursor.clearSelection();
        view_->setTextCursor(cursor);
        return;
    }
    default:
        throw NumberedError(kCommandNotSupported, "The command is not supported",
                            "WebBrowser.ExecWB");
    }
}

HtmlDocument WebBrowser::Document() const {
    return document_;
}

QString WebBrowser::LocationName() const {
    if (document_.isNull())
        return {};
    const QString title = document_.title();
    if (!title.isEmpty())
        return title;
    const QUrl url = document_.URL();
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}

QString WebBrowser::LocationURL() const {
    return document_.isNull() ? QString() : document_.URL().toString();
}

void WebBrowser::setTransferLimit(qint64 bytes) {
    transferLimit_ = bytes;
    // Pictures and style sheets get half the bound of a page; for example, 16 MB for pages allows
    // 8 MB per resource.
    view_->setResourceLimit(bytes / 2);
}

bool WebBrowser::Busy() const {
    // dropJob() runs before the completion events, so Busy() is already false inside their
    // handlers.
    return job_ != nullptr;
}

QString WebBrowser::selectedText() const {
    showPendingPage();
    return view_->textCursor().selectedText();
}

void WebBrowser::finishNavigation(const HtmlDocument& document, NavigationJob& job) {
    // A job that was replaced or stopped may still deliver its document; only the current job's
    // result is taken.
    if (&job != job_.get())
        return;
    const FormSubmission request = job.request();
    const int historyTarget = job.historyTarget();
    dropJob();
    const unsigned serial = loadSerial_;

    document_ = document;
    // The page's forms submit through this control while it still shows that page.
    std::weak_ptr<DocumentData> shown = document.documentData();
    QPointer<WebBrowser> self(this);
    document.setSubmitHandler([self, shown](const FormSubmission& submission) {
        // A submission navigates only while this control exists and still shows that exact
        // document, so the form of a replaced page does nothing.
        if (self && !shown.expired() && self->document_.documentData() == shown.lock())
            self->startNavigation(submission, -1);
    });

    // A back or forward load just moves the index. A new load cuts off the forward entries and
    // appends: with A, B, C at index 1, loading D leaves A, B, D at index 2.
    if (historyTarget >= 0 && historyTarget < static_cast<int>(history_.size())) {
        historyIndex_ = historyTarget;
    } else {
        history_.resize(static_cast<size_t>(historyIndex_ + 1));
        history_.push_back({request});
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    }

    viewStale_ = true;
    // A hidden control clears the view now and renders the page when it is shown.
    if (isVisible())
        showPendingPage();
    else
        view_->clearPage();

    // A handler that starts or stops a load ends this load's remaining events.
    const QString url = document.URL().toString();
    // Checked before each event, because any handler may start or stop a load, or delete this
    // control.
    const auto current = [&] { return self && loadSerial_ == serial; };
    emit NavigateComplete2(this, url);
    if (current())
        emit TitleChange(LocationName());
    if (current())
        emit DownloadComplete();
    if (current())
        emit ProgressChange(-1, 100);
    if (current())
        emit DocumentComplete(this, url);
}

void WebBrowser::showPendingPage() const {
    if (!viewStale_)
        return;
    viewStale_ = false;
    // The display markup and its link list are built from the document each time the view catches
    // up.
    const DisplayHtml display = DisplayHtml::from(document_);
    view_->showPage(display.html, document_.baseURL(), display.links, offline_);
}

void WebBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showPendingPage();
}

void WebBrowser::onViewClick(const HtmlElement& target) {
    if (document_.isNull())
        return;
    const HtmlDocument document = document_;
    // A link is followed only when dispatchClick() returns true and the click landed on an
    // element.
    if (!document.dispatchClick(target) || target.isNull())
        return;
    const QString href = target.getAttribute(QStringLiteral("href")).trimmed();
    if (href.isEmpty())
        return;
    const QUrl url = document.baseURL().resolved(QUrl(href));
    if (url.scheme().compare("javascript", Qt::CaseInsensitive) == 0)
        return; // no script ever runs
    FormSubmission request;
    request.url = url;
    request.method = "GET";
    // The target frame name only reaches BeforeNavigate2 handlers; the page still loads in this
    // control.
    request.targetFrameName = target.getAttribute(QStringLiteral("target"));
    startNavigation(request, -1);
}

} // namespace platform::browser
