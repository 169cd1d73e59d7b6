#include "platform/network/HTTPSocket.h"

#include "platform/network/HostReach.h"
#include "platform/network/TcpConnections.h"
#include "platform/network/UrlOpener.h"
#include "platform/system/FileLimits.h"
#include "platform/system/FileContents.h"
#include "platform/system/Folders.h"
#include "platform/system/ProcessLimits.h"
#include "platform/system/SaveRecord.h"
#include "platform/system/UnhandledExceptions.h"

#include <QAuthenticator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

QtMessageHandler g_nextMessageHandler = nullptr;

// Qt's network layer warns with the key of its cache of credentials, which
// names the proxy's user ("overriding active cache entry
// 'auth:proxy-http://<user>@host:port'"): the name is taken out before the
// message goes on to the log.
void withoutProxyUser(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression user(QStringLiteral("(auth:proxy-[A-Za-z]+://)[^@/'\\s]*@"));
    if (!message.contains(QLatin1String("auth:proxy-"))) {
        g_nextMessageHandler(type, context, message);
        return;
    }
    QString shown = message;
    shown.replace(user, QStringLiteral("\\1"));
    g_nextMessageHandler(type, context, shown);
}

// The files a request opens at once in this process, beyond those open
// before: its download file, its connection, the name lookup's socket and
// the files it reads (the hosts and resolver files), and the wake-ups of
// the threads that look up its name and carry it (each thread with an event
// loop takes one; GLib ends the whole process where it cannot make one).
// Measured with strace, a request to a name had at most 8 more open than
// as it began; 16 leaves room for what the processing of its answer opens.
constexpr unsigned long long kRequestOpenFiles = 16;

} // namespace

QString headerValue(const HTTPHeaders& headers, const QString& name)
{
    const QByteArray wanted = name.toLatin1();
    for (const auto& [key, value] : headers) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return QString();
}

// One GET: its own network manager (so no proxy setting or cached proxy
// credentials outlive it), reply, target file, inactivity timer and deadline,
// all owned through `context`.
struct Request {
    // Names the request in the callbacks: a callback whose request has
    // ended finds another serial (or none) in the socket and does nothing.
    uint64_t serial = 0;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QNetworkAccessManager* manager = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer* inactivity = nullptr;
    QTimer* deadline = nullptr;
    // Counts the bytes of the connection until the answer's header has come:
    // the most counted, and since when the count has been past the bound.
    QTimer* headerWatch = nullptr;
    qint64 receivedBeforeHeader = 0;
    QElapsedTimer pastHeaderBound;
    // The header of the answer has come.
    bool answerStarted = false;
    QFile file;
    std::filesystem::path path;
    int64_t written = 0;
    bool sent = false;
    bool proxied = false;
    bool credentialsOffered = false;
    // A challenge for proxy credentials that did not come from the proxy.
    bool foreignProxyChallenge = false;
    // The secure connection to the server is up: what comes now is the
    // server's, whatever proxy carries it.
    bool encrypted = false;
    // The server's certificate was refused.
    bool certificateRefused = false;
    // The TCP sockets open before the request was made, and the peer its
    // connection goes to (the server, or the proxy): the addresses are
    // known when the host was one, or was looked up here.
    std::vector<unsigned long> socketsBefore;
    quint16 peerPort = 0;
    QList<QHostAddress> peerAddresses;
    // Where the connections to the server (not to a proxy) went, as seen
    // while they were up.
    QList<QHostAddress> serverPeers;

    // Stops everything without raising anything; the objects go with the
    // next turn of the event loop (this may run inside one of their signals).
    void end()
    {
        if (inactivity)
            inactivity->stop();
        if (deadline)
            deadline->stop();
        if (headerWatch)
            headerWatch->stop();
        if (reply) {
            QObject::disconnect(reply, nullptr, context.get(), nullptr);
            // A reply left unfinished may hold Qt's network thread in its
            // header (see TcpConnections.h): its connection is shut down
            // first, so that the abort is taken.
            if (!reply->isFinished() && peerPort != 0)
                tcpconnections::shutDownSince(socketsBefore, peerPort, peerAddresses);
            reply->abort();
        }
        if (manager)
            QObject::disconnect(manager, nullptr, context.get(), nullptr);
        file.close();
        context.release()->deleteLater();
    }
};

