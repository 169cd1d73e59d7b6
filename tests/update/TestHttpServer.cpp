/*
 * Runs a small HTTP or HTTPS server on a thread of its own, so that a test can block or run its
 * event loop while the server answers. A worker object on that thread collects each request up to
 * the blank line, records it and asks the test's handler for a response. It then sends the
 * response in timed pieces, cuts it short, stalls it or turns the connection into a tunnel. The
 * handler therefore runs on the server's thread, and the recorded requests are shared with the
 * test under a mutex. The constructor returns only once the port is known, and the destructor
 * takes the worker down on its own thread before ending it.
 */
#include "TestHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <stdexcept>

namespace updatetest {

// Names compare without case and the first match wins. An absent header reads the same as one with
// an empty value.
QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

HttpResponse redirect(int status, const QByteArray& location)
{
    HttpResponse response;
    response.status = status;
    response.reason = "Redirect";
    response.headers = {{"Location", location}};
    response.body = "moved";
    return response;
}

// Only the flag matters: answer() hands the connection to relay() before it looks at the other
// fields, and relay() writes its own status line.
HttpResponse tunnel()
{
    HttpResponse response;
    response.tunnel = true;
    return response;
}

namespace {

QByteArray testTlsFile(const char* name)
{
    // The test environment names the sources.
    QFile file(qEnvironmentVariable("VEREVU_SOURCE_DIR") + QStringLiteral("/tests/update/tls/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("the test certificate is missing: ") + name);
    return file.readAll();
}

QSslCertificate testCertificate()
{
    return QSslCertificate(testTlsFile("server-cert.pem"), QSsl::Pem);
}

} // namespace

// Changes the default TLS configuration of the whole process, so a test that calls this should
// undo it with distrustTestCertificate().
void trustTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(testCertificate());
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void distrustTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    // Removes each copy of the certificate, so one call is enough even after several calls of
    // trustTestCertificate().
    authorities.removeAll(testCertificate());
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// Lives on the server's thread, where its functions and timers run. The listening server is its
// child, and the connections are children of that server.
struct TestHttpServer::Worker : QObject {
    TestHttpServer* owner = nullptr;
    QTcpServer* server = nullptr;

    void listen()
    {
        if (owner->m_transport == Transport::Https) {
            auto* secure = new QSslServer(this);
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(testCertificate());
            configuration.setPrivateKey(QSslKey(testTlsFile("server-key.pem"), QSsl::Ec, QSsl::Pem));
            // The server asks the client for no certificate; whether the client accepts the
            // server's is the client's own decision.
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            secure->setSslConfiguration(configuration);
            server = secure;
        } else {
            server = new QTcpServer(this);
        }
        // Port 0 lets the system choose a free port. After a failure serverPort() stays 0, which
        // the constructor turns into an exception.
        if (!server->listen(owner->m_address, 0))
            return;
        // A secure connection is pending once its handshake is done.
        const auto acceptPending = [this] {
            // Takes all that is waiting. Both signals below can announce the same connection; the
            // second call then finds none and does nothing.
            while (QTcpSocket* socket = server->nextPendingConnection())
                accept(socket);
        };
        QObject::connect(server, &QTcpServer::newConnection, this, acceptPending);
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, this, acceptPending);
    }

    void accept(QTcpSocket* socket)
    {
        // Shared with the lambda below, so that a request arriving in several reads is put
        // together and the buffer lasts as long as the connection's handler.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            buffer->remove(0, end + 4);
            answer(socket, parse(head));
        });
    }

    static HttpRequest parse(const QByteArray& head)
    {
        HttpRequest request;
        // Lines are split at the newline and trimmed of the carriage return. "GET /a HTTP/1.1"
        // gives the method "GET" and the target "/a"; a missing part reads as empty.
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            // Only the first colon separates, so "Host: localhost:80" keeps the port in its value.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        return request;
    }

    void answer(QTcpSocket* socket, const HttpRequest& request)
    {
        {
            // The request is recorded before the handler runs, so a handler that looks at the
            // requests finds its own among them. The lock ends with this block, so a slow handler
            // doesn't hold up a test that calls requestCount().
            QMutexLocker lock(&owner->m_mutex);
            owner->m_requests.append(request);
        }
        const HttpResponse response = owner->m_handler(request);
        if (response.tunnel) {
            relay(socket, request.target);
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        // Without a length the client can tell the end of the body only by the connection closing.
        if (response.ending != HttpResponse::Ending::NoLength)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);

        QByteArray body = response.body;
        // Shortened only after the length was written: a body of 100 bytes is announced as 100,
        // but 50 are sent before the connection closes.
        if (response.ending == HttpResponse::Ending::CutShort)
            body.truncate(body.size() / 2);
        const int pieces = std::max(1, response.pieces);
        // Rounded up, so there are never more pieces than asked for: 10 bytes in 3 pieces go as 4,
        // 4 and 2. Small bodies can give fewer, as 5 bytes in 4 pieces go as 2, 2 and 1.
        const qsizetype size = (body.size() + pieces - 1) / pieces;
        QList<QByteArray> parts;
        for (qsizetype at = 0; at < body.size(); at += std::max<qsizetype>(size, 1))
            parts.append(body.mid(at, size));
        // A stalled response sends just its first piece. With a single piece the whole body goes
        // out, and the connection merely stays open.
        if (response.ending == HttpResponse::Ending::Stall && parts.size() > 1)
            parts = parts.mid(0, 1);
        if (response.sendNextWhen) {
            // The headers alone first: the first piece, too, comes later than
            // the client's first look at the progress.
            socket->flush();
            waitToSend(socket, parts, 0, response, 0, 0);
            return;
        }
        sendParts(socket, parts, 0, response, 0);
    }

