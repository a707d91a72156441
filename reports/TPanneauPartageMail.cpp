/*
 * Builds the panel that mails the current project and runs the sending from the form to the
 * answer. PanneauPartageMail creates one panel in the main window's modal layer, and
 * imgExportClick shows it there. btEnvoyerMailClick saves the project, reads the file back, starts
 * the HTTP transfer and keeps it in FEnvoi. That pointer is the shared state: MajBoutons derives
 * the buttons and the progress bar from it, so it has to be called after each change of FEnvoi. A
 * transfer ends either in FinEnvoiMail, which reports the result, or in Abandonne when the host
 * closes.
 */
#include "reports/TPanneauPartageMail.h"

#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "platform/FileRoutines.h"
#include "platform/HttpClient.h"
#include "reports/PartageMail.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TablePages.h"

#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// A given style replaces the default one whole, so it has to set the text colour itself.
QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte, const QString& style = QString())
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setWordWrap(true);
    l->setStyleSheet(style.isEmpty() ? QStringLiteral("color: %1;").arg(CouleursQuilmo::Texte.name()) : style);
    return l;
}

QLineEdit* Saisie(QWidget* parent, const char* nom)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, bool accent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(110);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; "
                                    "padding: 7px 16px; } QPushButton:focus { border: 2px solid %3; }"
                                    "QPushButton:disabled { background: %4; color: white; }")
                         .arg(accent ? CouleursQuilmo::Accent.name() : CouleursQuilmo::Fond.name(),
                              accent ? QStringLiteral("white") : CouleursQuilmo::Texte.name(),
                              CouleursQuilmo::Texte.name(), CouleursQuilmo::Inactif.name()));
    return b;
}

// A QPointer turns null when the panel is destroyed along with its parent, so the next request
// builds a new one instead of using a dead pointer.
QPointer<TPanneauPartageMail> LePanneau;

// The mail button of the header opens the panel in the main window's modal layer.
const bool enregistre = EnregistreActionEntete(beExport, [] {
    if (TPanneauPartageMail* p = PanneauPartageMail())
        p->imgExportClick(RouteurCourant->HoteModal());
});
// The constant exists for its initialiser, which registers the callback while the program's
// globals are set up. The callback is called for the creation alone and drops the returned
// pointer.
const bool cree = EnregistreCreationPanneau([] { PanneauPartageMail(); });
} // namespace

TPanneauPartageMail* PanneauPartageMail()
{
    // Without a router or its modal host nothing is created and the result is null, so callers
    // must test it. Later calls give the same panel, which keeps what was typed.
    if (!LePanneau && RouteurCourant && RouteurCourant->HoteModal())
        LePanneau = new TPanneauPartageMail(RouteurCourant->HoteModal());
    return LePanneau;
}

