#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>

// An online service played on 127.0.0.1 for one test: one request per connection,
// answered by the handler registered for its path (404 otherwise), every request recorded
// with its target as sent.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QByteArray body;
        QByteArray path() const { return target.split('?').front(); }
        // The query's value for key, percent-decoded as UTF-8 ("+" stays "+").
        QString queryValue(const QByteArray& key) const;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray type = "text/html; charset=utf-8";
        bool silent = false; // never answers: a server that hangs
        bool reset = false;  // drops the connection with a reset instead of answering
        qint64 length = -1;  // the Content-Length declared, when it is not the body's
        bool hold = false;   // keeps the connection open after the body
        QByteArray cacheControl = "no-store";
    };
    using Handler = std::function<Answer(const Request&)>;

    LocalHttpServer();

    // "127.0.0.1:port", as a service-address file names a host.
    QString hostAndPort() const;
    QString url(const QString& pathAndQuery) const;
    void on(const QByteArray& path, Handler handler) { handlers_[path] = std::move(handler); }
    void page(const QByteArray& path, const QByteArray& body);

    QList<Request> requests;

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    QHash<QByteArray, Handler> handlers_;
};
