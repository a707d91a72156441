/*
 * Runs one HTTP request at a time per transfer, as a chain of replies on the event loop. Starting
 * checks the address, opens the destination and arms the timers. Sending then issues a request,
 * and its reply's signals bring in headers, chunks and the end. A followed redirect loops back to
 * sending with the same stored request. Success and failure both close through one routine, which
 * stops timers, reply and file before Finished goes out. The running flag is the shared guard:
 * once it is cleared, late callbacks do nothing.
 */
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
// More than this many redirects in a row is a loop or a hostile server.
constexpr int RedirectionsMax = 10;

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
    // The scheme must be equal, not just allowed: even http to https on the same host is refused.
    return HttpUrlAllowed(target) && target.scheme().compare(request.url.scheme(), Qt::CaseInsensitive) == 0
        && target.host().compare(request.url.host(), Qt::CaseInsensitive) == 0
        && PortEffectif(target) == PortEffectif(request.url);
}

HttpTransfer::~HttpTransfer()
{
    Abort();
}

// Can be called repeatedly and in any state: after an early refusal there are no timers, reply or
// file yet. The flag drops first, so a failure already queued for the next turn finds the transfer
// stopped.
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
        // Disconnecting comes before abort(), which emits finished at once and would otherwise
        // re-enter OnFinished.
        r->disconnect(this);
        r->abort();
        // Deferred deletion, because this can run inside one of the reply's own signals.
        r->deleteLater();
    }
    if (FFile) {
        FFile->cancelWriting();
        FFile.reset(); // a QSaveFile never committed leaves no file
    }
}

void HttpTransfer::Start(QNetworkAccessManager* nam, const HttpRequest& request)
{
    // Kept as a copy: the callbacks and redirects read it long after the caller's request may be
    // gone.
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
        // The file is opened before anything is sent, so an unwritable destination costs no
        // request.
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

    FNam = nam;
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(request.timeoutMs);
    connect(FTimer, &QTimer::timeout, this,
            [this] {
                // Stored before Fail, which builds the reply it reports from FResult.
                FResult.timeoutMs = FRequest.timeoutMs;
                Fail(HttpFailure::Timeout, QStringLiteral("%1 ms").arg(FRequest.timeoutMs));
            });
    if (request.totalTimeoutMs > 0) {
        // A server that sends one byte now and then never trips the idle limit.
        FTimerTotal = new QTimer(this);
        FTimerTotal->setSingleShot(true);
        connect(FTimerTotal, &QTimer::timeout, this, [this] {
            FResult.timeoutWhole = true;
            FResult.timeoutMs = FRequest.totalTimeoutMs;
            Fail(HttpFailure::Timeout, QStringLiteral("%1 ms").arg(FRequest.totalTimeoutMs));
        });
        // Started once for the whole chain: Send restarts only the idle timer, so redirects gain
        // no extra time here.
        FTimerTotal->start(request.totalTimeoutMs);
    }
    Send(request.url);
}

void HttpTransfer::Send(const QUrl& url)
{
    // Redirects are followed here, each by a request of its own: Qt's own following sends the
    // request after a second redirect several times over a server that closes its connections,
    // and mixes their bodies.
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Quilmo3D"));
    if (!FRequest.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, FRequest.contentType);
    for (const auto& h : FRequest.headers)
        req.setRawHeader(h.first, h.second);
    // Credentials go out at once, without waiting for a 401, and again after a redirect, which
    // HttpRedirectAllowed has kept to the same scheme, host and port.
    if (!FRequest.user.isEmpty())
        req.setRawHeader("Authorization",
                         "Basic " + (FRequest.user + QLatin1Char(':') + FRequest.password).toUtf8().toBase64());

    FReply = FRequest.method == "POST" ? FNam->post(req, FRequest.body)
                                       : FNam->sendCustomRequest(req, FRequest.method, FRequest.body);
    FTimer->start();
    connect(FReply, &QNetworkReply::metaDataChanged, this, [this] {
        // Each answer's own headers decide: one without a length (chunked, or ended by closing)
        // expects no size, whatever an earlier answer of the chain announced. A redirect's length
        // is that of a body nobody reads.
        const QVariant longueur = FReply->header(QNetworkRequest::ContentLengthHeader);
        FTotal = longueur.isValid() && !Redirection() ? longueur.toLongLong() : -1;
        if (FTotal > FRequest.maxBytes)
            Fail(HttpFailure::TooLarge, QStringLiteral("%1 > %2").arg(FTotal).arg(FRequest.maxBytes));
    });
    // Bytes sent also count as activity, so a long upload is not taken for silence.
    connect(FReply, &QNetworkReply::uploadProgress, this, [this] {
        if (FTimer)
            FTimer->start();
    });
    connect(FReply, &QNetworkReply::readyRead, this, &HttpTransfer::OnReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &HttpTransfer::OnFinished);
}

