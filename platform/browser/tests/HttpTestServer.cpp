/*
 * Runs the local HTTP server behind the browser tests. The constructor listens on a free loopback
 * port. onConnection gives each socket its own buffer and parses one request once its headers and
 * any declared body have arrived. serve() records the request, looks up the handler by path, and
 * writes the answer as the Response flags direct: silent, reset, fixed or missing length, held
 * open, or an endless stream. Routes are read when each request arrives, so they must be
 * registered before the client asks. requests_, bytesSent_ and open_ let tests check what the
 * client did.
 */
#include "HttpTestServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

HttpTestServer::HttpTestServer() {
    // Port 0 lets the system pick a free port, which url() reads back through serverPort().
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
}

// pathAndQuery is appended as given, so it needs a leading '/'.
QUrl HttpTestServer::url(const QString& pathAndQuery) const {
    return QUrl(
        QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(pathAndQuery));
}

void HttpTestServer::page(const QByteArray& path, const QByteArray& html) {
    // html is captured by value, so the handler keeps its own copy after page() returns.
    route(path, [html](const Request&) {
        Response r;
        r.body = html;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return r;
    });
}

// Compares only the part before '?', so "/v.txt?a=1" counts as a hit on "/v.txt".
int HttpTestServer::hits(const QByteArray& path) const {
    int count = 0;
    for (const Request& r : requests_)
        count += r.path() == path ? 1 : 0;
    return count;
}

void HttpTestServer::onConnection() {
    // Loops because one newConnection signal can stand for several waiting sockets.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The buffer is owned by the readyRead lambda, so each socket accumulates its own bytes
        // across reads.
        auto buffer = std::make_shared<QByteArray>();
        ++open_;
        connect(socket, &QTcpSocket::disconnected, this, [this] { --open_; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Until the blank line that ends the headers arrives, each partial read only appends
            // and waits.
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.front().trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            // Lines without a colon, or with one at position 0, are skipped. A repeated header
            // keeps the last value.
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A request without Content-Length has an empty body. For example, if the headers end
            // at 100 and the length is 5, 109 bytes are needed before serving.
            const int length = request.headers.value("content-length", "0").toInt();
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            // Any bytes read past the declared body are discarded with the buffer.
            buffer->clear();
            serve(socket, request);
        });
    }
}

void HttpTestServer::serve(QTcpSocket* socket, const Request& request) {
    // Every request is recorded, including unrouted and silent ones, so hits() counts them all.
    requests_.append(request);
    const auto handler = routes_.constFind(request.path());
    Response response;
    if (handler == routes_.constEnd()) {
        response.status = 404;
        response.body = "<html><body>Not found</body></html>";
    } else {
        response = (*handler)(request);
    }
    // A silent response writes nothing and leaves the socket open, so the client sees a hanging
    // server.
    if (response.silent)
        return;
    if (response.reset) {
        // A zero linger time makes closing send a reset rather than an orderly end.
        const linger abortive{1, 0};
        setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                   sizeof abortive);
        socket->abort();
        return;
    }
    // The reason phrase is always "Status", whatever the code.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // Content-Length is left out for endless and unsized answers. length overrides the real size,
    // so an empty body can announce 16 MB + 1.
    if (response.endless.isEmpty() && !response.unsized)
        out += "Content-Length: " +
               QByteArray::number(response.length >= 0 ? response.length : response.body.size()) +
               "\r\n";
    out += "Connection: close\r\n\r\n" + response.body;
    // Counts every byte written to this socket, endless pieces included, so tests can bound how
    // much the client let through.
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { bytesSent_ += n; });
    socket->write(out);
    if (!response.endless.isEmpty()) {
        const QByteArray piece = response.endless;
        // Adds a piece only while the socket is connected and fewer than four pieces are queued.
        // With a 64 KiB piece, the backlog stays under 256 KiB.
        const auto more = [socket, piece] {
            if (socket->state() == QAbstractSocket::ConnectedState &&
                socket->bytesToWrite() < 4 * piece.size())
                socket->write(piece);
        };
        if (response.trickleMs > 0) {
            // The timer is parented to the socket, so it is deleted with the socket after it
            // disconnects.
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, more);
            timer->start(response.trickleMs);
        } else {
            // At full speed, every write completion tops the queue up again. The direct call
            // starts the cycle.
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        }
        // An endless answer is never closed by the server; only the client ends it.
        return;
    }
    // disconnectFromHost closes the connection after the queued bytes are written. hold keeps the
    // connection open instead.
    if (!response.hold)
        socket->disconnectFromHost();
}
