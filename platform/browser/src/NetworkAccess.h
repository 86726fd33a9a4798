#pragma once

#include <QByteArray>
#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::browser {

// The one network stack of the browser components and the download control, on the
// user-interface thread: shared cookies, a disk cache, the desktop's proxy settings,
// redirects and compressed transfers.
QNetworkAccessManager& networkAccess();

// A request as a browser sends it.
QNetworkRequest browserRequest(const QUrl& url);

// The charset parameter of a reply's Content-Type ("" when none).
QByteArray replyCharset(const QNetworkReply& reply);

} // namespace platform::browser
