/*
 * Shows the current project as a block of labels above a scrolling list of building cards, and
 * carries out the card buttons. The labels are made once in the constructor and kept by name in
 * FResume; AfficheProjet refills them and makes the cards afresh from the project's building list.
 * Adding, duplicating and moving change that list directly, then go through Reconstruit, which
 * brings the tree and the page up to date together. Deleting hands a request to the router
 * instead. These handlers act on ProjetCourant, whatever project AfficheProjet was last given.
 */
#include "editing/TfrmGestionProjet.h"

#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/TDateTime.h"
#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmGestionProjet* frmGestionProjet = nullptr;

TfrmGestionProjet::TfrmGestionProjet() : TPageBase(QStringLiteral("frmGestionProjet"))
{
    frmGestionProjet = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(24, 16, 24, 16);
    auto* resume = new QGridLayout();
    resume->setHorizontalSpacing(30);
    // The project's texts, whatever their length, take the page's width and no more.
    auto Lb = [&](const char* nom, int points, bool gras, const QColor& c) {
        auto* l = NomNomme(lyParent(), QString::fromLatin1(nom), points, gras, c);
        // The name is the key AfficheProjet looks up later. A key spelt differently there would
        // make operator[] insert a null pointer, on which SetNom would then be called.
        FResume[QString::fromLatin1(nom)] = l;
        return l;
    };
    resume->addWidget(Lb("lbProjet", 18, true, CouleursQuilmo::Accent), 0, 0, 1, 3);
    resume->addWidget(Lb("lbAdresse", 11, false, CouleursQuilmo::Texte), 1, 0);
    resume->addWidget(Lb("lbVersion", 11, false, CouleursQuilmo::Texte), 2, 0);
    resume->addWidget(Lb("lbReference", 11, false, CouleursQuilmo::Texte), 3, 0);
    // A fixed heading, as is the client's below: it is not entered in FResume, so AfficheProjet
    // leaves it alone.
    resume->addWidget(TexteNomme(lyParent(), QStringLiteral("lbCreateur"), QStringLiteral("Créateur"), 12, true,
                                 CouleursQuilmo::Accent),
                      1, 1);
    resume->addWidget(Lb("lbNomCreateur", 11, false, CouleursQuilmo::Texte), 2, 1);
    resume->addWidget(Lb("lbTelephoneCreateur", 11, false, CouleursQuilmo::Texte), 3, 1);
    resume->addWidget(Lb("lbCourrielCreateur", 11, false, CouleursQuilmo::Texte), 4, 1);
    resume->addWidget(TexteNomme(lyParent(), QStringLiteral("lbClient"), QStringLiteral("Client"), 12, true,
                                 CouleursQuilmo::Accent),
                      1, 2);
    resume->addWidget(Lb("lbNomClient", 11, false, CouleursQuilmo::Texte), 2, 2);
    // Spans rows 3 and 4, beside the creator's telephone and e-mail, to give the address more
    // height.
    resume->addWidget(Lb("lbAdresseClient", 11, false, CouleursQuilmo::Texte), 3, 2, 2, 1);
    racine->addLayout(resume);
    racine->addSpacing(16);
    FCartes = new TListeCartes(lyParent(), QStringLiteral("sbListeBatiments"));
    racine->addWidget(FCartes->Scroll(), 1);
}

TfrmGestionProjet::~TfrmGestionProjet()
{
    delete FCartes;
    // Cleared only while it still points here: a page made later has taken the pointer over and
    // must keep it.
    if (frmGestionProjet == this)
        frmGestionProjet = nullptr;
}

void TfrmGestionProjet::InitForm()
{
    // At project level nothing below the project is current; ProjetCourant itself stays.
    BatimentCourant = nullptr;
    LocalCourant = nullptr;
    UniteCourante = nullptr;
    // No terminal is current: none stays selected either.
    NumUniteSelectionnee = -1;
    AfficheProjet(ProjetCourant);
}

