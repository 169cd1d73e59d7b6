#include "platform/HTTPSocket.h"

#include "platform/Application.h"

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
// credentials outlive it), reply, target file and inactivity timer, all
// owned through `context`.
struct Request {
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QNetworkAccessManager* manager = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer* inactivity = nullptr;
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

    std::unique_ptr<Request> take()
    {
        std::unique_ptr<Request> request = std::move(current);
        if (request)
            request->end();
        return request;
    }

    void fail(Request* request, int code)
    {
        if (current.get() != request)
            return;
        take();
        if (q->error)
            guarded([&] { q->error(code); });
    }

    // Fails the request on the next turn of the event loop, so that Get
    // returns first, as it does for every request.
    void failSoon(int code)
    {
        Request* request = current.get();
        QTimer::singleShot(0, request->context.get(), [this, request, code] { fail(request, code); });
    }

    void touch(Request* request)
    {
        if (request->inactivity)
            request->inactivity->start();
    }

    // Appends what the reply has; false (and the request failed) past the
    // bound or when the file cannot take it.
    bool drain(Request* request)
    {
        const QByteArray data = request->reply->readAll();
        if (data.isEmpty())
            return true;
        if (q->maximumDownloadBytes > 0 && request->written + data.size() > q->maximumDownloadBytes) {
            fail(request, kErrorTooLarge);
            return false;
        }
        if (request->file.write(data) != data.size()) {
            fail(request, kErrorFile);
            return false;
        }
        request->written += data.size();
        return true;
    }

    void finished(Request* request)
    {
        if (current.get() != request)
            return;
        QNetworkReply* reply = request->reply;
        if (!drain(request))
            return;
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

    void proxyCredentials(Request* request, QAuthenticator* authenticator)
    {
        if (current.get() != request || request->credentialsOffered || !q->proxyAuthenticationRequired)
            return; // left empty: the request fails
        request->credentialsOffered = true;
        QString name;
        QString password;
        bool send = false;
        guarded([&] { send = q->proxyAuthenticationRequired(authenticator->realm(), HTTPHeaders(), name, password); });
        if (send && current.get() == request) {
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
    request->path = file;

    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        d->failSoon(kErrorBadRequest);
        return;
    }
    const bool proxied = !httpProxyAddress.isEmpty();
    if (proxied && (httpProxyPort < 1 || httpProxyPort > 65535)) {
        d->failSoon(kErrorBadRequest);
        return;
    }
    request->file.setFileName(QString::fromStdString(file.string()));
    if (file.empty() || !request->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        d->failSoon(kErrorFile);
        return;
    }
    request->file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QObject* context = request->context.get();
    request->manager = new QNetworkAccessManager(context);
    request->manager->setProxy(proxied ? QNetworkProxy(QNetworkProxy::HttpProxy, httpProxyAddress,
                                                       static_cast<quint16>(httpProxyPort))
                                       : QNetworkProxy(QNetworkProxy::NoProxy));
    QObject::connect(request->manager, &QNetworkAccessManager::proxyAuthenticationRequired, context,
                     [this, request](const QNetworkProxy&, QAuthenticator* authenticator) {
                         d->proxyCredentials(request, authenticator);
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
                     [this, request] { d->fail(request, kErrorTimeout); });

    QObject::connect(reply, &QNetworkReply::requestSent, context, [this, request] {
        d->touch(request);
        if (request->sent)
            return;
        request->sent = true;
        if (connected)
            guarded([&] { connected(); });
    });
    QObject::connect(reply, &QIODevice::readyRead, context, [this, request] {
        d->touch(request);
        d->drain(request);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, context,
                     [this, request](qint64 received, qint64 total) {
                         if (d->current.get() != request)
                             return;
                         d->touch(request);
                         if (receiveProgress)
                             guarded([&] { receiveProgress(received, total > 0 ? total : 0, QByteArray()); });
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [this, request] { d->finished(request); });
    request->inactivity->start();
}

} // namespace platform
