#include "NavigationJob.h"

#include "NetworkAccess.h"
#include "TransferGuard.h"
#include "platform/browser/WebBrowser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadPool>
#include <cstring>

namespace platform::browser {

namespace {

// Status codes a navigation error carries when no HTTP status exists, as browsers report
// them (unsigned 32-bit values).
constexpr int kErrorNotFound = static_cast<int>(0x800C0005u);
constexpr int kErrorOffline = static_cast<int>(0x800C0014u);
constexpr int kErrorTimeout = static_cast<int>(0x800C000Bu);
constexpr int kErrorUnknownScheme = static_cast<int>(0x800C000Du);
constexpr int kErrorNoContent = static_cast<int>(0x800C0003u);
constexpr int kErrorDownloadFailure = static_cast<int>(0x800C0008u);

// Pages from this size on are parsed away from the window's thread.
constexpr qsizetype kParseAsideBytes = 512 * 1024;

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

QByteArray errorPage(const QUrl& url, const QString& reason) {
    return "<html><head><meta charset=\"utf-8\"><title>Cannot display the page</title></head>"
           "<body><h2>This page cannot be displayed</h2><p>" +
           escaped(url.toString()) + "</p><p>" + escaped(reason) + "</p></body></html>";
}

QByteArray plainTextPage(const QByteArray& bytes) {
    return "<html><head><meta charset=\"utf-8\"></head><body><pre>" +
           escaped(QString::fromUtf8(bytes)) + "</pre></body></html>";
}

QByteArray imagePage(const QUrl& url) {
    return "<html><head><meta charset=\"utf-8\"></head><body><img src=\"" +
           escaped(url.toString()) + "\"></body></html>";
}

QString tooLargeReason(qint64 limit) {
    return QStringLiteral("The page is larger than %1.").arg(TransferLimitText(limit));
}

// The body of a form submission, readable once. Should the connection drop after the
// request went out, the network layer cannot rewind it to send the form a second time on
// its own: the load fails instead, and the user decides whether to send it again.
class OneShotBody : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override {
        return bytes_.size() - position_ + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, bytes_.size() - position_);
        if (n <= 0)
            return -1;
        std::memcpy(data, bytes_.constData() + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 position_ = 0;
};

} // namespace

NavigationJob::NavigationJob(WebBrowser& browser, FormSubmission request, int historyTarget)
    : browser_(browser), request_(std::move(request)), historyTarget_(historyTarget) {}

NavigationJob::~NavigationJob() {
    abort();
}

void NavigationJob::start(int timeoutMs, int deadlineMs, qint64 limit) {
    timeoutMs_ = timeoutMs;
    deadlineMs_ = deadlineMs;
    limit_ = limit;
    QMetaObject::invokeMethod(this, &NavigationJob::begin, Qt::QueuedConnection);
}

void NavigationJob::abort() {
    aborted_ = true;
    if (guard_)
        guard_->cancel();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
}

void NavigationJob::begin() {
    if (aborted_)
        return;
    emit browser_.DownloadBegin();
    if (aborted_)
        return;
    emit browser_.ProgressChange(0, 100);
    if (aborted_)
        return;
    const QString scheme = request_.url.scheme().toLower();
    if (scheme == "http" || scheme == "https") {
        // Read now: the handlers of the events above may just have changed it.
        if (browser_.Offline())
            fail(kErrorOffline, QStringLiteral("The page is not available while working "
                                               "offline."));
        else
            loadNetwork();
    } else {
        // Local content needs no round through the network stack; it still completes from
        // the event loop, after the caller got control back.
        QMetaObject::invokeMethod(this, &NavigationJob::loadLocal, Qt::QueuedConnection);
    }
}

void NavigationJob::loadLocal() {
    if (aborted_)
        return;
    const QUrl& url = request_.url;
    if (url.scheme().compare("about", Qt::CaseInsensitive) == 0) {
        deliver(QByteArray(), "text/html", "utf-8", url);
        return;
    }
    if (!url.isLocalFile()) {
        fail(kErrorUnknownScheme, QStringLiteral("The address cannot be opened here."));
        return;
    }
    QFile file(url.toLocalFile());
    // Only a regular file: a device or a pipe may never end.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        fail(kErrorNotFound, QStringLiteral("The file cannot be found or read."));
        return;
    }
    const QByteArray bytes = file.read(limit_ + 1);
    if (bytes.size() > limit_) {
        fail(kErrorDownloadFailure, tooLargeReason(limit_));
        return;
    }
    const QString mime = QMimeDatabase().mimeTypeForFile(QFileInfo(file)).name();
    deliver(bytes, mime.toUtf8(), QByteArray(), url);
}

