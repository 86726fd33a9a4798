#pragma once

#include "platform/browser/TransferLimit.h"

#include <QObject>
#include <QString>
#include <memory>

class QEventLoop;
class QNetworkReply;

namespace platform::browser {

// The download control: fetches one address as text. OpenURL blocks its caller while the
// window goes on handling events (a nested event loop), so Cancel can be pressed.
// Failures are NumberedErrors with the numbers below.
class InetControl : public QObject {
    Q_OBJECT

public:
    static constexpr long ErrorRetrieval = 35758;      // no answer, refused, HTTP error
    static constexpr long ErrorTimeout = 35761;        // silent too long, or past the deadline
    static constexpr long ErrorStillExecuting = 35764; // a transfer already runs
    static constexpr long ErrorCancelled = 35765;      // Cancel ended the transfer

    explicit InetControl(QObject* parent = nullptr);
    ~InetControl() override;

    // The whole response body, decoded by its declared charset (else UTF-8). A body over
    // the transfer limit is refused with ErrorRetrieval.
    QString OpenURL(const QString& url);
    // Ends a running OpenURL, which then raises ErrorCancelled. Harmless when idle.
    void Cancel();
    bool StillExecuting() const { return loop_ != nullptr; }

    int RequestTimeout() const { return timeoutSeconds_; }
    void setRequestTimeout(int seconds) { timeoutSeconds_ = seconds; }
    // How long one transfer may take in all, however steadily it trickles (120 s).
    int TransferDeadline() const { return deadlineSeconds_; }
    void setTransferDeadline(int seconds) { deadlineSeconds_ = seconds; }
    // The largest body taken in (DefaultTransferLimit, 16 MB).
    qint64 TransferLimit() const { return limit_; }
    void setTransferLimit(qint64 bytes) { limit_ = bytes; }

private:
    QEventLoop* loop_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    bool cancelled_ = false;
    int timeoutSeconds_ = 60;
    int deadlineSeconds_ = 120;
    qint64 limit_ = DefaultTransferLimit;
};

} // namespace platform::browser
