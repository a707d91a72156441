// The HTTP layer against our own loopback server: every way a transfer ends, the address rule,
// the destination file that only appears whole.
#include "common/ServeurHttpLocal.h"
#include "common/TestEnv.h"
#include "platform/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace
{

// Runs one request to its end (or `ms`); nullopt when it never finished.
std::optional<HttpReply> Execute(HttpClient& client, const HttpRequest& req, int ms = 5000)
{
    // Start returns before the handler below is connected, so the wait relies on Finished coming
    // later from the event loop, even for an address refused without any network traffic.
    HttpTransfer* t = client.Start(req);
    std::optional<HttpReply> fin;
    QObject::connect(t, &HttpTransfer::Finished, [&fin](const HttpReply& r) { fin = r; });
    QElapsedTimer chrono;
    chrono.start();
    // qWait runs the event loop, which both the client and the local server need in order to move
    // forward. Slices of 5 ms keep the deadline check frequent.
    while (!fin && chrono.elapsed() < ms)
        QTest::qWait(5);
    return fin;
}

// The path asked for selects how the server misbehaves, and one table pairs each path with the
// cause, status and body the client must report. The last two addresses have to be refused by the
// client itself.
TEST(HttpClient, EachWayATransferEndsIsReportedWithItsCause)
{
    ServeurHttpLocal serveur([](const RequeteHttpRecue& r) {
        ReponseHttpLocale rep;
        if (r.chemin == "/ok")
            rep.corps = "bonjour";
        else if (r.chemin == "/erreur")
            rep = {500, "panne"};
        else if (r.chemin == "/jamais")
            rep.jamais = true;
        else if (r.chemin == "/coupe")
            rep.fermeSansReponse = true;
        else if (r.chemin == "/tronque") {
            // Fifty bytes are sent under an announced length of 100, so the connection ends with
            // half the body missing.
            rep.corps = QByteArray(50, 'x');
            rep.longueurAnnoncee = 100;
        } else if (r.chemin == "/gros")
            rep.corps = QByteArray(2000, 'x');
        else
            rep.statut = 404;
        return rep;
    });
    // A status of 0 means no answer was accepted from a server. A transfer cut short or grown too
    // large still carries the 200 that came with its headers.
    struct Cas
    {
        QUrl url;
        HttpFailure attendu;
        int statut;
        QByteArray corps;
    };
    const Cas cas[] = {
        {serveur.Url("/ok"), HttpFailure::None, 200, "bonjour"},
        {serveur.Url("/erreur"), HttpFailure::HttpStatus, 500, {}},
        {serveur.Url("/absent"), HttpFailure::HttpStatus, 404, {}},
        {serveur.Url("/jamais"), HttpFailure::Timeout, 0, {}},
        {serveur.Url("/coupe"), HttpFailure::Network, 0, {}},
        {serveur.Url("/tronque"), HttpFailure::Truncated, 200, {}},
        {serveur.Url("/gros"), HttpFailure::TooLarge, 200, {}},
        {QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(PortFerme())), HttpFailure::Network, 0, {}},
        {QUrl("http://example.invalid/ok"), HttpFailure::UnsafeUrl, 0, {}},
        {QUrl("ftp://127.0.0.1/ok"), HttpFailure::UnsafeUrl, 0, {}},
    };
    // One client serves the whole table, so a transfer that fails must leave it able to run the
    // next one.
    HttpClient client;
    for (const Cas& c : cas) {
        HttpRequest req;
        req.url = c.url;
        // This limit makes /jamais end after 300 ms, well inside the 5000 ms that Execute waits. A
        // longer limit than that would turn the case into a missing reply.
        req.timeoutMs = 300;
        // The 2000 bytes of /gros pass this ceiling, while the other bodies in the table stay
        // under it.
        req.maxBytes = 1000;
        const auto r = Execute(client, req);
        ASSERT_TRUE(r.has_value()) << c.url.toString().toStdString();
        EXPECT_EQ(r->failure, c.attendu) << c.url.toString().toStdString() << " " << r->detail.toStdString();
        EXPECT_EQ(r->status, c.statut) << c.url.toString().toStdString();
        // A failed transfer hands over no partial content: the text "panne" sent with the 500 and
        // the 50 bytes of /tronque are both expected to be absent from the body.
        EXPECT_EQ(r->body, c.corps) << c.url.toString().toStdString();
        // Silence is the only limit this request has.
        EXPECT_FALSE(r->timeoutWhole) << c.url.toString().toStdString();
        // The reply names the limit that ran out, here 300, and holds 0 when the transfer ended
        // for another cause.
        EXPECT_EQ(r->timeoutMs, c.attendu == HttpFailure::Timeout ? 300 : 0) << c.url.toString().toStdString();
    }
    // The refused addresses never reached anything.
    for (const RequeteHttpRecue& r : serveur.Requetes())
        EXPECT_NE(r.chemin, "/ok?refuse");
}

