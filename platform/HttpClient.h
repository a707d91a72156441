#pragma once

// The one way the program talks to the maker's services (mail, update). Every request is
// asynchronous on the calling thread's event loop, bounded in time and size, and refused unless it
// goes over https or stays on this machine (loopback), so that no credential or project file ever
// leaves in clear text. A redirect is followed only by a GET to the same scheme, host and port, ten
// at most in a row. A transfer can be aborted at any moment; after Abort() or the owner's
// destruction no signal reaches a handler.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class QTimer;

enum class HttpFailure
{
    None,
    UnsafeUrl,  // not https and not loopback, or not a valid http(s) address
    Network,    // refused, unreachable, reset, TLS error…
    Timeout,    // no byte for `timeoutMs`, or the whole transfer past `totalTimeoutMs`
    HttpStatus, // an answer outside 2xx
    TooLarge,   // more than `maxBytes` (announced or received)
    Truncated,  // fewer bytes than Content-Length announced
    Write,      // the destination file could not be written
    Aborted,    // Abort() was called
    Redirected, // sent elsewhere: another scheme, host or port, any redirect of a POST, or too many
};

struct HttpRequest
{
    QUrl url;
    QByteArray method = "GET"; // GET or POST
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString user; // Basic authentication when not empty
    QString password;
    int timeoutMs = 15000; // without any byte received
    int totalTimeoutMs = 0; // the whole transfer, however the bytes trickle; 0: no such limit
    qint64 maxBytes = 64 * 1024;
    // When not empty the body goes to this file instead of memory: written under a temporary name,
    // renamed only when the whole announced body arrived with a 2xx status.
    QString destination;
};

struct HttpReply
{
    HttpFailure failure = HttpFailure::None;
    int status = 0; // HTTP status, 0 when none was received
    QByteArray body; // empty when written to a destination
    qint64 bytes = 0;
    QString detail; // technical detail, for logs and the details fold of a message; for
                    // Redirected, the address the server sent the request to; for Timeout, the
                    // limit passed ("15000 ms"): the caller says it in the user's words
    bool timeoutWhole = false; // Timeout: the limit of the whole transfer, not of silence
    int timeoutMs = 0;         // Timeout: that limit
    bool Ok() const { return failure == HttpFailure::None; }
};

// Whether `url` may be used: https anywhere, http only to the loopback interface.
bool HttpUrlAllowed(const QUrl& url);

// Whether a redirect of `request` to `target` may be followed: only a GET or HEAD without a body,
// and only to the scheme, host and port it was sent to. Credentials and a body never go anywhere
// else, and a POST is never sent twice.
bool HttpRedirectAllowed(const HttpRequest& request, const QUrl& target);

class HttpTransfer : public QObject
{
    Q_OBJECT
public:
    ~HttpTransfer() override;
    // Stops the transfer; `Finished` is not emitted afterwards and a partial destination is removed.
    void Abort();
    bool Running() const { return FRunning; }

Q_SIGNALS:
    void Progress(qint64 received, qint64 total); // total -1 when unknown
    void Finished(const HttpReply& reply);

private:
    friend class HttpClient;
    explicit HttpTransfer(QObject* parent) : QObject(parent) {}
    void Start(QNetworkAccessManager* nam, const HttpRequest& request);
    void Send(const QUrl& url);
    bool Redirection() const; // the answer being received is a 3xx
    void OnReadyRead();
    void OnFinished();
    void Fail(HttpFailure failure, const QString& detail);
    void End(HttpReply reply);

    HttpRequest FRequest;
    QPointer<QNetworkReply> FReply;
    std::unique_ptr<QSaveFile> FFile;
    QTimer* FTimer = nullptr;
    QTimer* FTimerTotal = nullptr;
    HttpReply FResult;
    QNetworkAccessManager* FNam = nullptr;
    qint64 FTotal = -1;
    qint64 FOctetsRedirection = 0;
    int FRedirections = 0;
    bool FRunning = false;
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;
    // The transfer belongs to the client (deleted with it); the caller may delete it earlier, which
    // aborts it. A refused address finishes on the next event-loop turn with UnsafeUrl.
    HttpTransfer* Start(const HttpRequest& request);

private:
    QNetworkAccessManager* FNam;
};