    // Sends one piece per call and leaves the next to a timer, so the event loop runs in between.
    // The lambdas copy the response, because the caller's is gone by the time they run.
    void sendParts(QTcpSocket* socket, QList<QByteArray> parts, qsizetype next, const HttpResponse& response,
                   qint64 sent)
    {
        if (next < parts.size()) {
            socket->write(parts[next]);
            socket->flush();
            sent += parts[next].size();
            QPointer<QTcpSocket> guard(socket);
            // Only a further piece waits for the condition. After the last one, the timer below
            // makes one more call, with next equal to the number of parts, and that call closes
            // the connection.
            if (response.sendNextWhen && next + 1 < parts.size()) {
                waitToSend(guard, parts, next + 1, response, sent, 0);
                return;
            }
            QTimer::singleShot(response.pieceDelayMs, socket, [this, guard, parts, next, response, sent] {
                if (guard)
                    sendParts(guard, parts, next + 1, response, sent);
            });
            return;
        }
        // disconnectFromHost() first sends what is still to be written, so the last piece isn't
        // lost.
        if (response.ending != HttpResponse::Ending::Stall)
            socket->disconnectFromHost();
    }

    // Asks the condition every 5 ms, passing the body bytes sent so far (0 before the first
    // piece). After about 20 seconds, 4000 rounds, it sends anyway, so a condition that never
    // comes true can't hang the test for good.
    void waitToSend(QPointer<QTcpSocket> guard, QList<QByteArray> parts, qsizetype next, const HttpResponse& response,
                    qint64 sent, int waitedMs)
    {
        constexpr int kPollMs = 5;
        if (!guard)
            return;
        if (response.sendNextWhen(sent) || waitedMs >= 20000) {
            QTimer::singleShot(response.pieceDelayMs, guard, [this, guard, parts, next, response, sent] {
                if (guard)
                    sendParts(guard, parts, next, response, sent);
            });
            return;
        }
        QTimer::singleShot(kPollMs, guard, [this, guard, parts, next, response, sent, waitedMs] {
            waitToSend(guard, parts, next, response, sent, waitedMs + kPollMs);
        });
    }

    // Answers a CONNECT and relays the connection to host:port both ways.
    static void relay(QTcpSocket* socket, const QByteArray& target)
    {
        // Takes off the handler from accept(), which would otherwise swallow the tunnel's bytes in
        // search of a request head.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        const qsizetype colon = target.lastIndexOf(':');
        // A child of the client's socket, so it goes when that connection is deleted.
        auto* upstream = new QTcpSocket(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, upstream, [socket, upstream] { upstream->write(socket->readAll()); });
        QObject::connect(upstream, &QTcpSocket::readyRead, socket, [socket, upstream] { socket->write(upstream->readAll()); });
        QObject::connect(upstream, &QTcpSocket::disconnected, socket, [socket] { socket->disconnectFromHost(); });
        QObject::connect(upstream, &QTcpSocket::errorOccurred, socket, [socket] { socket->disconnectFromHost(); });
        upstream->connectToHost(QString::fromLatin1(target.left(colon)), target.mid(colon + 1).toUShort());
        // Sent without waiting for the upstream connection. If that fails, the client sees its
        // connection close after the 200.
        socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
    }

    // The server's connections are its children and go with it.
    void stop()
    {
        delete server;
        server = nullptr;
    }
};

TestHttpServer::TestHttpServer(Handler handler, Transport transport, const QHostAddress& address)
    : m_handler(std::move(handler))
    , m_thread(std::make_unique<QThread>())
    , m_transport(transport)
    , m_address(address)
{
    m_worker = new Worker;
    m_worker->owner = this;
    // From here on the worker may be used only on its own thread, which is why the calls below go
    // through invokeMethod().
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    // Blocks until the server listens, so m_port is set before the constructor goes on and base()
    // can be used at once.
    QMetaObject::invokeMethod(
        m_worker, [this] {
            m_worker->listen();
            m_port = m_worker->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (m_port == 0)
        throw std::runtime_error("the test server could not listen");
}

TestHttpServer::~TestHttpServer()
{
    // The sockets and timers belong to the server's thread and must be destroyed there, while its
    // event loop still runs to take this call.
    QMetaObject::invokeMethod(
        m_worker, [this] {
            m_worker->stop();
            delete m_worker;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    // A QThread must not be destroyed while it runs, so the end of the loop is awaited.
    m_thread->wait();
}

QString TestHttpServer::base() const
{
    const QString host = m_address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + m_address.toString() + QLatin1Char(']')
                             : m_address.toString();
    return (m_transport == Transport::Https ? QStringLiteral("https://") : QStringLiteral("http://")) + host +
           QLatin1Char(':') + QString::number(m_port);
}

QList<HttpRequest> TestHttpServer::requests() const
{
    // Returns a copy taken under the lock, since the server's thread may append a request at the
    // same time.
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int TestHttpServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_requests.size());
}

quint16 TestHttpServer::closedPort()
{
    // Lets the system pick a free port and gives it up again, so that a test has an address where
    // a connection is refused. Nothing reserves the port afterwards, so it should be used soon.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace updatetest
