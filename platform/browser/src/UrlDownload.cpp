/*
 * Downloads a URL into a file synchronously. It runs a local event loop until the TransferGuard
 * reports an ending, then maps the outcome to download error codes for timeouts, oversized bodies,
 * network and HTTP errors, and write failures; 0 means success. RemoveFromCache drops one URL from
 * the shared disk cache, and returns false when there is no cache or no entry.
 */
#include "platform/browser/UrlDownload.h"

#include "NetworkAccess.h"
#include "TransferGuard.h"

#include <QAbstractNetworkCache>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <memory>

namespace platform::browser {

long DownloadToFile(const QString& url, const QString& filePath, int timeoutSeconds,
                    int deadlineSeconds, qint64 limit) {
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    // A relative or unparsable address fails before any request goes out.
    if (!address.isValid() || address.isRelative())
        return DownloadErrorNotFound;
    QNetworkReply* reply = networkAccess().get(browserRequest(address));
    QEventLoop loop;
    TransferGuard guard(reply, std::max(1, timeoutSeconds) * 1000,
                        std::max(1, deadlineSeconds) * 1000, limit);
    QObject::connect(&guard, &TransferGuard::ended, &loop, &QEventLoop::quit);
    // The loop is nested: other events, user input included, are still handled while the download
    // runs.
    loop.exec();

    const std::unique_ptr<QNetworkReply> owned(reply);
    // After an ending, done_ is already set, so this does nothing; it stops the guard only when
    // the loop quit for another reason.
    guard.cancel();
    switch (guard.ending()) {
    case TransferGuard::Ending::Silent:
    case TransferGuard::Ending::Overdue:
        return DownloadErrorTimeout;
    case TransferGuard::Ending::TooLarge:
        // An oversized body is reported with the same code as a missing page.
        return DownloadErrorNotFound;
    case TransferGuard::Ending::Finished:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP error status counts as a failure even when the transfer itself completed.
    if (reply->error() != QNetworkReply::NoError || status >= 400)
        return DownloadErrorNotFound;
    // Written aside and moved into place, so a failed write leaves no partial file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(guard.takeBody()) < 0 || !file.commit())
        return DownloadErrorGeneric;
    return 0;
}

bool RemoveFromCache(const QString& url) {
    QAbstractNetworkCache* cache = networkAccess().cache();
    return cache && cache->remove(QUrl(url.trimmed(), QUrl::TolerantMode));
}

} // namespace platform::browser