bool HttpTransfer::Redirection() const
{
    const int statut = FReply ? FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    return statut >= 300 && statut <= 399;
}

void HttpTransfer::OnReadyRead()
{
    if (!FRunning || !FReply)
        return;
    FTimer->start();
    const QByteArray morceau = FReply->readAll();
    if (Redirection()) {
        // The page of a redirect is nobody's answer: neither kept nor shown, only bounded.
        FOctetsRedirection += morceau.size();
        if (FOctetsRedirection > FRequest.maxBytes)
            Fail(HttpFailure::TooLarge, QStringLiteral("> %1").arg(FRequest.maxBytes));
        return;
    }
    FResult.bytes += morceau.size();
    // Checked before storing, so the chunk that crosses the limit reaches neither file nor memory.
    // With the limit at 65536, a total of 65536 passes and 65537 fails.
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
    // Takes whatever is still buffered. This can fail the transfer, or a Progress handler can
    // abort it, hence the second check.
    OnReadyRead();
    if (!FRunning || !FReply)
        return;
    FResult.status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl vers = FReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (Redirection() && vers.isValid()) {
        const QUrl cible = FReply->url().resolved(vers);
        // The counter moves only for an allowed target: the tenth redirect is followed, the
        // eleventh makes it 11 > 10 and fails.
        if (!HttpRedirectAllowed(FRequest, cible) || ++FRedirections > RedirectionsMax) {
            Fail(HttpFailure::Redirected, cible.toDisplayString(QUrl::RemoveUserInfo));
            return;
        }
        QNetworkReply* fini = FReply;
        // The finished reply is still emitting its signal, so it is cut off and deleted later
        // while Send puts a new one in FReply.
        fini->disconnect(this);
        fini->deleteLater();
        FTotal = -1;
        FOctetsRedirection = 0;
        Send(cible);
        return;
    }
    const QNetworkReply::NetworkError erreur = FReply->error();
    const QString detailErreur = FReply->errorString();
    // Tested before the network error, because Qt also reports a 404 as an error. A 3xx without a
    // usable target ends here too; status 0 means no HTTP answer and falls through.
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
    // What remains here is mainly a body longer than announced, since a shorter one with a status
    // was caught above.
    if (FTotal >= 0 && FResult.bytes != FTotal) {
        Fail(HttpFailure::Truncated, QStringLiteral("%1 / %2").arg(FResult.bytes).arg(FTotal));
        return;
    }
    if (FFile && !FFile->commit()) {
        FFile.reset();
        Fail(HttpFailure::Write, FRequest.destination);
        return;
    }
    // Dropped after the commit so that Abort, called by End, has no file left to cancel.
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
    // FResult.status is filled only in OnFinished; a timeout or size failure in mid-body must read
    // it from the reply, before End lets go of it.
    if (FReply)
        r.status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    End(r);
}

void HttpTransfer::End(HttpReply reply)
{
    // Abort() also discards an uncommitted destination and silences the reply.
    Abort();
    // Emitted last, with everything released: a handler already sees Running() as false.
    Q_EMIT Finished(reply);
}

// Replies belong to the manager, a child of this client. If the manager is destroyed before a
// transfer, the QPointer FReply reads null and Abort skips it.
HttpClient::HttpClient(QObject* parent) : QObject(parent), FNam(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() = default;

// Refusals are posted to the event loop, so connecting to the returned transfer straight away
// misses no Finished.
HttpTransfer* HttpClient::Start(const HttpRequest& request)
{
    auto* t = new HttpTransfer(this);
    t->Start(FNam, request);
    return t;
}
