#pragma once

// A small HTTP/1.1 server on the loopback interface for the tests of the network clients: the
// maker's services are never reached from a test. Each request is answered by the test's function;
// the answer can be delayed forever (timeout), cut short (truncated), dropped (closed connection) or
// sent in slow pieces (progress, cancel), or sent chunked without a length.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

struct RequeteHttpRecue
{
    QByteArray methode;
    QByteArray chemin; // path and query, as sent
    QMap<QByteArray, QByteArray> entetes; // names in lower case
    QByteArray corps;
};

struct ReponseHttpLocale
{
    ReponseHttpLocale() = default;
    ReponseHttpLocale(int s, QByteArray c = {}) : statut(s), corps(std::move(c)) {}

    int statut = 200;
    QByteArray corps;
    QByteArray typeContenu = "text/plain";
    qint64 longueurAnnoncee = -1; // Content-Length sent; -1: the body's size
    bool jamais = false;          // never answer (the client times out)
    bool fermeSansReponse = false; // close the connection at once
    int tailleMorceau = 0;        // > 0: the body in pieces of this size…
    int delaiMorceauMs = 0;       // …one every this many milliseconds
    bool enMorceaux = false;      // Transfer-Encoding: chunked, no Content-Length (a piece a chunk)
    QList<QPair<QByteArray, QByteArray>> entetes; // more header lines (Location of a redirect…)
};

class ServeurHttpLocal : public QObject
{
    Q_OBJECT
public:
    using Repondeur = std::function<ReponseHttpLocale(const RequeteHttpRecue&)>;
    explicit ServeurHttpLocal(Repondeur repondeur, QObject* parent = nullptr);
    ~ServeurHttpLocal() override;

    quint16 Port() const;
    QUrl Url(const QString& chemin = QStringLiteral("/")) const;
    const QList<RequeteHttpRecue>& Requetes() const { return FRequetes; }
    // Connections still open (a client that aborted closes its own).
    int ConnexionsOuvertes() const;
    void SetRepondeur(Repondeur r) { FRepondeur = std::move(r); }

private:
    void Lit(QTcpSocket* s);
    void Repond(QTcpSocket* s, const RequeteHttpRecue& requete);

    QTcpServer* FServeur;
    Repondeur FRepondeur;
    QList<RequeteHttpRecue> FRequetes;
    QMap<QTcpSocket*, QByteArray> FTampons;
};

// A free loopback port with nothing listening (for "connection refused").
quint16 PortFerme();
