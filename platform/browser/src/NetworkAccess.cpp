/*
 * Builds the one shared network manager on first use, and the requests and header parsing that the
 * browser's loads use. networkAccess() creates the manager lazily, parented to the application
 * object, with a cookie jar, a redirect policy and, where a cache directory exists, a disk cache.
 * It is held by a QPointer, so it is built again if that object has been destroyed.
 * browserRequest() gives every request the same identity headers and cache preference.
 * replyCharset() pulls the charset out of a reply's Content-Type.
 */
#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>

namespace platform::browser {

QNetworkAccessManager& networkAccess() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        // Set before the manager is created, so its first request already goes through the
        // desktop's proxy configuration.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setCookieJar(new QNetworkCookieJar(manager));
        // Redirects are followed, except one that goes from HTTPS down to plain HTTP.
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        const QString cacheRoot = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // Without a writable cache location, the manager runs with no disk cache at all.
        if (!cacheRoot.isEmpty()) {
            auto* cache = new QNetworkDiskCache(manager);
            cache->setCacheDirectory(QDir(cacheRoot).filePath(QStringLiteral("browser")));
            cache->setMaximumCacheSize(50 * 1024 * 1024);
            manager->setCache(cache);
        }
    }
    return *manager;
}

QNetworkRequest browserRequest(const QUrl& url) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Parlavox/%1")
                          .arg(QCoreApplication::applicationVersion().isEmpty()
                                   ? QStringLiteral("1.9")
                                   : QCoreApplication::applicationVersion()));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,*/*;q=0.8");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferNetwork);
    return request;
}

QByteArray replyCharset(const QNetworkReply& reply) {
    const QByteArray type = reply.header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // For example, 'text/html; charset="UTF-8"' splits into two parts. The parameter name is
    // matched in any case, and the quotes are stripped, so UTF-8 is returned as written.
    for (QByteArray part : type.split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("charset=")) {
            QByteArray value = part.mid(8).trimmed();
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    // No charset parameter, or no Content-Type at all, yields an empty array.
    return {};
}

} // namespace platform::browser
