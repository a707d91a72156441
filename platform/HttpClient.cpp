#include "platform/HttpClient.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

bool HttpUrlAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    QHostAddress adresse;
    return adresse.setAddress(host) && adresse.isLoopback();
}

namespace
{
int PortEffectif(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}
} // namespace

bool HttpRedirectAllowed(const HttpRequest& request, const QUrl& target)
{
    const QByteArray methode = request.method.toUpper();
    if ((methode != "GET" && methode != "HEAD") || !request.body.isEmpty())
        return false;
    return HttpUrlAllowed(target) && target.scheme().compare(request.url.scheme(), Qt::CaseInsensitive) == 0
        && target.host().compare(request.url.host(), Qt::CaseInsensitive) == 0
        && PortEffectif(target) == PortEffectif(request.url);
}

HttpTransfer::~HttpTransfer()
{
    Abort();
}

void HttpTransfer::Abort()
{
    FRunning = false;
    if (FTimer)
        FTimer->stop();
    if (FTimerTotal)
        FTimerTotal->stop();
    if (FReply) {
        QNetworkReply* r = FReply;
        FReply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    if (FFile) {
        FFile->cancelWriting();
        FFile.reset(); // a QSaveFile never committed leaves no file
    }
}

void HttpTransfer::Start(QNetworkAccessManager* nam, const HttpRequest& request)
{
    FRequest = request;
    FRunning = true;
    if (!HttpUrlAllowed(request.url)) {
        // Finished on the next turn, so that the caller can connect first.
        QTimer::singleShot(0, this, [this] {
            if (FRunning)
                Fail(HttpFailure::UnsafeUrl, FRequest.url.toDisplayString(QUrl::RemoveUserInfo));
        });
        return;
    }
    if (!request.destination.isEmpty()) {
        FFile = std::make_unique<QSaveFile>(request.destination);
        if (!FFile->open(QIODevice::WriteOnly)) {
            const QString raison = FFile->errorString();
            FFile.reset();
            QTimer::singleShot(0, this, [this, raison] {
                if (FRunning)
                    Fail(HttpFailure::Write, raison);
            });
            return;
        }
    }

    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Quilmo3D"));
    if (!request.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& h : request.headers)
        req.setRawHeader(h.first, h.second);
    if (!request.user.isEmpty())
        req.setRawHeader("Authorization",
                         "Basic " + (request.user + QLatin1Char(':') + request.password).toUtf8().toBase64());

    FReply = request.method == "POST" ? nam->post(req, request.body)
                                      : nam->sendCustomRequest(req, request.method, request.body);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(request.timeoutMs);
    connect(FTimer, &QTimer::timeout, this,
            [this] { Fail(HttpFailure::Timeout, QStringLiteral("%1 ms").arg(FRequest.timeoutMs)); });
    FTimer->start();
    if (request.totalTimeoutMs > 0) {
        // A server that sends one byte now and then never trips the idle limit.
        FTimerTotal = new QTimer(this);
        FTimerTotal->setSingleShot(true);
        connect(FTimerTotal, &QTimer::timeout, this, [this] {
            Fail(HttpFailure::Timeout, QStringLiteral("%1 ms in all").arg(FRequest.totalTimeoutMs));
        });
        FTimerTotal->start(request.totalTimeoutMs);
    }

    connect(FReply, &QNetworkReply::redirected, this, [this](const QUrl& url) {
        const QUrl cible = FRequest.url.resolved(url);
        if (!HttpRedirectAllowed(FRequest, cible)) {
            Fail(HttpFailure::Redirected, cible.toDisplayString(QUrl::RemoveUserInfo));
            return;
        }
        // What the redirect announced or carried is not the answer: the count starts again.
        FTotal = -1;
        FResult.body.clear();
        if (FFile && FResult.bytes > 0 && !(FFile->seek(0) && FFile->resize(0))) {
            Fail(HttpFailure::Write, FFile->errorString());
            return;
        }
        FResult.bytes = 0;
        Q_EMIT FReply->redirectAllowed();
    });
    connect(FReply, &QNetworkReply::metaDataChanged, this, [this] {
        // Each answer's own headers decide: one without a length (chunked, or ended by closing)
        // expects no size, whatever an earlier answer of the chain announced.
        const QVariant longueur = FReply->header(QNetworkRequest::ContentLengthHeader);
        FTotal = longueur.isValid() ? longueur.toLongLong() : -1;
        if (FTotal > FRequest.maxBytes)
            Fail(HttpFailure::TooLarge, QStringLiteral("%1 > %2").arg(FTotal).arg(FRequest.maxBytes));
    });
    connect(FReply, &QNetworkReply::uploadProgress, this, [this] {
        if (FTimer)
            FTimer->start();
    });
    connect(FReply, &QNetworkReply::readyRead, this, &HttpTransfer::OnReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &HttpTransfer::OnFinished);
}

void HttpTransfer::OnReadyRead()
{
    if (!FRunning || !FReply)
        return;
    FTimer->start();
    const QByteArray morceau = FReply->readAll();
    FResult.bytes += morceau.size();
    if (FResult.bytes > FRequest.maxBytes) {
        Fail(HttpFailure::TooLarge, QStringLiteral("> %1").arg(FRequest.maxBytes));
        return;
    }
    if (FFile) {
        if (FFile->write(morceau) != morceau.size()) {
            Fail(HttpFailure::Write, FFile->errorString());
            return;
        }
    } else {
        FResult.body += morceau;
    }
    Q_EMIT Progress(FResult.bytes, FTotal);
}

void HttpTransfer::OnFinished()
{
    if (!FRunning || !FReply)
        return;
    OnReadyRead();
    if (!FRunning || !FReply)
        return;
    FResult.status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError erreur = FReply->error();
    const QString detailErreur = FReply->errorString();
    if (FResult.status != 0 && (FResult.status < 200 || FResult.status > 299)) {
        Fail(HttpFailure::HttpStatus, QStringLiteral("HTTP %1").arg(FResult.status));
        return;
    }
    // A body cut short often ends as "connection closed": the count says what happened.
    if (FResult.status != 0 && FTotal >= 0 && FResult.bytes < FTotal) {
        Fail(HttpFailure::Truncated, QStringLiteral("%1 / %2").arg(FResult.bytes).arg(FTotal));
        return;
    }
    if (erreur != QNetworkReply::NoError) {
        Fail(HttpFailure::Network, detailErreur);
        return;
    }
    if (FTotal >= 0 && FResult.bytes != FTotal) {
        Fail(HttpFailure::Truncated, QStringLiteral("%1 / %2").arg(FResult.bytes).arg(FTotal));
        return;
    }
    if (FFile && !FFile->commit()) {
        FFile.reset();
        Fail(HttpFailure::Write, FRequest.destination);
        return;
    }
    FFile.reset();
    End(FResult);
}

void HttpTransfer::Fail(HttpFailure failure, const QString& detail)
{
    if (!FRunning)
        return;
    HttpReply r = FResult;
    r.failure = failure;
    r.detail = detail;
    r.body.clear();
    if (FReply)
        r.status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    End(r);
}

void HttpTransfer::End(HttpReply reply)
{
    // Abort() also discards an uncommitted destination and silences the reply.
    Abort();
    Q_EMIT Finished(reply);
}

HttpClient::HttpClient(QObject* parent) : QObject(parent), FNam(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() = default;

HttpTransfer* HttpClient::Start(const HttpRequest& request)
{
    auto* t = new HttpTransfer(this);
    t->Start(FNam, request);
    return t;
}
