/*
 * Serves each connection by buffering its bytes until the header block and the declared body have
 * arrived. It then records the request and answers it with the handler registered for the exact
 * path, or with a 404 page. The Answer flags can leave a request unanswered, reset the connection,
 * declare a different length or keep the socket open.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <sys/socket.h>

QString LocalHttpServer::Request::queryValue(const QByteArray& key) const {
    // Returns empty when the target has no query or no pair starts with the key and '='. For
    // "/s?q=a%20b&n=1", queryValue("q") gives "a b".
    const qsizetype mark = target.indexOf('?');
    if (mark < 0)
        return {};
    for (const QByteArray& pair : target.mid(mark + 1).split('&')) {
        if (pair.startsWith(key + '='))
            return QUrl::fromPercentEncoding(pair.mid(key.size() + 1));
    }
    return {};
}

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system choose a free port, which hostAndPort and url read back from the
    // listening server.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

QString LocalHttpServer::hostAndPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

QString LocalHttpServer::url(const QString& pathAndQuery) const {
    return QStringLiteral("http://") + hostAndPort() + pathAndQuery;
}

void LocalHttpServer::page(const QByteArray& path, const QByteArray& body) {
    on(path, [body](const Request&) { return Answer{200, body}; });
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    // The buffer is shared by the lambda's copies, so bytes arriving over several readyRead
    // signals add up to one request.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer->left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // The head is lowercased, so "Content-Length: 12" is found as "content-length:". The 15 is
        // that marker's length, and the digits up to the next CR give 12; with no header the body
        // length is 0.
        const int length = at < 0 ? 0 : head.mid(at + 15).split('\r').front().trimmed().toInt();
        if (buffer->size() < end + 4 + length)
            return;
        const QList<QByteArray> first = buffer->left(buffer->indexOf('\r')).split(' ');
        Request request{first.value(0), first.value(1), buffer->mid(end + 4, length)};
        buffer->clear();
        requests.append(request);
        const auto handler = handlers_.constFind(request.path());
        const Answer answer = handler == handlers_.constEnd()
                                  ? Answer{404, "<html><body>Not found</body></html>"}
                                  : (*handler)(request);
        if (answer.silent)
            return;
        if (answer.reset) {
            // SO_LINGER on with a zero timeout makes the close send a reset instead of the orderly
            // close.
            const linger abortive{1, 0};
            setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER,
                       &abortive, sizeof abortive);
            socket->abort();
            return;
        }
        const qint64 declared = answer.length >= 0 ? answer.length : answer.body.size();
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: " +
                      answer.type + "\r\nCache-Control: " + answer.cacheControl +
                      "\r\nContent-Length: " + QByteArray::number(declared) +
                      "\r\nConnection: close\r\n\r\n" + answer.body);
        if (!answer.hold)
            socket->disconnectFromHost();
    });
}
