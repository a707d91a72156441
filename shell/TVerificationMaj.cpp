#include "shell/TVerificationMaj.h"

#include "model/MessagesTraduits.h"
#include "platform/FileRoutines.h"
#include "platform/HttpClient.h"
#include "platform/NetworkState.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramVersion.h"
#include "shell/Dialogues.h"

namespace
{

// What a failed transfer's details fold says, in the user's language.
QString DetailEchec(const HttpReply& r)
{
    if (r.failure == HttpFailure::Redirected)
        return Format(MessagesTraduits::lb_redirectionrefusee, {r.detail});
    if (r.failure == HttpFailure::Timeout)
        return Format(r.timeoutWhole ? MessagesTraduits::lb_delaitotaldepasse : MessagesTraduits::lb_delaisansreponse,
                      {QString::number(r.timeoutMs)});
    return r.detail;
}

} // namespace

TVerificationMaj::TVerificationMaj(QObject* parent)
    : QObject(parent),
      NetworkStatus(&GetNetworkStatus),
      Services([] { return ReadServicesConfig(GetCheminDonneesUtilisateur(QString())); }),
      VersionLocale(GetVersionLogiciel(4)),
      FClient(new HttpClient(this))
{
}

TVerificationMaj::~TVerificationMaj() = default;

TEtatVerificationMaj TVerificationMaj::Etat() const
{
    return {FEnCours > 0, FDateDerniereVerification, FDateDernierEchec};
}

void TVerificationMaj::Echec(bool silencieuse, const QString& texte, const QString& details)
{
    FDateDernierEchec = QDateTime::currentDateTime();
    Q_EMIT StatutChange();
    if (!silencieuse)
        AfficheErreur(texte, details);
}

void TVerificationMaj::VerificationMaj(bool silencieuse)
{
    if (!(NetworkStatus() & nsEnLigne)) {
        FDateDernierEchec = QDateTime::currentDateTime();
        Q_EMIT StatutChange();
        if (!silencieuse)
            AfficheAvertissement(MessagesTraduits::lb_pasdeconnexion);
        Q_EMIT CheckTermine();
        return;
    }
    const ServicesConfig services = Services();
    const QUrl descripteur = ServiceUrl(services.updateBase, QStringLiteral("logiciel/live.xml"));
    if (descripteur.isEmpty()) {
        FDateDernierEchec = QDateTime::currentDateTime();
        Q_EMIT StatutChange();
        // A file that could not be read says why; no file at all is "not configured".
        if (!silencieuse && !services.error.isEmpty())
            AfficheErreur(services.error);
        else if (!silencieuse)
            AfficheInformation(MessagesTraduits::lb_majnonconfiguree);
        Q_EMIT CheckTermine();
        return;
    }
    HttpRequest req;
    req.url = descripteur;
    req.timeoutMs = DelaiMs;
    req.totalTimeoutMs = DelaiTotalMs;
    req.maxBytes = TailleMaxDescripteurMaj;
    HttpTransfer* t = FClient->Start(req);
    ++FEnCours;
    Q_EMIT StatutChange();
    const QUrl base = services.updateBase;
    connect(t, &HttpTransfer::Finished, this, [this, t, silencieuse, base](const HttpReply& r) {
        t->deleteLater();
        --FEnCours;
        FinDeVerification(silencieuse, r, base);
        Q_EMIT CheckTermine();
    });
}

void TVerificationMaj::FinDeVerification(bool silencieuse, const HttpReply& r, const QUrl& base)
{
    TDescripteurMaj d;
    if (!r.Ok()) {
        Echec(silencieuse, MessagesTraduits::lb_erreurmaj, DetailEchec(r));
        return;
    }
    if (!LectureXmlMaj(r.body, d)) {
        Echec(silencieuse, MessagesTraduits::lb_erreurmaj);
        return;
    }
    // "beta", or nothing at all: not a version to compare ours with.
    if (!VersionLisible(d.FVersion)) {
        Echec(silencieuse, Format(MessagesTraduits::lb_majversionillisible, {TexteServeurAffichable(d.FVersion)}));
        return;
    }
    const bool aJour = EstVersionAJour(VersionLocale, d.FVersion);
    // A newer version whose installer is not named by one plain segment is not offered.
    if (!aJour && !NomTelechargementValide(d.FNomTelechargement)) {
        Echec(silencieuse, MessagesTraduits::lb_erreurmaj);
        return;
    }
    FDateDerniereVerification = QDateTime::currentDateTime();
    Q_EMIT StatutChange();
    if (!aJour) {
        const QString texte = Format(MessagesTraduits::lb_nouvelleversion,
                                     {TexteServeurAffichable(d.FNomLogiciel), d.FVersion, TexteServeurAffichable(d.FDate)});
        if (DemandeOuiNonAnnuler(texte) == mbYes)
            Q_EMIT TelechargementDemande(ServiceUrl(base, QStringLiteral("logiciel/")
                                                              + QString::fromLatin1(QUrl::toPercentEncoding(d.FNomTelechargement))),
                                         d);
        return;
    }
    if (!silencieuse)
        AfficheInformation(MessagesTraduits::lb_versionajour);
}
