#include "platform/browser/UrlDownload.h"

#include "NetworkAccess.h"

#include <QAbstractNetworkCache>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace platform::browser {

long DownloadToFile(const QString& url, const QString& filePath, int timeoutSeconds) {
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    if (!address.isValid() || address.isRelative())
        return DownloadErrorNotFound;
    QNetworkReply* reply = networkAccess().get(browserRequest(address));
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool timedOut = false;
    const int timeoutMs = std::max(1, timeoutSeconds) * 1000;
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &silence,
                     [&] { silence.start(timeoutMs); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start(timeoutMs);
    loop.exec();

    if (!reply->isFinished()) {
        reply->disconnect();
        reply->abort();
    }
    reply->deleteLater();
    if (timedOut)
        return DownloadErrorTimeout;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400)
        return DownloadErrorNotFound;
    // Written aside and moved into place, so a failed write leaves no partial file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0 || !file.commit())
        return DownloadErrorGeneric;
    return 0;
}

bool RemoveFromCache(const QString& url) {
    QAbstractNetworkCache* cache = networkAccess().cache();
    return cache && cache->remove(QUrl(url.trimmed(), QUrl::TolerantMode));
}

} // namespace platform::browser
