#include "platform/browser/InetControl.h"

#include "NetworkAccess.h"
#include "platform/NumberedError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace platform::browser {

namespace {

QString decodeBody(const QByteArray& body, const QByteArray& charset) {
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    return utf8.hasError() ? QString::fromLatin1(body) : text;
}

} // namespace

InetControl::InetControl(QObject* parent) : QObject(parent) {}

InetControl::~InetControl() {
    Cancel();
}

QString InetControl::OpenURL(const QString& url) {
    if (loop_)
        throw NumberedError(ErrorStillExecuting, "Still executing last request", "Inet1");
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (scheme != "http" && scheme != "https")
        throw NumberedError(ErrorRetrieval, "Unable to open the address", "Inet1");

    QNetworkRequest request = browserRequest(address);
    QNetworkReply* reply = networkAccess().get(request);
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool timedOut = false;
    const int timeoutMs = std::max(1, timeoutSeconds_) * 1000;
    connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    connect(reply, &QNetworkReply::downloadProgress, &silence, [&] { silence.start(timeoutMs); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start(timeoutMs);

    loop_ = &loop;
    reply_ = reply;
    cancelled_ = false;
    // The window goes on handling input while the caller waits here.
    loop.exec();
    loop_ = nullptr;
    reply_ = nullptr;

    // The nested loop has ended, so the reply is no longer inside one of its own signals
    // and can go now; a deferred delete would wait for an event loop that may never run.
    const std::unique_ptr<QNetworkReply> owned(reply);
    if (!reply->isFinished()) {
        reply->disconnect();
        reply->abort();
    }
    if (cancelled_)
        throw NumberedError(ErrorCancelled, "The transfer was cancelled", "Inet1");
    if (timedOut)
        throw NumberedError(ErrorTimeout, "Request timed out", "Inet1");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400)
        throw NumberedError(ErrorRetrieval,
                            "Error retrieving the data: " + reply->errorString().toStdString(),
                            "Inet1");
    return decodeBody(reply->readAll(), replyCharset(*reply));
}

void InetControl::Cancel() {
    if (!loop_)
        return;
    cancelled_ = true;
    loop_->quit();
}

} // namespace platform::browser