struct HTTPSocket::Private {
    HTTPSocket* q = nullptr;
    // Gone with the socket: an answer that may come after the socket (a
    // name's lookup, a failure told on the next turn) looks at it first.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
    std::unique_ptr<Request> current;
    uint64_t lastSerial = 0;
    QHostAddress lastServerAddress;

    // The request in flight when it is the one of that serial.
    Request* live(uint64_t serial) const
    {
        return current && current->serial == serial ? current.get() : nullptr;
    }

    std::unique_ptr<Request> take()
    {
        std::unique_ptr<Request> request = std::move(current);
        if (request)
            request->end();
        return request;
    }

    void fail(uint64_t serial, int code)
    {
        if (!live(serial))
            return;
        take();
        if (q->error)
            guarded([&] { q->error(code); });
    }

    // Fails the request on the next turn of the event loop, so that Get
    // returns first, as it does for every request. The call goes to the
    // request's objects, which are deleted only after it is made: it may
    // come when the socket is gone.
    void failSoon(int code)
    {
        const uint64_t serial = current->serial;
        QTimer::singleShot(0, current->context.get(),
                           [this, socket = std::weak_ptr<int>(lifetime), serial, code] {
                               if (!socket.expired())
                                   fail(serial, code);
                           });
    }

    // Qt tells a file that failed for a full disk (ENOSPC) by its resource
    // error; the file-size limit, by the system's error its write left
    // (`error`, taken at once).
    static int fileError(const QFile& file, int error)
    {
        if (file.error() == QFileDevice::ResourceError)
            return kErrorDiskFull;
        return error == EFBIG ? kErrorFileSizeLimit : kErrorFile;
    }

    // Notes where the request's connection to its server went, while it is up.
    void noteServerPeers(Request& request)
    {
        if (request.proxied || request.peerPort == 0)
            return;
        for (const QHostAddress& peer :
             tcpconnections::peersSince(request.socketsBefore, request.peerPort, request.peerAddresses)) {
            if (!request.serverPeers.contains(peer))
                request.serverPeers.append(peer);
        }
    }

    // Where the request's connection to its server went: the peer seen while
    // the connection was up; for one that ended before it was seen (a quick
    // answer and a closed connection), one of the addresses its host was
    // looked up to, of which it used one. A public one first; null through
    // a proxy.
    static QHostAddress serverAddressOf(const Request& request)
    {
        if (request.proxied)
            return QHostAddress();
        const QList<QHostAddress>& candidates =
            request.serverPeers.isEmpty() ? request.peerAddresses : request.serverPeers;
        for (const QHostAddress& address : candidates) {
            if (!isLocalAddress(address))
                return address;
        }
        return candidates.value(0);
    }

    // Until the header of the answer has come, the bytes of its connection
    // are counted. A header that does not end within kMaxHeaderBytes fails
    // the request: one that has not ended while the count stays past the
    // bound for a second, and one that did end once it came whole, when the
    // count before it, less the whole body, was past the bound (what came
    // before the header had ended was the header and part of the body, at
    // most). Qt reads a header before any byte of the body behind it and
    // posts it to this thread first: the first failure is queued behind
    // whatever it has posted by then, so that a short header that came with
    // a fast body is never taken for a long one.
    static constexpr int kHeaderWatchMs = 50;
    static constexpr int kPastHeaderBoundMs = 1000;

