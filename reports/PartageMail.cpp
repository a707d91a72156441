/*
 * Builds the call that asks the mail service to send a project, and reads its answer.
 * RequetePartageMail assembles the address, the credentials and a JSON body that CorpsPartageMail
 * writes by hand; the HTTP client's reply then goes to MailEnvoye, or to RaisonRefusPartageMail
 * for a message to the user. Nothing is sent from here and no state is kept between calls.
 */
#include "reports/PartageMail.h"

#include "model/MessagesTraduits.h"
#include "platform/NumberFormat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace
{
// A JSON string literal, quotes included, escaped as the JSON writer escapes it.
QByteArray ChaineJson(const QString& s)
{
    // The text is wrapped in a one-element array, since a JSON document needs an array or object
    // at its root, and the two brackets are then cut off: a"b gives ["a\"b"], then "a\"b".
    const QByteArray a = QJsonDocument(QJsonArray{QJsonValue(s)}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}
} // namespace

QUrl UrlPartageMail(const QUrl& base)
{
    if (base.isEmpty() || !base.isValid())
        return {};
    // The quotes around the method name are part of the path, sent percent-encoded.
    return ServiceUrl(base, QStringLiteral("mail/mail_int_v1/WebserviceMail.dll/datasnap/rest/TServerMethods1/"))
        .resolved(QUrl::fromEncoded("%22PartageProjetParMail%22"));
}

QByteArray CorpsPartageMail(const TMail& mail, int langue, const QByteArray& fichierBase64)
{
    // Written by hand so that the members keep this order: a marshaller may read "type" first.
    QByteArray commentaires = "[";
    // The comma goes before each element but the first, so an empty list gives [] and no comma
    // trails.
    for (qsizetype i = 0; i < mail.Commentaires.size(); ++i) {
        if (i > 0)
            commentaires += ',';
        commentaires += ChaineJson(mail.Commentaires.at(i));
    }
    commentaires += ']';
    QByteArray m = "{\"type\":\"u_mailQuilmo3D.TMail\",\"id\":1,\"fields\":{";
    m += "\"Nom\":" + ChaineJson(mail.Nom);
    m += ",\"Prenom\":" + ChaineJson(mail.Prenom);
    m += ",\"AdresseMail\":" + ChaineJson(mail.AdresseMail);
    m += ",\"Destinataire\":" + ChaineJson(mail.Destinataire);
    m += ",\"NomProjet\":" + ChaineJson(mail.NomProjet);
    m += ",\"PieceJointe\":" + ChaineJson(mail.PieceJointe);
    m += ",\"Commentaires\":" + commentaires;
    m += "}}";
    // The service gets its parameters by position: record, language, file. With language 2 and a
    // file holding "ABC" the array ends in ,2,"QUJD"]. Base64 is pure ASCII, so the Latin-1
    // conversion loses nothing.
    return "{\"_parameters\":[" + m + ',' + QByteArray::number(langue) + ','
           + ChaineJson(QString::fromLatin1(fichierBase64)) + "]}";
}

std::optional<bool> LitReponsePartageMail(const QByteArray& corps)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(corps, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // The shape is matched exactly: {"result":[true]} passes, while a second member, a second
    // array element or the string "true" gives nullopt rather than a guess.
    if (o.size() != 1 || !o.value(QStringLiteral("result")).isArray())
        return std::nullopt;
    const QJsonArray r = o.value(QStringLiteral("result")).toArray();
    if (r.size() != 1 || !r.at(0).isBool())
        return std::nullopt;
    return r.at(0).toBool();
}

HttpRequest RequetePartageMail(const ServicesConfig& services, const TMail& mail, int langue,
                               const QByteArray& fichierBase64)
{
    HttpRequest req;
    // Stays empty when no mail base is configured, although the rest of the request is still
    // filled in; callers test the url.
    req.url = UrlPartageMail(services.mailBase);
    req.method = "POST";
    req.contentType = "application/json";
    req.body = CorpsPartageMail(mail, langue, fichierBase64);
    req.user = services.mailUser;
    req.password = services.mailPassword;
    // The answer is a few bytes; the wait covers the service sending the mail.
    req.maxBytes = 4096;
    req.timeoutMs = 60000;
    return req;
}

bool MailEnvoye(const HttpReply& reponse)
{
    if (!reponse.Ok())
        return false;
    const std::optional<bool> r = LitReponsePartageMail(reponse.body);
    // An answer that cannot be read counts as not sent, even with a successful HTTP status.
    return r.value_or(false);
}

QString RaisonRefusPartageMail(const HttpReply& reponse)
{
    switch (reponse.failure) {
    case HttpFailure::UnsafeUrl: {
        // The server as the user wrote it in the services file, not the whole call's address.
        const QString serveur = QUrl(reponse.detail)
                                    .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                              QUrl::RemoveUserInfo)
                                    .toDisplayString();
        // Only scheme, host and port are left in the address shown. If nothing remains after the
        // trimming, the raw detail is shown so that the message still names something.
        return Format(MessagesTraduits::lb_adresseservicerefusee, {serveur.isEmpty() ? reponse.detail : serveur});
    }
    case HttpFailure::Redirected:
        return Format(MessagesTraduits::lb_redirectionrefusee, {reponse.detail});
    default:
        return {};
    }
}

QByteArray FichierVersBase64SansLignes(const QString& chemin)
{
    QFile f(chemin);
    // An unreadable file and an empty one both give an empty result, so a caller who must tell
    // them apart has to check the file itself.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toBase64();
}
