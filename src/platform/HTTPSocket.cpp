#include "platform/HTTPSocket.h"

#include "platform/Application.h"
#include "platform/Folders.h"
#include "platform/UrlOpener.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace platform {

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
    QFile file;
    std::filesystem::path path;
    int64_t written = 0;
    bool sent = false;
    bool credentialsOffered = false;

    // Stops everything without raising anything; the objects go with the
    // next turn of the event loop (this may run inside one of their signals).
    void end()
    {
        if (inactivity)
            inactivity->stop();
        if (deadline)
            deadline->stop();
        if (reply) {
            QObject::disconnect(reply, nullptr, context.get(), nullptr);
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
    std::unique_ptr<Request> current;
    uint64_t lastSerial = 0;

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
    // returns first, as it does for every request.
    void failSoon(int code)
    {
        const uint64_t serial = current->serial;
        QTimer::singleShot(0, current->context.get(), [this, serial, code] { fail(serial, code); });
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
        if (request->file.write(data) != data.size()) {
            fail(serial, kErrorFile);
            return false;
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
        const bool fileOk = request->file.flush();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError networkError = reply->error();
        const HTTPHeaders headers = reply->rawHeaderPairs();
        const QString address = reply->url().toString(QUrl::FullyEncoded);
        const std::filesystem::path path = request->path;
        take();

        // A complete HTTP answer, or one whose only fault is its status; a
        // transfer that broke off is an error even with status 200.
        const bool answered = status > 0 && (networkError == QNetworkReply::NoError ||
                                             (status != 200 && networkError >= QNetworkReply::ContentAccessDenied));
        if (!fileOk) {
            if (q->error)
                guarded([&] { q->error(kErrorFile); });
        } else if (answered) {
            if (q->downloadComplete)
                guarded([&] { q->downloadComplete(address, status, headers, path); });
        } else if (q->error) {
            const int code = networkError == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : networkError;
            guarded([&] { q->error(code); });
        }
    }

    void proxyCredentials(uint64_t serial, QAuthenticator* authenticator)
    {
        Request* request = live(serial);
        if (!request || request->credentialsOffered || !q->proxyAuthenticationRequired)
            return; // left empty: the request fails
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

void HTTPSocket::Get(const QString& address, const std::filesystem::path& file)
{
    Close();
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
    // The path stays bytes: the data folder's name need not be UTF-8.
    if (file.empty() || !openFile(request->file, file, QIODevice::WriteOnly | QIODevice::Truncate)) {
        d->failSoon(kErrorFile);
        return;
    }

    QObject* context = request->context.get();
    request->manager = new QNetworkAccessManager(context);
    request->manager->setProxy(proxied ? QNetworkProxy(QNetworkProxy::HttpProxy, httpProxyAddress,
                                                       static_cast<quint16>(httpProxyPort))
                                       : QNetworkProxy(QNetworkProxy::NoProxy));
    QObject::connect(request->manager, &QNetworkAccessManager::proxyAuthenticationRequired, context,
                     [this, serial](const QNetworkProxy&, QAuthenticator* authenticator) {
                         d->proxyCredentials(serial, authenticator);
                     });

    QNetworkRequest get(url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    get.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request->reply = request->manager->get(get);
    QNetworkReply* reply = request->reply;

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

    QObject::connect(reply, &QNetworkReply::requestSent, context, [this, serial] {
        Request* request = d->live(serial);
        if (!request)
            return;
        d->touch(serial);
        if (request->sent)
            return;
        request->sent = true;
        if (connected)
            guarded([&] { connected(); });
    });
    QObject::connect(reply, &QIODevice::readyRead, context, [this, serial] {
        d->touch(serial);
        d->drain(serial);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, context,
                     [this, serial](qint64 received, qint64 total) {
                         if (!d->live(serial))
                             return;
                         d->touch(serial);
                         if (receiveProgress)
                             guarded([&] { receiveProgress(received, total > 0 ? total : 0, QByteArray()); });
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [this, serial] { d->finished(serial); });
    request->inactivity->start();
    if (request->deadline)
        request->deadline->start();
}

} // namespace platform
