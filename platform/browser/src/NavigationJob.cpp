#include "NavigationJob.h"

#include "NetworkAccess.h"
#include "platform/browser/WebBrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace platform::browser {

namespace {

// Status codes a navigation error carries when no HTTP status exists, as browsers report
// them (unsigned 32-bit values).
constexpr int kErrorNotFound = static_cast<int>(0x800C0005u);
constexpr int kErrorOffline = static_cast<int>(0x800C0014u);
constexpr int kErrorTimeout = static_cast<int>(0x800C000Bu);
constexpr int kErrorUnknownScheme = static_cast<int>(0x800C000Du);
constexpr int kErrorNoContent = static_cast<int>(0x800C0003u);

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

} // namespace

NavigationJob::NavigationJob(WebBrowser& browser, FormSubmission request, int historyTarget)
    : browser_(browser), request_(std::move(request)), historyTarget_(historyTarget) {
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] {
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
            reply_->deleteLater();
        }
        fail(kErrorTimeout, QStringLiteral("The server did not answer in time."));
    });
}

NavigationJob::~NavigationJob() {
    abort();
}

void NavigationJob::start(int timeoutMs) {
    timeoutMs_ = timeoutMs;
    QMetaObject::invokeMethod(this, &NavigationJob::begin, Qt::QueuedConnection);
}

void NavigationJob::abort() {
    aborted_ = true;
    silence_.stop();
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
            loadNetwork(timeoutMs_);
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
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) {
        fail(kErrorNotFound, QStringLiteral("The file cannot be found or read."));
        return;
    }
    const QByteArray bytes = file.readAll();
    const QString mime = QMimeDatabase().mimeTypeForFile(QFileInfo(file)).name();
    deliver(bytes, mime.toUtf8(), QByteArray(), url);
}

void NavigationJob::loadNetwork(int timeoutMs) {
    QNetworkRequest request = browserRequest(request_.url);
    if (request_.method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, request_.contentType);
        reply_ = networkAccess().post(request, request_.body);
    } else {
        reply_ = networkAccess().get(request);
    }
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64 total) {
        silence_.start();
        if (aborted_)
            return;
        const auto clamp = [](qint64 v) { return static_cast<int>(std::min<qint64>(v, INT_MAX)); };
        emit browser_.ProgressChange(clamp(got), total > 0 ? clamp(total) : 0);
    });
    connect(reply_, &QNetworkReply::uploadProgress, this, [this] { silence_.start(); });
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { silence_.start(); });
    connect(reply_, &QNetworkReply::finished, this, &NavigationJob::onReplyFinished);
    silence_.start(timeoutMs);
}

void NavigationJob::onReplyFinished() {
    silence_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply || aborted_)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        fail(kErrorNotFound, reply->errorString());
        return;
    }
    if (status >= 400) {
        // The server's own error page is shown, as browsers do, after the error event.
        bool cancel = false;
        emit browser_.NavigateError(browser_.Object(), reply->url().toString(), status, &cancel);
        if (aborted_ || cancel)
            return;
    }
    if (status == 204) {
        fail(kErrorNoContent, QStringLiteral("The server sent no page."));
        return;
    }
    deliver(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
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
    HtmlDocument document;
    if (type == "text/plain")
        document = HtmlDocument::parse(plainTextPage(bytes), finalUrl, "utf-8");
    else if (type.startsWith("image/"))
        document = HtmlDocument::parse(imagePage(finalUrl), finalUrl, "utf-8");
    else
        document = HtmlDocument::parse(bytes, finalUrl, charset);
    browser_.finishNavigation(document, *this);
}

} // namespace platform::browser
