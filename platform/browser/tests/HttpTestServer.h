#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 that plays the web sites a test needs. Each
// connection carries one request and is closed after the answer.
class HttpTestServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray path() const { return target.split('?').front(); }
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool silent = false; // never answer: a server that hangs
        // Faulty servers:
        bool reset = false;  // drop the connection with a reset instead of answering
        qint64 length = -1;  // the Content-Length declared, when it is not the body's
        bool unsized = false; // no Content-Length: the body ends as the connection closes
        bool hold = false;   // keep the connection open after the body
        QByteArray endless;  // after the body send this again and again, no length given
        int trickleMs = 0;   // with endless: one piece every trickleMs, else at full speed
    };
    using Handler = std::function<Response(const Request&)>;

    HttpTestServer();

    QUrl url(const QString& pathAndQuery) const;
    void route(const QByteArray& path, Handler handler) {
        routes_.insert(path, std::move(handler));
    }
    void page(const QByteArray& path, const QByteArray& html);
    const QList<Request>& requests() const { return requests_; }
    qint64 bytesSent() const { return bytesSent_; }
    int openConnections() const { return open_; }
    int hits(const QByteArray& path) const;

private:
    void onConnection();
    void serve(class QTcpSocket* socket, const Request& request);

    QTcpServer server_;
    QHash<QByteArray, Handler> routes_;
    QList<Request> requests_;
    qint64 bytesSent_ = 0;
    int open_ = 0;
};
