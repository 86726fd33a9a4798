/*
 * Runs one reply under three bounds and reports how it ended. The silence timer restarts on every
 * sign of life (progress, headers, readable data), and the deadline timer runs once from
 * construction. readyRead and finished drain the body into body_. finish() sets done_, stops both
 * timers and emits ended(). stop() first discards the body and aborts the reply, and cancel() does
 * the same without emitting. Each path checks done_, so signals or timers that come after the
 * first ending do nothing.
 */
#include "TransferGuard.h"

#include <QNetworkReply>

namespace platform::browser {

QString TransferLimitText(qint64 bytes) {
    constexpr qint64 kilo = 1024;
    // Whole megabytes are tried first: 16777216 gives "16 MB", 4096 gives "4 KB" and 1000 gives
    // "1000 bytes". Zero and negative values always fall through to bytes.
    if (bytes > 0 && bytes % (kilo * kilo) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (kilo * kilo));
    if (bytes > 0 && bytes % kilo == 0)
        return QStringLiteral("%1 KB").arg(bytes / kilo);
    return QStringLiteral("%1 bytes").arg(bytes);
}

TransferGuard::TransferGuard(QNetworkReply* reply, int silenceMs, int deadlineMs,
                             qint64 maxBytes, QObject* parent)
    : QObject(parent), reply_(reply), maxBytes_(maxBytes) {
    silence_.setSingleShot(true);
    // A zero or negative interval is raised to 1 ms, so such a bound ends the transfer almost at
    // once rather than turning it off.
    silence_.setInterval(std::max(1, silenceMs));
    deadline_.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the deadline is a promise to the user.
    deadline_.setTimerType(Qt::PreciseTimer);
    connect(&silence_, &QTimer::timeout, this, [this] { stop(Ending::Silent); });
    connect(&deadline_, &QTimer::timeout, this, [this] { stop(Ending::Overdue); });
    const auto heard = [this] {
        if (!done_)
            silence_.start();
    };
    connect(reply, &QNetworkReply::uploadProgress, this, heard);
    connect(reply, &QNetworkReply::downloadProgress, this, heard);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, heard] {
        heard();
        // A declared length past the bound is refused before any of it is read.
        bool known = false;
        const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > maxBytes_)
            stop(Ending::TooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, heard] {
        heard();
        take();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        take();
        if (!done_)
            finish(Ending::Finished);
    });
    silence_.start();
    deadline_.start(std::max(1, deadlineMs));
}

void TransferGuard::take() {
    if (done_ || !reply_)
        return;
    // Drained as it arrives, so the network layer holds no copy of its own.
    body_ += reply_->readAll();
    // Checked after appending, so body_ can briefly hold up to one read's worth past maxBytes_
    // before stop() clears it.
    if (body_.size() > maxBytes_)
        stop(Ending::TooLarge);
}

void TransferGuard::finish(Ending ending) {
    done_ = true;
    ending_ = ending;
    silence_.stop();
    deadline_.stop();
    // Disconnected before emitting, so a handler that aborts or deletes the reply cannot feed its
    // signals back into this guard.
    if (reply_)
        reply_->disconnect(this);
    emit ended(ending);
}

void TransferGuard::stop(Ending ending) {
    if (done_)
        return;
    body_.clear();
    // squeeze() also hands back the buffer's memory, not just its contents.
    body_.squeeze();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    finish(ending);
}

void TransferGuard::cancel() {
    if (done_)
        return;
    done_ = true;
    silence_.stop();
    deadline_.stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

} // namespace platform::browser