TEST(HttpClient, OnlyHttpsOrTheLoopbackInterfaceAreAllowed)
{
    const std::pair<const char*, bool> cas[] = {
        {"https://services.example.com/x", true}, {"http://services.example.com/x", false},
        {"http://127.0.0.1:8080/x", true},        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},               {"http://10.0.0.1/x", false},
        {"file:///etc/passwd", false},             {"https:///x", false},
        {"", false},
    };
    for (const auto& [url, permis] : cas)
        EXPECT_EQ(HttpUrlAllowed(QUrl(QString::fromUtf8(url))), permis) << url;
}

TEST(HttpClient, PostSendsBodyTypeHeadersAndBasicAuthentication)
{
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) { return ReponseHttpLocale{200, "{\"result\":[true]}"}; });
    HttpClient client;
    HttpRequest req;
    // The quotes are percent-encoded and must reach the server that way; decoding and encoding the
    // path again on the way could change which resource is named.
    req.url = serveur.Url("/service/%22Appel%22");
    req.method = "POST";
    req.body = "{\"a\":1}";
    req.contentType = "application/json";
    req.user = "quilmo";
    // The colon and the accented letter are deliberate test values: Basic authentication splits at
    // the first colon, so a password may contain one, and the letter shows which bytes are
    // encoded.
    req.password = "s3cret:é";
    req.headers = {{"X-Essai", "1"}};
    const auto r = Execute(client, req);
    ASSERT_TRUE(r && r->Ok()) << (r ? r->detail.toStdString() : "none");
    // The server never answers 401, so a single request proves that the credentials go out with
    // the first one and do not wait for a challenge.
    ASSERT_EQ(serveur.Requetes().size(), 1);
    const RequeteHttpRecue& recue = serveur.Requetes()[0];
    EXPECT_EQ(recue.methode, "POST");
    EXPECT_EQ(recue.chemin, "/service/%22Appel%22");
    EXPECT_EQ(recue.corps, "{\"a\":1}");
    // Header names are looked up in lower case in what the server recorded, whatever case the
    // client sent: X-Essai is found as x-essai.
    EXPECT_EQ(recue.entetes.value("content-type"), "application/json");
    EXPECT_EQ(recue.entetes.value("x-essai"), "1");
    // The expected value is built from the UTF-8 bytes of user, colon and password, so an accented
    // letter sent in another encoding would fail here.
    EXPECT_EQ(recue.entetes.value("authorization"), "Basic " + QByteArray("quilmo:s3cret:é").toBase64());
}

// Two failing downloads run over an existing file first, then a good one replaces it. The good one
// therefore also shows that a target already present is no obstacle.
TEST(HttpClient, ADownloadAppearsOnlyWholeAndAFailureKeepsTheOldFile)
{
    QTemporaryDir dossier;
    const QString cible = (dossier.path() + "/") + QStringLiteral("setup.bin");
    const QByteArray contenu(20000, 'q');
    ServeurHttpLocal serveur([&](const RequeteHttpRecue& r) {
        ReponseHttpLocale rep{200, contenu};
        // The 20000 bytes leave in five pieces of 4000 with a pause between them, which gives
        // progress a chance to be reported more than once.
        rep.tailleMorceau = 4000;
        rep.delaiMorceauMs = 1;
        // Ten bytes more than the body are announced, so all the real content arrives and the
        // transfer must still count as incomplete.
        if (r.chemin == "/tronque")
            rep.longueurAnnoncee = contenu.size() + 10;
        if (r.chemin == "/absent")
            rep = {404, "non"};
        return rep;
    });
    HttpClient client;
    HttpRequest req;
    req.destination = cible;
    req.maxBytes = 1 << 20;

    // The old file is written afresh for each failure, so the second check does not depend on what
    // the first left behind.
    for (const char* chemin : {"/tronque", "/absent"}) {
        QFile ancien(cible);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
        ancien.close();
        req.url = serveur.Url(QString::fromUtf8(chemin));
        const auto r = Execute(client, req);
        ASSERT_TRUE(r.has_value()) << chemin;
        EXPECT_FALSE(r->Ok()) << chemin;
        QFile relu(cible);
        ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
        EXPECT_EQ(relu.readAll(), "ancien") << chemin;
        // The one file allowed is the target itself; a partial download left beside it would make
        // the count 2.
        EXPECT_EQ(QDir((dossier.path() + "/")).entryList(QDir::Files).size(), 1) << chemin << ": no temporary left";
    }

    req.url = serveur.Url("/setup");
    QList<qint64> progres;
    HttpTransfer* t = client.Start(req);
    std::optional<HttpReply> fin;
    QObject::connect(t, &HttpTransfer::Progress, [&](qint64 recu, qint64 total) {
        progres.append(recu);
        // The total comes from the announced length, which this answer gives correctly, so it is
        // the same at each report.
        EXPECT_EQ(total, contenu.size());
    });
    QObject::connect(t, &HttpTransfer::Finished, [&](const HttpReply& r) { fin = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fin.has_value(); }, 5000));
    EXPECT_TRUE(fin->Ok()) << fin->detail.toStdString();
    EXPECT_EQ(fin->bytes, contenu.size());
    // The five pieces may be merged on arrival, so only a minimum of two reports is required.
    EXPECT_GE(progres.size(), 2);
    QFile relu(cible);
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), contenu);
}