// Services is a function rather than a stored result: the configuration is read again at each use,
// so a change is seen without rebuilding the panel.
TPanneauPartageMail::TPanneauPartageMail(QWidget* parent)
    : QWidget(parent),
      Services([] { return ReadServicesConfig(GetCheminDonneesUtilisateur(QString())); }),
      FClient(new HttpClient(this))
{
    setObjectName(QStringLiteral("lyPartagerParMail"));
    // A QWidget subclass paints a style sheet background only with this attribute. The selector by
    // object name keeps the white, rounded style off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#lyPartagerParMail { background: white; border-radius: 6px; }"));
    auto* ombre = new QGraphicsDropShadowEffect(this);
    ombre->setBlurRadius(18);
    ombre->setOffset(0, 3);
    ombre->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(ombre);
    setFixedWidth(480);
    hide();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 20, 24, 20);
    l->setSpacing(6);
    l->addWidget(Libelle(this, "lbPartagerParMailTitre", QStringLiteral("Partager le projet par mail"),
                         QStringLiteral("font-size: 13pt; font-weight: bold; color: %1;").arg(CouleursQuilmo::Accent.name())));
    FlbMailNonConfigure = Libelle(this, "lbMailNonConfigure", QString(),
                                  QStringLiteral("color: %1; font-style: italic;").arg(CouleursQuilmo::Secondaire.name()));
    // Set from a message at each showing: not a form text.
    FlbMailNonConfigure->setProperty("NePasTraduire", true);
    FlbMailNonConfigure->hide();
    l->addWidget(FlbMailNonConfigure);

    auto* noms = new QHBoxLayout();
    auto* colPrenom = new QVBoxLayout();
    colPrenom->addWidget(Libelle(this, "lbMailPrenom", QStringLiteral("Prénom")));
    colPrenom->addWidget(FedMailPrenom = Saisie(this, "edMailPrenom"));
    auto* colNom = new QVBoxLayout();
    colNom->addWidget(Libelle(this, "lbMailNom", QStringLiteral("Nom")));
    colNom->addWidget(FedMailNom = Saisie(this, "edMailNom"));
    noms->addLayout(colPrenom);
    noms->addLayout(colNom);
    l->addLayout(noms);
    l->addWidget(Libelle(this, "lbMailAdresseMail", QStringLiteral("Emetteur (Adresse mail)")));
    l->addWidget(FedMailAdresseMail = Saisie(this, "edMailAdresseMail"));
    l->addWidget(Libelle(this, "lbMailDestinataire", QStringLiteral("Destinataires (adresse mail)")));
    l->addWidget(FedMailDestinataire = Saisie(this, "edMailDestinataire"));
    FedMailDestinataire->setPlaceholderText(QStringLiteral("Adresse mail de votre (vos) destinataire(s)"));
    l->addWidget(Libelle(this, "lbMailSeparateur", QStringLiteral("Séparer les destinataires par un point-virgule ;"),
                         QStringLiteral("color: %1; font-size: 8pt;").arg(CouleursQuilmo::Secondaire.name())));
    l->addWidget(Libelle(this, "lbMailCommentaires", QStringLiteral("Commentaires")));
    FmemoMailCommentaires = new QPlainTextEdit(this);
    FmemoMailCommentaires->setObjectName(QStringLiteral("memoMailCommentaires"));
    FmemoMailCommentaires->setFixedHeight(110);
    l->addWidget(FmemoMailCommentaires);

    auto* pied = new QHBoxLayout();
    FAniIndicatorMail = new QProgressBar(this);
    FAniIndicatorMail->setObjectName(QStringLiteral("AniIndicatorMail"));
    FAniIndicatorMail->setRange(0, 0); // turning, no amount
    FAniIndicatorMail->setTextVisible(false);
    FAniIndicatorMail->setFixedWidth(90);
    FAniIndicatorMail->hide();
    pied->addWidget(FAniIndicatorMail);
    pied->addStretch(1);
    FbtAnnulerMail = Bouton(this, "btAnnulerMail", QStringLiteral("Fermer"), false);
    FbtEnvoyerMail = Bouton(this, "btEnvoyerMail", QStringLiteral("Envoyer"), true);
    pied->addWidget(FbtAnnulerMail);
    pied->addWidget(FbtEnvoyerMail);
    l->addSpacing(8);
    l->addLayout(pied);

    // Only the recipient decides whether sending is possible; the sender's name and address may
    // stay empty.
    connect(FedMailDestinataire, &QLineEdit::textChanged, this, [this] { MajBoutons(); });
    connect(FbtEnvoyerMail, &QPushButton::clicked, this, [this] { btEnvoyerMailClick(); });
    // Closing goes through the host, which owns the overlay; FHote is null until the panel has
    // been shown once.
    connect(FbtAnnulerMail, &QPushButton::clicked, this, [this] {
        if (FHote)
            FHote->Ferme();
    });
    // Sets the first state: no recipient yet, so the send button starts disabled.
    MajBoutons();
}

TPanneauPartageMail::~TPanneauPartageMail()
{
    // The client and its transfers go with the panel; a late answer reaches nobody.
    if (FEnvoi)
        FEnvoi->Abort();
}

bool TPanneauPartageMail::EnvoiEnCours() const
{
    return FEnvoi && FEnvoi->Running();
}

bool TPanneauPartageMail::ServiceConfigure() const
{
    return !UrlPartageMail(Services ? Services().mailBase : QUrl()).isEmpty();
}

QString TPanneauPartageMail::TexteNonConfigure(const ServicesConfig& services)
{
    // An error met while reading the configuration is more precise than the general message and
    // takes its place.
    return services.error.isEmpty() ? MessagesTraduits::lb_mailnonconfigure : services.error;
}

void TPanneauPartageMail::MajBoutons()
{
    // While a transfer runs both buttons are off, so a second one cannot be started and the
    // panel's own button cannot close it.
    const bool enCours = EnvoiEnCours();
    FbtEnvoyerMail->setEnabled(!enCours && !FedMailDestinataire->text().isEmpty());
    FbtAnnulerMail->setEnabled(!enCours);
    FAniIndicatorMail->setVisible(enCours);
}

void TPanneauPartageMail::imgExportClick(THoteModal* hote)
{
    if (!hote)
        return;
    // Connects once per host: doing it at each opening would pile up connections, and one closing
    // would call Abandonne several times.
    if (FHote != hote) {
        FHote = hote;
        connect(hote, &THoteModal::Fermeture, this, [this] { Abandonne(); });
    }
    const ServicesConfig services = Services ? Services() : ServicesConfig();
    const bool configure = !UrlPartageMail(services.mailBase).isEmpty();
    FlbMailNonConfigure->setText(configure ? QString() : TexteNonConfigure(services));
    FlbMailNonConfigure->setVisible(!configure);
    MajBoutons();
    // The notice above may just have appeared or gone, which changes the height, so the size is
    // settled before the host shows the panel.
    adjustSize();
    hote->OverlayShow(this);
    FedMailDestinataire->setFocus();
}