    void watchHeader(uint64_t serial)
    {
        Request* request = live(serial);
        if (!request)
            return;
        if (request->answerStarted) {
            request->headerWatch->stop();
            return;
        }
        const qint64 received =
            tcpconnections::bytesReceivedSince(request->socketsBefore, request->peerPort, request->peerAddresses);
        request->receivedBeforeHeader = std::max(request->receivedBeforeHeader, received);
        if (received <= kMaxHeaderBytes) {
            request->pastHeaderBound.invalidate();
            return;
        }
        if (!request->pastHeaderBound.isValid()) {
            request->pastHeaderBound.start();
            return;
        }
        if (request->pastHeaderBound.elapsed() < kPastHeaderBoundMs)
            return;
        QMetaObject::invokeMethod(
            request->context.get(),
            [this, socket = std::weak_ptr<int>(lifetime), serial] {
                if (socket.expired())
                    return;
                if (Request* request = live(serial); request && !request->answerStarted)
                    fail(serial, kErrorHeaderTooLong);
            },
            Qt::QueuedConnection);
    }

    void answerStarted(uint64_t serial)
    {
        if (Request* request = live(serial))
            request->answerStarted = true;
    }

    void touch(uint64_t serial)
    {
        if (Request* request = live(serial); request && request->inactivity)
            request->inactivity->start();
    }

    // Appends what the reply has; false (and the request failed) past the
    // bound or when the file cannot take it.
    bool drain(uint64_t serial)
    {
        Request* request = live(serial);
        if (!request || !request->reply)
            return false;
        const QByteArray data = request->reply->readAll();
        if (data.isEmpty())
            return true;
        if (q->maximumDownloadBytes > 0 && request->written + data.size() > q->maximumDownloadBytes) {
            fail(serial, kErrorTooLarge);
            return false;
        }
        // Unbuffered, a write that finds the disk full part of the way
        // writes what fits; the next one fails with the reason. A stop
        // waits for it, however long the disk takes to take it.
        const SaveUnderWay underWay(request->path);
        for (qint64 done = 0; done < data.size();) {
            errno = 0;
            const qint64 written = request->file.write(data.constData() + done, data.size() - done);
            if (written <= 0) {
                fail(serial, fileError(request->file, errno));
                return false;
            }
            done += written;
        }
        request->written += data.size();
        return true;
    }

    void finished(uint64_t serial)
    {
        if (!drain(serial))
            return;
        Request* request = live(serial);
        QNetworkReply* reply = request->reply;
        noteServerPeers(*request);
        lastServerAddress = serverAddressOf(*request);
        errno = 0;
        const bool fileOk = request->file.flush();
        const int fileErrorCode = fileError(request->file, errno);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError networkError = reply->error();
        const HTTPHeaders headers = reply->rawHeaderPairs();
        const QString address = reply->url().toString(QUrl::FullyEncoded);
        const std::filesystem::path path = request->path;
        const bool proxied = request->proxied;
        const bool foreignProxyChallenge = request->foreignProxyChallenge || !proxied;
        const bool certificateRefused = request->certificateRefused;
        const bool headerTooLong = request->receivedBeforeHeader - request->written > kMaxHeaderBytes;
        take();

        // A complete HTTP answer, or one whose only fault is its status; a
        // transfer that broke off is an error even with status 200.
        const bool answered = status > 0 && (networkError == QNetworkReply::NoError ||
                                             (status != 200 && networkError >= QNetworkReply::ContentAccessDenied));
        if (!fileOk) {
            if (q->error)
                guarded([&] { q->error(fileErrorCode); });
        } else if (answered && headerTooLong) {
            if (q->error)
                guarded([&] { q->error(kErrorHeaderTooLong); });
        } else if (answered) {
            if (q->downloadComplete)
                guarded([&] { q->downloadComplete(address, status, headers, path); });
        } else if (q->error) {
            int code = networkError == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : networkError;
            if (networkError == QNetworkReply::ProxyAuthenticationRequiredError && foreignProxyChallenge)
                code = kErrorProxyChallengeNotFromProxy;
            else if (networkError == QNetworkReply::SslHandshakeFailedError && certificateRefused)
                code = kErrorUntrustedCertificate;
            // Through a proxy, the one name this computer looks up and the
            // one connection it makes are the proxy's, whatever Qt calls
            // their failure.
            else if (proxied && networkError == QNetworkReply::ConnectionRefusedError)
                code = QNetworkReply::ProxyConnectionRefusedError;
            else if (proxied && networkError == QNetworkReply::HostNotFoundError)
                code = QNetworkReply::ProxyNotFoundError;
            else if (proxied && networkError == QNetworkReply::UnknownNetworkError)
                code = kErrorProxyUnreachable;
            guarded([&] { q->error(code); });
        }
    }

