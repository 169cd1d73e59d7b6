#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QUrl;

namespace platform {

// Response headers as received, names and values as bytes.
using HTTPHeaders = QList<QPair<QByteArray, QByteArray>>;

// The value of a header, its name compared without case; empty when absent.
QString headerValue(const HTTPHeaders& headers, const QString& name);

// An HTTP client that GETs one address into a file, asynchronously, on the
// main event loop. It follows no redirect itself: a 3xx answer ends the
// request with its status and headers, and the caller decides.
//
// Every request ends exactly once, with downloadComplete (an HTTP answer was
// received completely) or error (no complete answer: network failure,
// time-out, size bound, a body cut short), unless Close or a new Get ends it
// first, which raises nothing.
class HTTPSocket {
public:
    HTTPSocket();
    ~HTTPSocket();
    HTTPSocket(const HTTPSocket&) = delete;
    HTTPSocket& operator=(const HTTPSocket&) = delete;

    // Events.
    // The request has been sent.
    std::function<void()> connected;
    // Bytes received so far and the total announced (0 when none).
    std::function<void(int64_t received, int64_t total, const QByteArray& newData)> receiveProgress;
    std::function<void(const QString& address, int status, const HTTPHeaders& headers,
                       const std::filesystem::path& file)>
        downloadComplete;
    std::function<void(int code)> error;
    // The configured proxy asks for credentials: fill name and password and
    // answer whether to send them. Asked at most once per request, and only
    // for a challenge of the proxy set below (its host and port), before a
    // secure connection to the server is up: a challenge from anywhere else
    // (the server, with or without a proxy, or inside the tunnel to an https
    // server) gets nothing and ends the request with
    // kErrorProxyChallengeNotFromProxy. A proxy that refuses the credentials
    // ends the request with error.
    std::function<bool(const QString& realm, const HTTPHeaders& headers, QString& name, QString& password)>
        proxyAuthenticationRequired;

    // An HTTP proxy for the next requests; an empty address means none. A
    // port outside 1 to 65535 with an address makes requests fail.
    QString httpProxyAddress;
    int32_t httpProxyPort = 0;
    // A request that receives nothing for this long fails.
    int inactivityTimeoutMs = 30000;
    // A request that has not ended this long after Get fails (with
    // kErrorDeadline), however steadily its bytes come; 0 or below: none.
    int deadlineMs = 0;
    // A body past this many bytes fails the request; 0 or below: no bound.
    int64_t maximumDownloadBytes = 0;
    // When set, a request to a host on this computer, a private network or
    // another address off the public internet (platform::HostReach::Local)
    // fails with kErrorLocalAddress before any connection; a host name is
    // looked up first, and fails when any of its addresses is such a one.
    bool publicAddressesOnly = false;

    // Starts a GET of the address into the file (created anew, replacing
    // one of that name); a request still in flight is dropped first. A
    // request starts only with room for every file it opens (its file, its
    // connection, the wake-ups of the threads that look up names and carry
    // the request, which end the whole process where they cannot be made):
    // a soft limit below that is raised where the hard one allows, else the
    // request fails with kErrorOpenFiles before anything of it is made.
    void Get(const QString& address, const std::filesystem::path& file);
    // Whether a request is in flight.
    bool IsConnected() const;
    // Drops the request in flight, if any, without raising an event.
    void Close();
    // The address the last request's connection to its server really went
    // to, once the request has ended: as the system held the connection, or,
    // for one that closed before it was seen, the one address its host was
    // looked up to or, of several, a public one when there is one. Null when
    // the request went through a proxy, or no address was known.
    QHostAddress serverAddress() const;

    // Error codes of this client's own failures (others are Qt's network errors).
    static constexpr int kErrorTimeout = -1;
    static constexpr int kErrorTooLarge = -2;
    static constexpr int kErrorFile = -3;
    static constexpr int kErrorBadRequest = -4;
    static constexpr int kErrorDeadline = -5;
    static constexpr int kErrorProxyChallengeNotFromProxy = -6;
    static constexpr int kErrorUntrustedCertificate = -7;
    static constexpr int kErrorLocalAddress = -8;
    // The file could not take the download: the disk is full.
    static constexpr int kErrorDiskFull = -9;
    // No network route to the proxy (to the server, a request without a
    // proxy fails with Qt's QNetworkReply::UnknownNetworkError).
    static constexpr int kErrorProxyUnreachable = -10;
    // More than kMaxHeaderBytes came before the header of the answer ended.
    static constexpr int kErrorHeaderTooLong = -11;
    // The file could not take the download: it would pass the file-size
    // limit (ulimit -f).
    static constexpr int kErrorFileSizeLimit = -12;
    // Too few open files are left for the request (ulimit -n): it did not
    // start.
    static constexpr int kErrorOpenFiles = -13;

    // Bytes a request's connection may receive before the header of its
    // answer has ended (a TLS handshake and a proxy's answers included).
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;

    // What an error code means, in words ("the proxy refused the
    // connection", "the server's certificate is not trusted", ...).
    static QString describeError(int code);

private:
    // Sends the request of that serial, once its address is known to be one
    // it may go to.
    void send(uint64_t serial, const QUrl& url);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
