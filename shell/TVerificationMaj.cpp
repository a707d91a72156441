#include "shell/TVerificationMaj.h"

#include "model/MessagesTraduits.h"
#include "platform/FileRoutines.h"
#include "platform/HttpClient.h"
#include "platform/NetworkState.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramVersion.h"
#include "shell/Dialogues.h"

TVerificationMaj::TVerificationMaj(QObject* parent)
    : QObject(parent),
      NetworkStatus(&GetNetworkStatus),
      Services([] { return ReadServicesConfig(GetCheminDonneesUtilisateur(QString())); }),
      VersionLocale(GetVersionLogiciel(4)),
      FClient(new HttpClient(this))
{
}

TVerificationMaj::~TVerificationMaj() = default;

void TVerificationMaj::VerificationMaj(bool silencieuse)
{
    Q_EMIT StatutChange();
    if (!(NetworkStatus() & nsEnLigne)) {
        if (!silencieuse)
            AfficheAvertissement(MessagesTraduits::lb_pasdeconnexion);
        Q_EMIT CheckTermine();
        return;
    }
    const ServicesConfig services = Services();
    const QUrl descripteur = ServiceUrl(services.updateBase, QStringLiteral("logiciel/live.xml"));
    if (descripteur.isEmpty()) {
        if (!silencieuse)
            AfficheInformation(MessagesTraduits::lb_majnonconfiguree);
        Q_EMIT CheckTermine();
        return;
    }
    HttpRequest req;
    req.url = descripteur;
    req.timeoutMs = DelaiMs;
    req.maxBytes = TailleMaxDescripteurMaj;
    HttpTransfer* t = FClient->Start(req);
    ++FEnCours;
    const QUrl base = services.updateBase;
    connect(t, &HttpTransfer::Finished, this, [this, t, silencieuse, base](const HttpReply& r) {
        t->deleteLater();
        --FEnCours;
        TDescripteurMaj d;
        const bool erreur = !r.Ok() || !LectureXmlMaj(r.body, d);
        FinDeVerification(silencieuse, erreur, d, base);
        Q_EMIT CheckTermine();
    });
}

void TVerificationMaj::FinDeVerification(bool silencieuse, bool erreur, const TDescripteurMaj& d, const QUrl& base)
{
    const bool aJour = !erreur && EstVersionAJour(VersionLocale, d.FVersion);
    // A newer version whose installer name would leave the update folder is not offered.
    if (erreur || (!aJour && !NomTelechargementValide(d.FNomTelechargement))) {
        if (!silencieuse)
            AfficheErreur(MessagesTraduits::lb_erreurmaj);
        return;
    }
    FDateDerniereVerification = QDateTime::currentDateTime();
    Q_EMIT StatutChange();
    if (!aJour) {
        const QString texte = Format(MessagesTraduits::lb_nouvelleversion, {d.FNomLogiciel, d.FVersion, d.FDate});
        if (DemandeOuiNonAnnuler(texte) == mbYes)
            Q_EMIT TelechargementDemande(ServiceUrl(base, QStringLiteral("logiciel/") + d.FNomTelechargement), d);
        return;
    }
    if (!silencieuse)
        AfficheInformation(MessagesTraduits::lb_versionajour);
}
