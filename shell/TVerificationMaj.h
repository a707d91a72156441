#pragma once

// The update check: the timer's silent one (speaks only when an update exists) and the one started by
// hand from the settings page (says every outcome). Each check keeps its own flag and its own
// transfer, so a check by hand started during the silent one still reports. Closing the window
// deletes this object, which aborts every transfer: no handler runs afterwards.

#include "model/ServicesConfig.h"
#include "model/VerificationMaj.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <cstdint>
#include <functional>

class HttpClient;
struct HttpReply;

class TVerificationMaj : public QObject
{
    Q_OBJECT
public:
    explicit TVerificationMaj(QObject* parent = nullptr);
    ~TVerificationMaj() override;

    // Replaceable for tests: the machine's network state, the services and the own version.
    std::function<uint8_t()> NetworkStatus;
    std::function<ServicesConfig()> Services;
    QString VersionLocale;
    int DelaiMs = 15000;      // without a byte
    int DelaiTotalMs = 15000; // the whole check, however slowly the server sends

    void VerificationMaj(bool silencieuse);
    int ChecksEnCours() const { return FEnCours; }
    // The moment of the last successful check of this run (invalid when none).
    QDateTime DateDerniereVerification() const { return FDateDerniereVerification; }
    // Running, and when the last check succeeded and the last one failed: the settings page's status.
    TEtatVerificationMaj Etat() const;

Q_SIGNALS:
    // A check began or ended: the settings page's status text is to be written again.
    void StatutChange();
    // The user accepted a newer version: the installer's address and the descriptor.
    void TelechargementDemande(const QUrl& adresse, const TDescripteurMaj& descripteur);
    void CheckTermine();

private:
    void FinDeVerification(bool silencieuse, const HttpReply& r, const QUrl& base);
    // A failed check: the status says so at once, the user (unless silent) why.
    void Echec(bool silencieuse, const QString& texte, const QString& details = QString());

    HttpClient* FClient;
    QDateTime FDateDerniereVerification;
    QDateTime FDateDernierEchec;
    int FEnCours = 0;
};
