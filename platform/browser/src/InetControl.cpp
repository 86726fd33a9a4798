/*
 * Fetches an http or https address synchronously. OpenURL starts a GET and runs a nested event
 * loop until a TransferGuard reports the end, then decodes the body to text. loop_, reply_ and
 * cancelled_ tie the running request to Cancel, which can be called by code that runs while the
 * loop spins; the destructor cancels as well. Errors, timeouts, the size limit and cancellation
 * all surface as thrown NumberedErrors.
 */
#include "platform/browser/InetControl.h"

#include "NetworkAccess.h"
#include "TransferGuard.h"
#include "platform/NumberedError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <memory>
#include <string>

namespace platform::browser {

namespace {

// Uses the reply's charset when the decoder knows it. Otherwise it tries UTF-8 and falls back to
// Latin-1 when the bytes are not valid UTF-8.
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
    // A second call while one is running throws instead of starting a nested request.
    if (loop_)
        throw NumberedError(ErrorStillExecuting, "Still executing last request", "Inet1");
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (scheme != "http" && scheme != "https")
        throw NumberedError(ErrorRetrieval, "Unable to open the address", "Inet1");

    QNetworkRequest request = browserRequest(address);
    QNetworkReply* reply = networkAccess().get(request);
    QEventLoop loop;
    // Values below one second are raised to one second, so a zero or negative setting still ends
    // the wait.
    TransferGuard guard(reply, std::max(1, timeoutSeconds_) * 1000,
                        std::max(1, deadlineSeconds_) * 1000, limit_);
    connect(&guard, &TransferGuard::ended, &loop, &QEventLoop::quit);

    loop_ = &loop;
    reply_ = reply;
    // Cleared before the loop starts, so a Cancel made before this request does not count against
    // it.
    cancelled_ = false;
    // The window goes on handling input while the caller waits here.
    loop.exec();
    loop_ = nullptr;
    reply_ = nullptr;

    // The nested loop has ended, so the reply is no longer inside one of its own signals
    // and can go now; a deferred delete would wait for an event loop that may never run.
    const std::unique_ptr<QNetworkReply> owned(reply);
    guard.cancel();
    // Checked before the guard's ending, because Cancel quits the loop without the guard having
    // ended.
    if (cancelled_)
        throw NumberedError(ErrorCancelled, "The transfer was cancelled", "Inet1");
    switch (guard.ending()) {
    case TransferGuard::Ending::Silent:
    case TransferGuard::Ending::Overdue:
        throw NumberedError(ErrorTimeout, "Request timed out", "Inet1");
    case TransferGuard::Ending::TooLarge:
        throw NumberedError(ErrorRetrieval,
                            "Error retrieving the data: the answer is larger than " +
                                TransferLimitText(limit_).toStdString(),
                            "Inet1");
    case TransferGuard::Ending::Finished:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP status of 400 or more is an error even when the network layer reports none.
    if (reply->error() != QNetworkReply::NoError || status >= 400)
        throw NumberedError(ErrorRetrieval,
                            "Error retrieving the data: " + reply->errorString().toStdString(),
                            "Inet1");
    return decodeBody(guard.takeBody(), replyCharset(*reply));
}

void InetControl::Cancel() {
    // Returns at once when no request is running, so the destructor can call it unconditionally.
    if (!loop_)
        return;
    cancelled_ = true;
    loop_->quit();
}

} // namespace platform::browser
