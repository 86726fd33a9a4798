#pragma once

#include "platform/browser/TransferLimit.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <utility>

class QNetworkReply;

namespace platform::browser {

// A bound as the error messages name it: "16 MB", "4 KB" or "1000 bytes".
QString TransferLimitText(qint64 bytes);
// How long one transfer may take in all, however steadily its bytes trickle in.
constexpr int kTransferDeadlineMs = 120 * 1000;

// Watches one network reply: collects its body as it arrives, and ends the transfer when
// the server stays silent too long, when the whole transfer runs past its deadline, or
// when the body outgrows its bound. Either way ended() is emitted exactly once. The reply
// stays the caller's to delete.
class TransferGuard : public QObject {
    Q_OBJECT

public:
    enum class Ending { Finished, Silent, Overdue, TooLarge };

    TransferGuard(QNetworkReply* reply, int silenceMs, int deadlineMs, qint64 maxBytes,
                  QObject* parent = nullptr);

    // Stops watching and aborts the reply if it still runs; no ended() follows.
    void cancel();
    bool isDone() const { return done_; }
    Ending ending() const { return ending_; }
    // The body received so far (all of it once the reply finished).
    QByteArray takeBody() { return std::exchange(body_, QByteArray()); }

signals:
    void ended(platform::browser::TransferGuard::Ending ending);

private:
    void take();
    void finish(Ending ending);
    void stop(Ending ending);

    QPointer<QNetworkReply> reply_;
    qint64 maxBytes_;
    QByteArray body_;
    QTimer silence_;
    QTimer deadline_;
    bool done_ = false;
    Ending ending_ = Ending::Finished;
};

} // namespace platform::browser