    // Whether the challenge comes from the configured proxy: there is one,
    // the challenge names it, and no secure connection to the server is up
    // yet (inside one, a 407 is the server's own answer).
    bool fromConfiguredProxy(const Request& request, const QNetworkProxy& challenger) const
    {
        return !q->httpProxyAddress.isEmpty() && challenger.type() == QNetworkProxy::HttpProxy &&
               challenger.hostName().compare(q->httpProxyAddress, Qt::CaseInsensitive) == 0 &&
               challenger.port() == q->httpProxyPort && !request.encrypted;
    }

    void proxyCredentials(uint64_t serial, const QNetworkProxy& challenger, QAuthenticator* authenticator)
    {
        Request* request = live(serial);
        if (!request)
            return;
        if (!fromConfiguredProxy(*request, challenger)) {
            request->foreignProxyChallenge = true;
            return; // left empty: the request fails
        }
        if (request->credentialsOffered || !q->proxyAuthenticationRequired)
            return;
        request->credentialsOffered = true;
        QString name;
        QString password;
        bool send = false;
        guarded([&] { send = q->proxyAuthenticationRequired(authenticator->realm(), HTTPHeaders(), name, password); });
        if (send && live(serial)) {
            authenticator->setUser(name);
            authenticator->setPassword(password);
        }
    }
};

HTTPSocket::HTTPSocket()
    : d(std::make_unique<Private>())
{
    d->q = this;
    // Qt answers the default handler when none was installed.
    static const bool filtering = [] {
        g_nextMessageHandler = qInstallMessageHandler(withoutProxyUser);
        if (!g_nextMessageHandler)
            qInstallMessageHandler(nullptr);
        return g_nextMessageHandler != nullptr;
    }();
    Q_UNUSED(filtering);
}

HTTPSocket::~HTTPSocket()
{
    Close();
}

bool HTTPSocket::IsConnected() const
{
    return d->current != nullptr;
}

void HTTPSocket::Close()
{
    d->take();
}

QHostAddress HTTPSocket::serverAddress() const
{
    return d->lastServerAddress;
}

