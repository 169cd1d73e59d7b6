#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the download tests. It runs in a
// thread of its own, so it answers also while the test waits on another
// process, and serves scripted responses: whole, in timed pieces, stalled,
// cut short. Every request is recorded. As an HTTP proxy it sees requests in
// absolute form, and CONNECT requests, which it may answer with a tunnel to
// the server named; the handler decides what to answer. It speaks HTTPS when
// asked, with the certificate of tests/update/tls (trusted by
// trustTestCertificate).
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace updatetest {

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray& name) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    enum class Ending {
        Complete,  // Content-Length and the whole body
        NoLength,  // no Content-Length; the body ends with the connection
        CutShort,  // Content-Length of the whole body, half of it sent, closed
        Stall,     // headers and the first piece, then nothing more
    };
    Ending ending = Ending::Complete;
    int pieces = 1;
    int pieceDelayMs = 0;
    // When set, each piece goes out only once this answers true for the
    // body bytes sent so far (asked every few milliseconds, for at most
    // 20 s), and pieceDelayMs after that; the headers go out alone first.
    std::function<bool(qint64 sent)> sendNextWhen;
    // The answer to a CONNECT: "200 Connection established", then the
    // connection relayed both ways to the host and port the request names.
    bool tunnel = false;
};

HttpResponse redirect(int status, const QByteArray& location);
HttpResponse tunnel();

// Makes this process trust the certificate of the tests' HTTPS server (for
// the connections made after the call), and forget it again.
void trustTestCertificate();
void distrustTestCertificate();

class TestHttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    enum class Transport { Http, Https };

    // Listens on 127.0.0.1, or on the address given (a loopback one).
    explicit TestHttpServer(Handler handler, Transport transport = Transport::Http,
                            const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" ("https://..." for HTTPS; "[::1]" and the
    // like for an IPv6 address)
    QString base() const;
    QList<HttpRequest> requests() const;
    int requestCount() const;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    struct Worker;
    Handler m_handler;
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr;
    Transport m_transport;
    QHostAddress m_address;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<HttpRequest> m_requests;
};

} // namespace updatetest
