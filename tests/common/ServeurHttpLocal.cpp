/*
 * Accepts loopback connections and gathers each socket's bytes until a whole request, headers and
 * body, has arrived; the request is then recorded, passed to the test's function, and the result
 * written back as raw HTTP. The buffer map doubles as the list of open sockets, filled on
 * connection and emptied on disconnection. Everything is driven by signals, so an event loop must
 * run on the server's thread for an answer to leave.
 */
#include "common/ServeurHttpLocal.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

ServeurHttpLocal::ServeurHttpLocal(Repondeur repondeur, QObject* parent)
    : QObject(parent), FServeur(new QTcpServer(this)), FRepondeur(std::move(repondeur))
{
    // Port 0 lets the system pick a free port, which Port() reads back.
    FServeur->listen(QHostAddress::LocalHost, 0);
    connect(FServeur, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = FServeur->nextPendingConnection()) {
            s->setParent(this);
            FTampons.insert(s, {});
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Lit(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                FTampons.remove(s);
                s->deleteLater();
            });
        }
    });
}

ServeurHttpLocal::~ServeurHttpLocal() = default;

quint16 ServeurHttpLocal::Port() const
{
    return FServeur->serverPort();
}

QUrl ServeurHttpLocal::Url(const QString& chemin) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(chemin));
}

int ServeurHttpLocal::ConnexionsOuvertes() const
{
    return int(FTampons.size());
}

void ServeurHttpLocal::Lit(QTcpSocket* s)
{
    // Without this check, operator[] below would put a closed socket back in the map and
    // ConnexionsOuvertes() would count it.
    if (!FTampons.contains(s))
        return;
    QByteArray& tampon = FTampons[s];
    tampon += s->readAll();
    const qsizetype finEntetes = tampon.indexOf("\r\n\r\n");
    if (finEntetes < 0)
        return;
    RequeteHttpRecue r;
    const QList<QByteArray> lignes = tampon.left(finEntetes).split('\n');
    const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
    r.methode = premiere.value(0);
    r.chemin = premiere.value(1);
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const qsizetype dp = lignes[i].indexOf(':');
        if (dp > 0)
            r.entetes.insert(lignes[i].left(dp).trimmed().toLower(), lignes[i].mid(dp + 1).trimmed());
    }
    const qsizetype longueur = r.entetes.value("content-length", "0").toLongLong();
    // The 4 is the blank line's CRLFCRLF: headers ending at 50 with a length of 10 need 64 bytes.
    // Until then the bytes stay buffered for the next readyRead; a missing length counts as 0.
    if (tampon.size() < finEntetes + 4 + longueur)
        return;
    r.corps = tampon.mid(finEntetes + 4, longueur);
    // Cleared before answering: abort() in Repond emits disconnected, which removes the map entry
    // this reference points to.
    tampon.clear();
    FRequetes.append(r);
    Repond(s, r);
}

void ServeurHttpLocal::Repond(QTcpSocket* s, const RequeteHttpRecue& requete)
{
    const ReponseHttpLocale rep = FRepondeur ? FRepondeur(requete) : ReponseHttpLocale{404};
    if (rep.jamais)
        return;
    if (rep.fermeSansReponse) {
        s->abort();
        return;
    }
    // Announcing 100 for a 10-byte body makes the client see a truncated answer, as the connection
    // closes after 10.
    const qint64 annoncee = rep.longueurAnnoncee >= 0 ? rep.longueurAnnoncee : rep.corps.size();
    QByteArray entete = "HTTP/1.1 " + QByteArray::number(rep.statut) + " X\r\n";
    entete += "Content-Type: " + rep.typeContenu + "\r\n";
    for (const auto& [nom, valeur] : rep.entetes)
        entete += nom + ": " + valeur + "\r\n";
    if (rep.enMorceaux)
        entete += "Transfer-Encoding: chunked\r\n";
    else
        entete += "Content-Length: " + QByteArray::number(annoncee) + "\r\n";
    entete += "Connection: close\r\n\r\n";
    s->write(entete);
    // A chunk is its size in hex, the bytes, CRLF; an empty one ends the body.
    const auto trame = [chunked = rep.enMorceaux](const QByteArray& octets) {
        // An empty piece is not framed, since a zero size would end the body early; 26 bytes are
        // framed with size "1a".
        if (!chunked || octets.isEmpty())
            return octets;
        return QByteArray::number(octets.size(), 16) + "\r\n" + octets + "\r\n";
    };
    const QByteArray fin = rep.enMorceaux ? QByteArray("0\r\n\r\n") : QByteArray();
    if (rep.tailleMorceau <= 0) {
        s->write(trame(rep.corps) + fin);
        s->disconnectFromHost();
        return;
    }
    // Slow pieces: the socket may go away meanwhile (a client that cancels).
    QPointer<QTcpSocket> garde(s);
    // Shared because the timer's lambda holds const captures, yet the remainder must shrink from
    // tick to tick.
    auto reste = std::make_shared<QByteArray>(rep.corps);
    auto* minuterie = new QTimer(s);
    minuterie->setInterval(rep.delaiMorceauMs);
    connect(minuterie, &QTimer::timeout, s, [garde, reste, minuterie, trame, fin, taille = rep.tailleMorceau] {
        if (!garde)
            return;
        garde->write(trame(reste->left(taille)));
        // A 10-byte body in pieces of 4 leaves as 4, 4 and 2; the third tick also sends the end
        // marker and closes.
        reste->remove(0, qMin<qsizetype>(taille, reste->size()));
        if (reste->isEmpty()) {
            minuterie->stop();
            garde->write(fin);
            garde->disconnectFromHost();
        }
    });
    minuterie->start();
}

quint16 PortFerme()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() returns 0.
    const quint16 port = s.serverPort();
    s.close();
    return port;
}