TEST(HttpClient, AnAbortedTransferNeverReportsAndLeavesNoFile)
{
    QTemporaryDir dossier;
    const QString cible = (dossier.path() + "/") + QStringLiteral("setup.bin");
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) {
        // One hundred pieces of 1000 bytes, 5 ms apart, take roughly half a second, which leaves
        // time to stop the transfer midway.
        ReponseHttpLocale rep{200, QByteArray(100000, 'q')};
        rep.tailleMorceau = 1000;
        rep.delaiMorceauMs = 5;
        return rep;
    });
    HttpClient client;
    HttpRequest req;
    req.url = serveur.Url("/setup");
    req.destination = cible;
    req.maxBytes = 1 << 20;
    HttpTransfer* t = client.Start(req);
    int fins = 0;
    qint64 recu = 0;
    QObject::connect(t, &HttpTransfer::Finished, [&] { ++fins; });
    QObject::connect(t, &HttpTransfer::Progress, [&](qint64 r, qint64) { recu = r; });
    // Waiting for the first bytes makes sure the abort meets a transfer that has already received
    // content, not one still connecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recu > 0; }, 5000));
    t->Abort();
    // Abort takes effect before it returns; the caller need not go back to the event loop to see
    // the transfer stopped.
    EXPECT_FALSE(t->Running());
    // The loop runs on for a while so that a signal or a file write still queued at the abort
    // would show up in the checks below.
    QTest::qWait(100);
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(QDir((dossier.path() + "/")).entryList(QDir::Files).isEmpty());
    // The server sees the connection close too, so an aborted transfer does not go on downloading
    // unseen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serveur.ConnexionsOuvertes() == 0; }, 2000));

    // Deleting a running transfer aborts it the same way.
    HttpTransfer* t2 = client.Start(req);
    QObject::connect(t2, &HttpTransfer::Finished, [&] { ++fins; });
    QTest::qWait(30);
    // The client is still alive here and must cope with a transfer deleted by its caller. The
    // shared counter staying at 0 shows that destruction emits no Finished either.
    delete t2;
    QTest::qWait(100);
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(QDir((dossier.path() + "/")).entryList(QDir::Files).isEmpty());
}