void NavigationJob::loadNetwork() {
    QNetworkRequest request = browserRequest(request_.url);
    if (request_.method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, request_.contentType);
        request.setHeader(QNetworkRequest::ContentLengthHeader, request_.body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* body = new OneShotBody(request_.body, nullptr);
        reply_ = networkAccess().post(request, body);
        body->setParent(reply_);
    } else {
        reply_ = networkAccess().get(request);
    }
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64 total) {
        if (aborted_)
            return;
        const auto clamp = [](qint64 v) { return static_cast<int>(std::min<qint64>(v, INT_MAX)); };
        emit browser_.ProgressChange(clamp(got), total > 0 ? clamp(total) : 0);
    });
    guard_ = new TransferGuard(reply_, timeoutMs_, deadlineMs_, limit_, this);
    connect(guard_, &TransferGuard::ended, this, &NavigationJob::onTransferEnded);
}

void NavigationJob::onTransferEnded() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply || aborted_)
        return;
    reply->disconnect(this);
    reply->deleteLater();
    switch (guard_->ending()) {
    case TransferGuard::Ending::Silent:
        fail(kErrorTimeout, QStringLiteral("The server did not answer in time."));
        return;
    case TransferGuard::Ending::Overdue:
        fail(kErrorTimeout, QStringLiteral("The page did not arrive within %1 seconds.")
                                .arg(std::max(1, deadlineMs_ / 1000)));
        return;
    case TransferGuard::Ending::TooLarge:
        fail(kErrorDownloadFailure, tooLargeReason(limit_));
        return;
    case TransferGuard::Ending::Finished:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        // The server's own error page is shown, as browsers do, after the error event.
        bool cancel = false;
        emit browser_.NavigateError(browser_.Object(), reply->url().toString(), status, &cancel);
        if (aborted_ || cancel)
            return;
    } else if (reply->error() != QNetworkReply::NoError) {
        // No answer, or an answer cut short (the connection closed or reset before the
        // promised length or the last chunk): what arrived is not the page.
        fail(kErrorNotFound, reply->errorString());
        return;
    }
    if (status == 204) {
        fail(kErrorNoContent, QStringLiteral("The server sent no page."));
        return;
    }
    deliver(guard_->takeBody(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
            replyCharset(*reply), reply->url());
}

void NavigationJob::fail(int statusCode, const QString& reason) {
    if (aborted_)
        return;
    bool cancel = false;
    emit browser_.NavigateError(browser_.Object(), request_.url.toString(), statusCode, &cancel);
    if (aborted_ || cancel)
        return;
    deliver(errorPage(request_.url, reason), "text/html", "utf-8", request_.url);
}

void NavigationJob::deliver(const QByteArray& bytes, const QByteArray& contentType,
                            const QByteArray& charset, const QUrl& finalUrl) {
    const QByteArray type = contentType.split(';').front().trimmed().toLower();
    QByteArray markup = bytes;
    QByteArray markupCharset = charset;
    if (type == "text/plain" || type.startsWith("image/")) {
        markup = type == "text/plain" ? plainTextPage(bytes) : imagePage(finalUrl);
        markupCharset = "utf-8";
    }
    if (markup.size() < kParseAsideBytes) {
        browser_.finishNavigation(HtmlDocument::parse(markup, finalUrl, markupCharset), *this);
        return;
    }
    // A big page is parsed on a worker thread (the document model needs no GUI), so the
    // window goes on handling input meanwhile. The result comes back through the event
    // loop, where a load stopped in the meantime drops it.
    const QPointer<NavigationJob> self(this);
    QThreadPool::globalInstance()->start([self, markup, finalUrl, markupCharset] {
        const HtmlDocument document = HtmlDocument::parse(markup, finalUrl, markupCharset);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [self, document] {
                    if (self && !self->aborted_)
                        self->browser_.finishNavigation(document, *self);
                },
                Qt::QueuedConnection);
    });
}

} // namespace platform::browser