void HTTPSocket::Get(const QString& address, const std::filesystem::path& file)
{
    Close();
    d->lastServerAddress.clear();
    d->current = std::make_unique<Request>();
    Request* request = d->current.get();
    request->serial = ++d->lastSerial;
    const uint64_t serial = request->serial;
    request->path = file;

    const QUrl url(address);
    if (!isWebAddress(url)) {
        d->failSoon(kErrorBadRequest);
        return;
    }
    const bool proxied = !httpProxyAddress.isEmpty();
    if (proxied && (httpProxyPort < 1 || httpProxyPort > 65535)) {
        d->failSoon(kErrorBadRequest);
        return;
    }
    const HostReach reach = reachOfHost(url.host());
    if (publicAddressesOnly && reach == HostReach::Local) {
        d->failSoon(kErrorLocalAddress);
        return;
    }
    if (!roomForMoreOpenFiles(kRequestOpenFiles)) {
        d->failSoon(kErrorOpenFiles);
        return;
    }
    // The path stays bytes: the data folder's name need not be UTF-8.
    if (file.empty() ||
        !openFile(request->file, file, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        d->failSoon(!file.empty() && isLackOfDescriptors(errno) ? kErrorOpenFiles : kErrorFile);
        return;
    }

    QObject* context = request->context.get();
    request->inactivity = new QTimer(context);
    request->inactivity->setSingleShot(true);
    request->inactivity->setInterval(inactivityTimeoutMs > 0 ? inactivityTimeoutMs : 30000);
    QObject::connect(request->inactivity, &QTimer::timeout, context,
                     [this, serial] { d->fail(serial, kErrorTimeout); });
    if (deadlineMs > 0) {
        // Unlike the inactivity timer, never restarted: a server that keeps
        // sending a byte now and then cannot hold the request open.
        request->deadline = new QTimer(context);
        request->deadline->setSingleShot(true);
        request->deadline->setInterval(deadlineMs);
        QObject::connect(request->deadline, &QTimer::timeout, context,
                         [this, serial] { d->fail(serial, kErrorDeadline); });
    }
    request->inactivity->start();
    if (request->deadline)
        request->deadline->start();

    if (reach == HostReach::Name && (publicAddressesOnly || !proxied)) {
        // Where the name leads decides, when only public addresses may be
        // reached; without a proxy its addresses tell the request's
        // connection from others. A name that cannot be looked up here
        // (through a proxy, say) is left to the request, which fails by
        // itself where it leads nowhere.
        QHostInfo::lookupHost(url.host(), context,
                              [this, socket = std::weak_ptr<int>(d->lifetime), serial, url,
                               publicOnly = publicAddressesOnly](const QHostInfo& info) {
            if (socket.expired() || !d->live(serial))
                return;
            for (const QHostAddress& found : info.addresses()) {
                if (publicOnly && isLocalAddress(found)) {
                    d->fail(serial, kErrorLocalAddress);
                    return;
                }
            }
            if (httpProxyAddress.isEmpty())
                d->live(serial)->peerAddresses = info.addresses();
            send(serial, url);
        });
        return;
    }
    send(serial, url);
}

void HTTPSocket::send(uint64_t serial, const QUrl& url)
{
    Request* request = d->live(serial);
    if (!request)
        return;
    QObject* context = request->context.get();
    const bool proxied = !httpProxyAddress.isEmpty();
    request->proxied = proxied;
    request->manager = new QNetworkAccessManager(context);
    request->manager->setProxy(proxied ? QNetworkProxy(QNetworkProxy::HttpProxy, httpProxyAddress,
                                                       static_cast<quint16>(httpProxyPort))
                                       : QNetworkProxy(QNetworkProxy::NoProxy));
    QObject::connect(request->manager, &QNetworkAccessManager::proxyAuthenticationRequired, context,
                     [this, serial](const QNetworkProxy& challenger, QAuthenticator* authenticator) {
                         d->proxyCredentials(serial, challenger, authenticator);
                     });

    request->peerPort = proxied ? static_cast<quint16>(httpProxyPort)
                                : static_cast<quint16>(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    const QString peerHost = proxied ? httpProxyAddress : url.host();
    if (const QHostAddress literal(peerHost); !literal.isNull())
        request->peerAddresses = {literal};
    request->socketsBefore = tcpconnections::openSockets();
    request->headerWatch = new QTimer(context);
    request->headerWatch->setInterval(Private::kHeaderWatchMs);
    QObject::connect(request->headerWatch, &QTimer::timeout, context, [this, serial] { d->watchHeader(serial); });
    request->headerWatch->start();

    QNetworkRequest get(url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    get.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request->reply = request->manager->get(get);
    QNetworkReply* reply = request->reply;

    QObject::connect(reply, &QNetworkReply::encrypted, context, [this, serial] {
        if (Request* request = d->live(serial))
            request->encrypted = true;
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, context, [this, serial] {
        if (Request* request = d->live(serial))
            request->certificateRefused = true;
    });
    QObject::connect(reply, &QNetworkReply::requestSent, context, [this, serial] {
        Request* request = d->live(serial);
        if (!request)
            return;
        d->touch(serial);
        if (request->sent)
            return;
        request->sent = true;
        d->noteServerPeers(*request);
        if (connected)
            guarded([&] { connected(); });
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [this, serial] {
        d->answerStarted(serial);
        if (Request* request = d->live(serial))
            d->noteServerPeers(*request);
    });
    QObject::connect(reply, &QIODevice::readyRead, context, [this, serial] {
        d->answerStarted(serial);
        d->touch(serial);
        d->drain(serial);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, context,
                     [this, serial](qint64 received, qint64 total) {
                         if (!d->live(serial))
                             return;
                         d->answerStarted(serial);
                         d->touch(serial);
                         if (receiveProgress)
                             guarded([&] { receiveProgress(received, total > 0 ? total : 0, QByteArray()); });
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [this, serial] { d->finished(serial); });
}

QString HTTPSocket::describeError(int code)
{
    switch (code) {
    case kErrorTimeout: return QStringLiteral("nothing received for too long");
    case kErrorDeadline: return QStringLiteral("not done within its time");
    case kErrorTooLarge: return QStringLiteral("past the size bound");
    case kErrorFile: return QStringLiteral("the download file could not be written");
    case kErrorBadRequest: return QStringLiteral("no address or proxy it can use");
    case kErrorProxyChallengeNotFromProxy:
        return QStringLiteral("the server asked for proxy credentials (HTTP status 407), which go to the "
                              "configured proxy only: none sent");
    case kErrorUntrustedCertificate: return QStringLiteral("the server's certificate is not trusted");
    case kErrorLocalAddress:
        return QStringLiteral("the address leads to this computer or a private network");
    case kErrorDiskFull: return QStringLiteral("the disk is full: the download could not be written");
    case kErrorFileSizeLimit: return writeErrorInWords(EFBIG) + QStringLiteral(": the download could not be written");
    case kErrorOpenFiles: return writeErrorInWords(EMFILE) + QStringLiteral(": the download could not start");
    case kErrorProxyUnreachable: return QStringLiteral("the proxy could not be reached over the network");
    case kErrorHeaderTooLong:
        return QStringLiteral("the header of the server's answer did not end within ") +
               QString::number(kMaxHeaderBytes / 1024) + QStringLiteral(" KB");
    }
    switch (static_cast<QNetworkReply::NetworkError>(code)) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("the server refused the connection");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("the server closed the connection early");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("the server's name was not found");
    case QNetworkReply::TimeoutError: return QStringLiteral("the connection timed out");
    case QNetworkReply::OperationCanceledError: return QStringLiteral("the connection was cancelled");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("no secure connection could be set up");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("the network is not available");
    case QNetworkReply::ProxyConnectionRefusedError: return QStringLiteral("the proxy refused the connection");
    case QNetworkReply::ProxyConnectionClosedError: return QStringLiteral("the proxy closed the connection early");
    case QNetworkReply::ProxyNotFoundError: return QStringLiteral("the proxy's name was not found");
    case QNetworkReply::ProxyTimeoutError: return QStringLiteral("the proxy timed out");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("the proxy requires authentication: the user name and password were refused or not given");
    case QNetworkReply::UnknownProxyError: return QStringLiteral("the proxy failed");
    case QNetworkReply::AuthenticationRequiredError: return QStringLiteral("the server requires authentication");
    case QNetworkReply::UnknownContentError:
        return QStringLiteral("the answer could not be read (a compressed body too large, or damaged)");
    case QNetworkReply::UnknownNetworkError: return QStringLiteral("the server could not be reached over the network");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError: return QStringLiteral("the server broke the HTTP protocol");
    default: break;
    }
    return QStringLiteral("network error ") + QString::number(code);
}

} // namespace platform