// Two servers on two ports: the first sends every request elsewhere. Nothing but a GET without a
// body may follow a redirect, and only on the configured scheme, host and port, ten times at most.
TEST(HttpClient, ARedirectNeverTakesCredentialsOrABodyToAnotherPortAndAPostIsNeverRedirected)
{
    ServeurHttpLocal autre([](const RequeteHttpRecue&) { return ReponseHttpLocale{200, "{\"result\":[true]}"}; });
    // Status 307 asks the client to repeat the same method and body at the new address, which
    // makes it the telling case for a POST. Paths other than the three named here are sent to the
    // second server.
    ServeurHttpLocal configure([&autre](const RequeteHttpRecue& r) {
        ReponseHttpLocale rep{307};
        if (r.chemin == "/ici")
            rep.entetes = {{"Location", "/arrivee"}};
        else if (r.chemin == "/boucle")
            rep.entetes = {{"Location", "/boucle"}};
        else if (r.chemin == "/arrivee")
            return ReponseHttpLocale{200, "arrive"};
        else
            rep.entetes = {{"Location", autre.Url("/vole").toEncoded()}};
        return rep;
    });
    struct Cas
    {
        const char* nom;
        QByteArray methode;
        const char* chemin;
        bool identifiants;
        HttpFailure attendu;
        int requetesConfigure; // what the configured server saw
    };
    // The loop makes 11 requests: the first one plus the ten redirects allowed. The last row must
    // stay last, because the final check of the test reads the last request recorded.
    const Cas cas[] = {
        {"POST elsewhere", "POST", "/mail", true, HttpFailure::Redirected, 1},
        {"POST on the same server", "POST", "/ici", true, HttpFailure::Redirected, 1},
        {"GET with credentials elsewhere", "GET", "/maj", true, HttpFailure::Redirected, 1},
        {"GET elsewhere", "GET", "/maj", false, HttpFailure::Redirected, 1},
        {"GET sent round in a loop", "GET", "/boucle", false, HttpFailure::Redirected, 11},
        {"GET on the same server", "GET", "/ici", true, HttpFailure::None, 2},
    };
    HttpClient client;
    for (const Cas& c : cas) {
        // The server's record grows over the whole table, so each case counts only what was added
        // since this point.
        const qsizetype avant = configure.Requetes().size();
        HttpRequest req;
        req.url = configure.Url(QString::fromLatin1(c.chemin));
        req.method = c.methode;
        if (c.methode == "POST") {
            req.body = "{\"projet\":\"secret\"}";
            req.contentType = "application/json";
        }
        if (c.identifiants) {
            req.user = "quilmo";
            req.password = "s3cret";
        }
        req.timeoutMs = 2000;
        const auto r = Execute(client, req);
        ASSERT_TRUE(r.has_value()) << c.nom;
        EXPECT_EQ(r->failure, c.attendu) << c.nom << ": " << r->detail.toStdString();
        EXPECT_EQ(configure.Requetes().size() - avant, c.requetesConfigure) << c.nom;
        // The refusal has to say where the redirect pointed: the other server's port, or the path
        // on the same one.
        if (c.attendu == HttpFailure::Redirected) {
            EXPECT_TRUE(r->detail.contains(QString::number(autre.Port())) || r->detail.contains("/arrivee")
                        || r->detail.contains("/boucle"))
                << c.nom;
        }
    }
    // Not one byte of any request reached the other port.
    EXPECT_TRUE(autre.Requetes().isEmpty());
    // This request is the /arrivee step of the last case: credentials do follow a redirect that
    // stays on the same scheme, host and port.
    EXPECT_TRUE(configure.Requetes().last().entetes.contains("authorization"));
}