void TfrmGestionProjet::AfficheProjet(TProjet* pProjet)
{
    // With no project the page keeps what it last showed, since neither labels nor cards have been
    // touched yet.
    if (!pProjet)
        return;
    // An empty value gives the "unknown" text alone, without its label; a filled one is preceded
    // by the label and a colon when a label is passed, and stands alone otherwise.
    auto ouInconnu = [](const QString& v, const QString& inconnu, const QString& libelle = QString()) {
        if (v.isEmpty())
            return inconnu;
        return libelle.isEmpty() ? v : QStringLiteral("%1 %2").arg(Ponctue(libelle, u':'), v);
    };
    FResume["lbProjet"]->SetNom(pProjet->NomProjet());
    FResume["lbAdresse"]->SetNom(ouInconnu(pProjet->Adresse(), MessagesTraduits::lb_adresseinconnue));
    FResume["lbVersion"]->SetNom(ouInconnu(pProjet->Version(), MessagesTraduits::lb_versioninconnue, MessagesTraduits::lb_version));
    FResume["lbReference"]->SetNom(
        ouInconnu(pProjet->Reference(), MessagesTraduits::lb_referenceinconnue, MessagesTraduits::lb_reference));
    FResume["lbNomCreateur"]->SetNom(ouInconnu(pProjet->NomCreateur(), MessagesTraduits::lb_nomcreateurinconnu));
    FResume["lbTelephoneCreateur"]->SetNom(
        ouInconnu(pProjet->TelephoneCreateur(), MessagesTraduits::lb_telephonecreateurinconnu));
    FResume["lbCourrielCreateur"]->SetNom(
        ouInconnu(pProjet->CourrielCreateur(), MessagesTraduits::lb_courrielcreateurinconnu));
    FResume["lbNomClient"]->SetNom(ouInconnu(pProjet->NomClient(), MessagesTraduits::lb_nomclientinconnu));
    FResume["lbAdresseClient"]->SetNom(ouInconnu(pProjet->AdresseClient(), MessagesTraduits::lb_adresseclientinconnue));

    // The cards are remade rather than updated because each button captures the pointer of its
    // building, and the order of the cards is that of the list.
    FCartes->Vide();
    for (TBatiment* b : pProjet->ListeBatiments()) {
        std::vector<TBoutonCarte> boutons{
            {TPictogramme::Dupliquer, 0, MessagesTraduits::lb_dupliquerbatiment, [this, b] { DupliquerBatimentClick(b); }},
            {TPictogramme::Supprimer, 0, MessagesTraduits::lb_supprimerbatiment, [this, b] { SupprimerBatimentClick(b); }},
            {TPictoEdition::Descendre, 2, MessagesTraduits::lb_deplacerbatimentbas,
             [this, b] { DeplacerBatimentClick(b, 2); }},
            {TPictoEdition::Monter, 1, MessagesTraduits::lb_deplacerbatimenthaut, [this, b] { DeplacerBatimentClick(b, 1); }},
        };
        FCartes->AjouteCarte(QStringLiteral("lyBatiment"), QStringLiteral("lyBoutonsBatiment"), b->NumBatiment(),
                             QStringLiteral("lbNomBatiment"), b->NomBatiment(), boutons, nullptr);
    }
    FCartes->AjouteCarteAjouter(QStringLiteral("lyAjouterBatiment"), QStringLiteral("lbAjouterBatiment"),
                                MessagesTraduits::lb_ajouterbatiment, [this] { AjouterBatimentClick(); });
    FCartes->AjusteHauteur();
}

void TfrmGestionProjet::ObjetsModifies()
{
    AfficheProjet(ProjetCourant);
}

void TfrmGestionProjet::Reconstruit()
{
    // Without a router the tree calls are skipped and the page is still redrawn.
    if (RouteurCourant) {
        RouteurCourant->AfficheProjetDansTree(ProjetCourant);
        RouteurCourant->UpdateProjetDansTree(ProjetCourant, 1);
    }
    AfficheProjet(ProjetCourant);
}

void TfrmGestionProjet::AjouterBatimentClick()
{
    if (!ProjetCourant)
        return;
    ProjetCourant->ListeBatiments().Add(new TBatiment(ProjetCourant));
    Reconstruit();
    // Has to follow Reconstruit: the new building's card, near the end of the list, exists only
    // from then on.
    FCartes->VersLeBas();
    ProjetCourant->SetDateModification(Now());
}

void TfrmGestionProjet::DupliquerBatimentClick(TBatiment* pBatiment)
{
    if (!ProjetCourant || !pBatiment)
        return;
    auto* copie = new TBatiment(ProjetCourant);
    // The copy joins the list as a new building and is filled from its source afterwards; it is
    // not placed next to that source.
    ProjetCourant->ListeBatiments().Add(copie);
    copie->Assign(pBatiment, true, true);
    Reconstruit();
    FCartes->VersLeBas();
    ProjetCourant->SetDateModification(Now());
}

void TfrmGestionProjet::DeplacerBatimentClick(TBatiment* pBatiment, int pTag)
{
    if (!ProjetCourant || !pBatiment)
        return;
    auto& liste = ProjetCourant->ListeBatiments();
    const int i = liste.IndexOf(pBatiment);
    // With three buildings, tag 1 on the first gives -1 and tag 2 on the last gives 3, both
    // refused below; a tag other than 1 or 2 also gives -1. The test on i is needed as well: a
    // building absent from the list has i = -1, and tag 2 would turn that into 0, a valid place.
    const int j = pTag == 1 ? i - 1 : (pTag == 2 ? i + 1 : -1);
    if (i < 0 || j < 0 || j >= liste.Count())
        return;
    liste.Move(i, j);
    Reconstruit();
    // Reached only when the building has really moved; a refused move leaves the project's date as
    // it was.
    ProjetCourant->SetDateModification(Now());
}

void TfrmGestionProjet::SupprimerBatimentClick(TBatiment* pBatiment)
{
    if (!pBatiment)
        return;
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
    if (RouteurCourant)
        RouteurCourant->DemandeSuppressionNommant(
            MessagesTraduits::lb_supprimer, pBatiment->NomBatiment(), Ponctue(MessagesTraduits::lb_confirmationsupprimerbatiment, u'?'),
            QStringLiteral("(%1)").arg(MessagesTraduits::lb_supprimeregalementbatiment), pBatiment);
}

QUILMO_PAGE(12, TfrmGestionProjet)
