// The mail service call against our own loopback server: each field of the record read back from
// the body on its own, the answer read strictly, and every way the call can fail.
#include "common/ServeurHttpLocal.h"
#include "reports/PartageMail.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace
{

// Runs the request on a client of its own and pumps the event loop until Finished arrives or ms
// milliseconds have passed. An empty optional means that no end was signalled at all, which is
// different from a reply that carries a failure, so callers assert has_value() before reading the
// result.
std::optional<HttpReply> Envoie(const HttpRequest& req, int ms = 5000)
{
    HttpClient client;
    HttpTransfer* t = client.Start(req);
    std::optional<HttpReply> fin;
    // The reply is copied into fin, because the client and its transfer end with this function.
    QObject::connect(t, &HttpTransfer::Finished, [&fin](const HttpReply& r) { fin = r; });
    QElapsedTimer chrono;
    chrono.start();
    // qWait processes events between two looks at fin; a plain sleep would hold up the signal the
    // loop is waiting for.
    while (!fin && chrono.elapsed() < ms)
        QTest::qWait(5);
    return fin;
}

// The password contains a colon on purpose: in Basic credentials only the first colon separates
// user from password, so the header check shows that the second one goes through untouched.
ServicesConfig Services(const ServeurHttpLocal& s, const QString& sousChemin = QStringLiteral("/"))
{
    ServicesConfig c;
    c.mailBase = s.Url(sousChemin);
    c.mailUser = QStringLiteral("quilmo");
    c.mailPassword = QStringLiteral("s3cr:t");
    return c;
}

// Accented letters and a quoted nickname make the JSON writer prove its UTF-8 and its escaping.
// Commentaires stays unset here; the first test fills it for each case.
TMail MailExemple()
{
    TMail m;
    m.Nom = QStringLiteral("Dupré");
    m.Prenom = QStringLiteral("Zoé \"Zo\"");
    m.AdresseMail = QStringLiteral("zoe@example.org");
    m.Destinataire = QStringLiteral("a@example.org;b@example.org");
    m.NomProjet = QStringLiteral("Tour_B");
    m.PieceJointe = QStringLiteral("0123456789abcdef0123456789abcdef.xml");
    return m;
}

TEST(PartageMail, TheServiceReceivesEachFieldTheLanguageAndTheFileInOneCall)
{
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) { return ReponseHttpLocale(200, "{\"result\":[true]}"); });
    // Bytes a text encoder would spoil, and long enough for a line-wrapping base64.
    QByteArray fichier;
    // 300 bytes run through all 256 values, zero, CR and LF included, then start again. They give
    // 400 base64 characters, far beyond the 76 columns at which a wrapping encoder breaks its
    // lines.
    for (int i = 0; i < 300; ++i)
        fichier += char(i % 256);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("projet.xml"));
    {
        // The inner block closes the file, and so flushes it, before it is read back for encoding.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fichier);
    }
    const QByteArray b64 = FichierVersBase64SansLignes(chemin);
    EXPECT_FALSE(b64.contains('\n') || b64.contains('\r'));

    struct Cas
    {
        const char* nom;
        QStringList commentaires;
    } cas[] = {
        {"empty memo", {}},
        {"three lines", {QStringLiteral("Bonjour,"), QString(), QStringLiteral("voici le projet — cordialement")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TMail m = MailExemple();
        m.Commentaires = c.commentaires;
        const auto rep = Envoie(RequetePartageMail(Services(serveur, QStringLiteral("/base")), m, 2, b64));
        ASSERT_TRUE(rep.has_value());
        EXPECT_TRUE(MailEnvoye(*rep));
        const RequeteHttpRecue& r = serveur.Requetes().last();
        EXPECT_EQ(r.methode, "POST");
        // The base is given as "/base" without a final slash and must still be joined to the
        // service path by one. The quotes around the method name have to arrive percent-encoded.
        EXPECT_EQ(r.chemin,
                  "/base/mail/mail_int_v1/WebserviceMail.dll/datasnap/rest/TServerMethods1/%22PartageProjetParMail%22");
        EXPECT_EQ(r.entetes.value("authorization"), "Basic " + QByteArray("quilmo:s3cr:t").toBase64());
        EXPECT_TRUE(r.entetes.value("content-type").startsWith("application/json"));

        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(r.corps, &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError) << r.corps.toStdString();
        const QJsonArray params = doc.object().value("_parameters").toArray();
        ASSERT_EQ(params.size(), 3);
        const QJsonObject mail = params.at(0).toObject();
        EXPECT_EQ(mail.value("type").toString(), "u_mailQuilmo3D.TMail");
        EXPECT_EQ(mail.value("id").toInt(), 1);
        const QJsonObject champs = mail.value("fields").toObject();
        // Six texts and the memo make seven; a field added to or dropped from the record shows
        // here even if the others are right.
        EXPECT_EQ(champs.size(), 7);
        EXPECT_EQ(champs.value("Nom").toString(), m.Nom);
        EXPECT_EQ(champs.value("Prenom").toString(), m.Prenom);
        EXPECT_EQ(champs.value("AdresseMail").toString(), m.AdresseMail);
        EXPECT_EQ(champs.value("Destinataire").toString(), m.Destinataire);
        EXPECT_EQ(champs.value("NomProjet").toString(), m.NomProjet);
        EXPECT_EQ(champs.value("PieceJointe").toString(), m.PieceJointe);
        ASSERT_TRUE(champs.value("Commentaires").isArray());
        // The lines are compared as a list, so the empty middle line must survive as an element of
        // its own and the order must hold.
        QStringList lus;
        for (const QJsonValue& v : champs.value("Commentaires").toArray())
            lus << v.toString();
        EXPECT_EQ(lus, c.commentaires);
        // The default of -1 keeps a missing or non-numeric language from passing for a number.
        EXPECT_EQ(params.at(1).toInt(-1), 2);
        ASSERT_TRUE(params.at(2).isString());
        EXPECT_EQ(QByteArray::fromBase64(params.at(2).toString().toLatin1()), fichier);
        EXPECT_FALSE(params.at(2).toString().contains('\n'));
        // The record's members in the marshaller's order: type, id, fields.
        EXPECT_TRUE(r.corps.startsWith("{\"_parameters\":[{\"type\":\"u_mailQuilmo3D.TMail\",\"id\":1,\"fields\":{\"Nom\""))
            << r.corps.left(80).toStdString();
    }
    // One request per case: a retry or a preliminary call would raise the count.
    EXPECT_EQ(serveur.Requetes().size(), 2);
}

TEST(PartageMail, OnlyAnAnswerSayingTrueIsASentMail)
{
    // The server's handler holds both variables by reference; the loop sets them before sending,
    // so one server plays all the answers.
    QByteArray reponse;
    int statut = 200;
    ServeurHttpLocal serveur([&](const RequeteHttpRecue&) { return ReponseHttpLocale(statut, reponse); });
    // An empty lu means that the body does not have the strict form, false that the service
    // refused in good form. Neither counts as sent, and the 500 line shows that a body saying true
    // is not enough without the right status.
    struct Cas
    {
        int statut;
        QByteArray corps;
        std::optional<bool> lu; // what the answer reader makes of the body
        bool envoye;
    } cas[] = {
        {200, "{\"result\":[true]}", true, true},
        {200, " { \"result\" : [ true ] }\n", true, true},
        {200, "{\"result\":[false]}", false, false},
        {500, "{\"result\":[true]}", true, false},
        {200, "", std::nullopt, false},
        {200, "{\"result\":true}", std::nullopt, false},
        {200, "{\"result\":[\"true\"]}", std::nullopt, false},
        {200, "{\"result\":[1]}", std::nullopt, false},
        {200, "{\"result\":[true,true]}", std::nullopt, false},
        {200, "{\"result\":[]}", std::nullopt, false},
        {200, "{\"result\":[true],\"error\":\"x\"}", std::nullopt, false},
        {200, "[true]", std::nullopt, false},
        {200, "{\"result\":[true]", std::nullopt, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.corps.toStdString() + " / " + std::to_string(c.statut));
        EXPECT_EQ(LitReponsePartageMail(c.corps), c.lu);
        statut = c.statut;
        reponse = c.corps;
        const auto rep = Envoie(RequetePartageMail(Services(serveur), MailExemple(), 1, "AAAA"));
        ASSERT_TRUE(rep.has_value());
        EXPECT_EQ(MailEnvoye(*rep), c.envoye);
    }
}

TEST(PartageMail, ATimeoutAClosedPortOrADroppedConnectionIsAFailure)
{
    ServeurHttpLocal serveur([](const RequeteHttpRecue& r) {
        // The ordinary answer would be accepted as a sent mail, so a path that wrongly got through
        // would show up in the MailEnvoye check.
        ReponseHttpLocale rep(200, "{\"result\":[true]}");
        if (r.chemin.startsWith("/jamais"))
            rep.jamais = true;
        else if (r.chemin.startsWith("/coupe"))
            rep.fermeSansReponse = true;
        return rep;
    });
    ServicesConfig ferme;
    ferme.mailBase = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(PortFerme()));
    struct Cas
    {
        const char* nom;
        ServicesConfig services;
        HttpFailure attendu;
    } cas[] = {
        {"timeout", Services(serveur, QStringLiteral("/jamais/")), HttpFailure::Timeout},
        {"closed port", ferme, HttpFailure::Network},
        {"dropped", Services(serveur, QStringLiteral("/coupe/")), HttpFailure::Network},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        HttpRequest req = RequetePartageMail(c.services, MailExemple(), 1, "AAAA");
        // Well below the 5000 ms of Envoie, so the request's own timeout ends the wait and a reply
        // with its failure comes back instead of an empty optional.
        req.timeoutMs = 300;
        const auto rep = Envoie(req);
        ASSERT_TRUE(rep.has_value());
        EXPECT_EQ(rep->failure, c.attendu);
        EXPECT_FALSE(MailEnvoye(*rep));
    }
}

TEST(PartageMail, NoServiceGivesNoAddressAndAnUnreadableFileNoText)
{
    EXPECT_TRUE(UrlPartageMail(QUrl()).isEmpty());
    EXPECT_TRUE(RequetePartageMail(ServicesConfig(), MailExemple(), 1, {}).url.isEmpty());
    EXPECT_TRUE(FichierVersBase64SansLignes(QStringLiteral("/nonexistent/projet.xml")).isEmpty());
    // The body still carries an empty text for a missing file.
    const QJsonDocument doc = QJsonDocument::fromJson(CorpsPartageMail(MailExemple(), 1, {}));
    // The default "x" would come back if the third parameter were absent or not a string, so
    // getting "" proves that an empty string is really there.
    EXPECT_EQ(doc.object().value("_parameters").toArray().at(2).toString("x"), "");
}

} // namespace