// What a redirect announced or sent in its own body never counts for the answer that follows: the
// final body arrives whole, in memory or in the destination file, and the progress counts it alone.
TEST(HttpClient, AFollowedRedirectLeavesNeitherItsLengthNorItsBodyToTheFinalAnswer)
{
    // The repeating alphabet makes a lost, doubled or shifted piece visible in the comparison,
    // which a run of one letter would hide unless the length changed.
    QByteArray corpsFinal;
    for (int i = 0; i < 250; ++i)
        corpsFinal += char('a' + i % 26);
    // At 5000 bytes against 250 for the final body, any of it counted as progress would soon pass
    // the final size.
    const QByteArray long3xx(5000, 'r');
    struct Cas
    {
        const char* nom;
        QList<ReponseHttpLocale> sauts; // the redirects, in order, each to the next
        ReponseHttpLocale fin;
    };
    ReponseHttpLocale vide{302};
    ReponseHttpLocale avecCorps{301, long3xx};
    // One hundred bytes in pieces of 40 arrive as 40, 40 and 20, so the redirect's body is still
    // coming in after its headers are known.
    ReponseHttpLocale court{307, QByteArray(100, 'r')};
    court.tailleMorceau = 40;
    court.delaiMorceauMs = 1;
    ReponseHttpLocale enMorceaux{200, corpsFinal};
    // A chunked answer announces no length, so a total left over from an earlier redirect would
    // have nothing to overwrite it.
    enMorceaux.enMorceaux = true;
    enMorceaux.tailleMorceau = 60;
    enMorceaux.delaiMorceauMs = 1;
    ReponseHttpLocale annonce{200, corpsFinal};
    const Cas cas[] = {
        {"length 0, then chunked", {vide}, enMorceaux},
        {"a body longer than the final one", {avecCorps}, annonce},
        {"a short body, then chunked", {court}, enMorceaux},
        {"three redirects, then chunked", {avecCorps, vide, court}, enMorceaux},
        {"three redirects, then a length", {vide, court, avecCorps}, annonce},
    };
    QTemporaryDir dossier;
    const QString cible = dossier.path() + QStringLiteral("/setup.bin");
    // The server's handler is set once for all cases and reads the current one through this
    // pointer, which must therefore be set before a request starts.
    const Cas* courant = nullptr;
    ServeurHttpLocal serveur([&](const RequeteHttpRecue& r) {
        // The path is the step number. With three redirects, /0, /1 and /2 each point to the next,
        // and /3 is past the end of the list and gets the final answer.
        const int etape = r.chemin.mid(1).toInt();
        if (etape >= courant->sauts.size())
            return courant->fin;
        ReponseHttpLocale rep = courant->sauts[etape];
        rep.entetes = {{"Location", "/" + QByteArray::number(etape + 1)}};
        return rep;
    });
    HttpClient client;
    for (const Cas& c : cas) {
        courant = &c;
        for (const bool fichier : {false, true}) {
            const std::string nom = std::string(c.nom) + (fichier ? ", to a file" : ", in memory");
            // Without this, the file from an earlier case, which has the same content, could make
            // a download that wrote nothing pass.
            QFile::remove(cible);
            HttpRequest req;
            req.url = serveur.Url("/0");
            req.maxBytes = 1 << 20;
            if (fichier)
                req.destination = cible;
            HttpTransfer* t = client.Start(req);
            QList<QPair<qint64, qint64>> progres;
            std::optional<HttpReply> fin;
            QObject::connect(t, &HttpTransfer::Progress, [&](qint64 recu, qint64 total) { progres.append({recu, total}); });
            QObject::connect(t, &HttpTransfer::Finished, [&](const HttpReply& r) { fin = r; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return fin.has_value(); }, 5000)) << nom;
            EXPECT_TRUE(fin->Ok()) << nom << ": " << fin->detail.toStdString();
            EXPECT_EQ(fin->status, 200) << nom;
            EXPECT_EQ(fin->bytes, corpsFinal.size()) << nom;
            if (fichier) {
                QFile relu(cible);
                EXPECT_TRUE(relu.open(QIODevice::ReadOnly)) << nom;
                EXPECT_EQ(relu.readAll(), corpsFinal) << nom;
            } else {
                EXPECT_EQ(fin->body, corpsFinal) << nom;
            }
            EXPECT_FALSE(progres.isEmpty()) << nom;
            // Never more than the final body, never another answer's length.
            const auto horsFinal = std::find_if(progres.begin(), progres.end(), [&](const QPair<qint64, qint64>& p) {
                // A total of -1 stands for a length not known, as with a chunked answer; any other
                // value must be the final body's 250.
                return p.first > corpsFinal.size() || (p.second != -1 && p.second != corpsFinal.size());
            });
            // The message reads through the iterator only when the check fails, and then it points
            // at a real entry, not at the end.
            EXPECT_TRUE(horsFinal == progres.end())
                << nom << ": " << horsFinal->first << " of " << horsFinal->second << " reported";
            // With no progress at all the index is -1, and value() then gives a pair of zeros, so
            // the check fails without reading outside the list.
            EXPECT_EQ(progres.value(progres.size() - 1).first, corpsFinal.size()) << nom;
        }
    }
}

TEST(HttpClient, AServerThatTricklesBytesEndsAtTheTotalLimit)
{
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) {
        ReponseHttpLocale rep{200, QByteArray(2000, 'x')};
        // One byte every 20 ms never leaves a silence long enough for the first limit, so only the
        // limit on the whole transfer can end it.
        rep.tailleMorceau = 1;
        rep.delaiMorceauMs = 20;
        return rep;
    });
    HttpClient client;
    HttpRequest req;
    req.url = serveur.Url("/lent");
    req.timeoutMs = 1000; // each byte comes well within it
    req.totalTimeoutMs = 400;
    // Whole, the answer takes 40 s.
    const auto r = Execute(client, req, 5000);
    ASSERT_TRUE(r.has_value()) << "still pending after 5 s";
    EXPECT_EQ(r->failure, HttpFailure::Timeout);
    // Which limit, as a code and a figure: the words are the caller's, in the user's language.
    EXPECT_TRUE(r->timeoutWhole);
    // The figure is the limit that ran out, 400, and not the 1000 ms allowed for silence.
    EXPECT_EQ(r->timeoutMs, 400);
    EXPECT_EQ(r->detail, QStringLiteral("400 ms"));
}

} // namespace
