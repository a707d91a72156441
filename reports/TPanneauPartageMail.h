#pragma once

// The panel in which the user shares the current project by e-mail: sender, recipients, comment,
// Send. The project is saved first and its file goes with the record to the maker's mail service;
// the answer arrives later on this thread while the panel stays usable. Closing the panel (or the
// window) during a sending abandons it: no message comes afterwards.

#include "model/ServicesConfig.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class HttpClient;
class HttpTransfer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class THoteModal;
struct TMail;

class TPanneauPartageMail : public QWidget
{
    Q_OBJECT
public:
    explicit TPanneauPartageMail(QWidget* parent = nullptr);
    ~TPanneauPartageMail() override;

    // Shows the panel over the host's overlay; what was typed before is kept.
    void imgExportClick(THoteModal* hote);
    // Saves the current project and starts the sending (nothing without a current project).
    void btEnvoyerMailClick();
    bool EnvoiEnCours() const;
    // The record that Send makes from the fields and the current project.
    TMail MailSaisi() const;

    // Where the service is (tests replace it); read at every Send.
    std::function<ServicesConfig()> Services;
    int DelaiMs = 60000;

    QLineEdit* edMailPrenom() const { return FedMailPrenom; }
    QLineEdit* edMailNom() const { return FedMailNom; }
    QLineEdit* edMailAdresseMail() const { return FedMailAdresseMail; }
    QLineEdit* edMailDestinataire() const { return FedMailDestinataire; }
    QPlainTextEdit* memoMailCommentaires() const { return FmemoMailCommentaires; }
    QPushButton* btEnvoyerMail() const { return FbtEnvoyerMail; }
    QPushButton* btAnnulerMail() const { return FbtAnnulerMail; }
    QProgressBar* AniIndicatorMail() const { return FAniIndicatorMail; }
    QLabel* lbMailNonConfigure() const { return FlbMailNonConfigure; }

Q_SIGNALS:
    // After the result was told to the user (not after an abandoned sending).
    void EnvoiTermine(bool envoye);

private:
    void MajBoutons();
    bool ServiceConfigure() const;
    // What the panel says when the service cannot be used: why the services file was refused, or
    // that none is configured.
    static QString TexteNonConfigure(const ServicesConfig& services);
    // pRaison: why the service was not reached (a redirect), added to the failure's message.
    void FinEnvoiMail(bool envoye, const QString& pRaison = QString());
    void Abandonne();

    QLineEdit* FedMailPrenom = nullptr;
    QLineEdit* FedMailNom = nullptr;
    QLineEdit* FedMailAdresseMail = nullptr;
    QLineEdit* FedMailDestinataire = nullptr;
    QPlainTextEdit* FmemoMailCommentaires = nullptr;
    QPushButton* FbtEnvoyerMail = nullptr;
    QPushButton* FbtAnnulerMail = nullptr;
    QProgressBar* FAniIndicatorMail = nullptr;
    QLabel* FlbMailNonConfigure = nullptr;
    HttpClient* FClient = nullptr;
    QPointer<HttpTransfer> FEnvoi;
    QPointer<THoteModal> FHote;
};

// The main window's panel, created in its modal layer at the first click of the mail button.
TPanneauPartageMail* PanneauPartageMail();
