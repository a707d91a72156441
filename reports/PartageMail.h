#pragma once

// Sharing a project by e-mail through the maker's mail service: the program makes one call and the
// service sends the mail itself. The whole contract of that call lives here:
//
//   POST <mail base>/mail/mail_int_v1/WebserviceMail.dll/datasnap/rest/TServerMethods1/%22PartageProjetParMail%22
//   Authorization: Basic <user:password from services.ini>
//   Content-Type: application/json
//
//   {"_parameters":[M,language,"base64"]}
//     M        = {"type":"u_mailQuilmo3D.TMail","id":1,"fields":{"Nom":..,"Prenom":..,"AdresseMail":..,
//                 "Destinataire":..,"NomProjet":..,"PieceJointe":..,"Commentaires":[..]}}
//     language = the current language code (integer)
//     base64   = the project file's bytes, base64 on one line (no line breaks), "" without a file
//
//   answer: {"result":[true]} when the service sent the mail; anything else is a failure.
//
// PieceJointe carries the project file's NAME only: the local path says nothing to the service and
// would tell it the user's folders.

#include "model/ServicesConfig.h"
#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The mail record: the sender, the recipients as typed, the project and the comment lines.
struct TMail
{
    QString Nom;
    QString Prenom;
    QString AdresseMail;
    QString Destinataire; // separated by ';', sent as typed
    QString NomProjet;    // the project's name cleaned for use as a file name
    QString PieceJointe;  // the project file's name, "" when there is none
    QStringList Commentaires;
};

// The service's address under the configured mail base; empty when no base is configured.
QUrl UrlPartageMail(const QUrl& base);
// The JSON body above.
QByteArray CorpsPartageMail(const TMail& mail, int langue, const QByteArray& fichierBase64);
// The service's answer: its boolean, or nothing when the text is not exactly {"result":[bool]}.
std::optional<bool> LitReponsePartageMail(const QByteArray& corps);
// The whole request; url empty when the service is not configured.
HttpRequest RequetePartageMail(const ServicesConfig& services, const TMail& mail, int langue,
                               const QByteArray& fichierBase64);
// True only for a 2xx answer that says the mail was sent.
bool MailEnvoye(const HttpReply& reponse);
// Why nothing reached the service, in the user's words, when the program itself refused it (an
// address neither https nor on this machine, a redirect); "" for any other failure.
QString RaisonRefusPartageMail(const HttpReply& reponse);
// The file's bytes in base64 on one line; "" when the file cannot be read.
QByteArray FichierVersBase64SansLignes(const QString& chemin);