TMail TPanneauPartageMail::MailSaisi() const
{
    TMail m;
    m.Nom = FedMailNom->text();
    m.Prenom = FedMailPrenom->text();
    m.AdresseMail = FedMailAdresseMail->text();
    m.Destinataire = FedMailDestinataire->text();
    if (ProjetCourant) {
        // The attachment takes this name and the exchange file's extension.
        const QString extension = QStringLiteral(".qm3d");
        // The name is made valid and bounded with the extension counted in, then the five
        // characters of ".qm3d" are taken off, so NomProjet goes without an extension yet leaves
        // space for it.
        m.NomProjet = NomFichierBorne(NomFichierValide(ProjetCourant->NomProjet()), extension).chopped(extension.size());
        const QString chemin = CheminFichierProjet(ProjetCourant);
        // PieceJointe stays empty unless the file is on disk, which is why btEnvoyerMailClick
        // saves before it calls this method.
        if (!chemin.isEmpty() && QFileInfo::exists(chemin))
            m.PieceJointe = QFileInfo(chemin).fileName();
    }
    // Splitting an empty text would give a list of one empty line, so the test keeps Commentaires
    // empty.
    const QString texte = FmemoMailCommentaires->toPlainText();
    if (!texte.isEmpty())
        m.Commentaires = texte.split(QLatin1Char('\n'));
    return m;
}

void TPanneauPartageMail::btEnvoyerMailClick()
{
    // The conditions are tested here too, as this method does not rely on the button's state;
    // ProjetCourant in particular plays no part in MajBoutons.
    if (!ProjetCourant || EnvoiEnCours() || FedMailDestinataire->text().isEmpty())
        return;
    // Read again, since the configuration may have changed since the panel was opened.
    const ServicesConfig services = Services ? Services() : ServicesConfig();
    if (UrlPartageMail(services.mailBase).isEmpty()) {
        FlbMailNonConfigure->setText(TexteNonConfigure(services));
        FlbMailNonConfigure->show();
        AfficheErreur(TexteNonConfigure(services));
        return;
    }
    // What goes is what is on disk: a project that could not be saved is not sent in an older state.
    if (!DataModuleQuilmo || !DataModuleQuilmo->SaveXmlProjet(ProjetCourant)) {
        AfficheErreur(MessagesTraduits::lb_mailprojetnonenregistre,
                      DataModuleQuilmo ? DataModuleQuilmo->Erreurs().join(QLatin1Char('\n')) : QString());
        return;
    }
    const QString chemin = CheminFichierProjet(ProjetCourant);
    const QByteArray fichier = chemin.isEmpty() ? QByteArray() : FichierVersBase64SansLignes(chemin);
    // An empty result, from a missing path or from the reading, stops the sending, so no mail
    // leaves without its project.
    if (fichier.isEmpty()) {
        AfficheErreur(MessagesTraduits::lb_mailprojetnonenregistre, chemin);
        return;
    }
    HttpRequest req = RequetePartageMail(services, MailSaisi(), SystemeCourant ? SystemeCourant->CurrentLanguage() : 1,
                                         fichier);
    req.timeoutMs = DelaiMs;
    HttpTransfer* t = FClient->Start(req);
    // Kept before MajBoutons runs, which reads it to lock the buttons and show the progress bar.
    FEnvoi = t;
    // deleteLater is used because the transfer is still emitting its signal here; deleting it at
    // once would destroy the sender during the call. With this as context, the connection ends
    // with the panel.
    connect(t, &HttpTransfer::Finished, this, [this, t](const HttpReply& r) {
        t->deleteLater();
        FinEnvoiMail(MailEnvoye(r), RaisonRefusPartageMail(r));
    });
    MajBoutons();
}

void TPanneauPartageMail::FinEnvoiMail(bool envoye, const QString& pRaison)
{
    // Cleared before the buttons are updated, so they come back whatever the transfer still
    // reports, and before the message is shown.
    FEnvoi = nullptr;
    MajBoutons();
    if (envoye)
        AfficheInformation(MessagesTraduits::lb_mailenvoyeavecsucces);
    else if (pRaison.isEmpty())
        AfficheErreur(MessagesTraduits::lb_erreurlorsdelenvoiedemail);
    else
        AfficheErreur(MessagesTraduits::lb_erreurlorsdelenvoiedemail + QStringLiteral("\n\n") + pRaison);
    // Sent on success and on failure alike, once the message call has returned.
    Q_EMIT EnvoiTermine(envoye);
}

void TPanneauPartageMail::Abandonne()
{
    // Closing the host without a sending under way also comes here and must change nothing.
    if (!FEnvoi)
        return;
    HttpTransfer* t = FEnvoi;
    // The member is cleared first and the work goes on through t, so that the panel no longer
    // counts as sending while the transfer is aborted.
    FEnvoi = nullptr;
    t->Abort();
    t->deleteLater();
    MajBoutons();
}
