/*
 * Shows the current building: its name in an edit field and a card for each room, plus one card
 * that adds a room. The buttons of a card capture their room's pointer and call the handlers
 * below, which change the building's room list. Reconstruit then brings the project tree and the
 * cards back in line with that list. The page keeps no building of its own but works on the
 * globals BatimentCourant, LocalCourant and ProjetCourant, and goes through RouteurCourant, which
 * may be null, for the tree, the change of page and deletions.
 */
#include "editing/TfrmGestionBatiment.h"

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
#include "translation/TTranslation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmGestionBatiment* frmGestionBatiment = nullptr;

TfrmGestionBatiment::TfrmGestionBatiment() : TPageBase(QStringLiteral("frmGestionBatiment"))
{
    frmGestionBatiment = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(24, 16, 24, 16);
    auto* h = new QHBoxLayout();
    h->addWidget(TexteNomme(lyParent(), QStringLiteral("lbNomBatiment"), QStringLiteral("Nom du bâtiment"), 12, true,
                            CouleursQuilmo::Accent));
    FedNomBatiment = EditNomme(lyParent(), QStringLiteral("edNomBatiment"));
    FedNomBatiment->setMinimumWidth(320);
    FedNomBatiment->setMaximumWidth(420);
    // textEdited, not a key: a key that changes nothing (an arrow, Tab) writes nothing, and a
    // name set by the program is never taken for the user's.
    connect(FedNomBatiment, &QLineEdit::textEdited, this, &TfrmGestionBatiment::edNomBatimentEdite);
    h->addWidget(FedNomBatiment);
    h->addStretch(1);
    racine->addLayout(h);
    racine->addSpacing(16);
    FCartes = new TListeCartes(lyParent(), QStringLiteral("sbListeLocaux"));
    racine->addWidget(FCartes->Scroll(), 1);
}

TfrmGestionBatiment::~TfrmGestionBatiment()
{
    delete FCartes;
    // Cleared only when it still points here: a page built later has put itself in its place.
    if (frmGestionBatiment == this)
        frmGestionBatiment = nullptr;
}

void TfrmGestionBatiment::InitForm()
{
    // This page stands at building level, so no room or terminal may stay current from the page
    // before.
    LocalCourant = nullptr;
    UniteCourante = nullptr;
    // No terminal is current: none stays selected either.
    NumUniteSelectionnee = -1;
    AfficheBatiment(BatimentCourant);
}

void TfrmGestionBatiment::AfficheBatiment(TBatiment* pBatiment)
{
    // Without a building the page keeps what it showed.
    if (!pBatiment)
        return;
    // Left alone when it already reads the name: the cursor stays where the user had it.
    if (FedNomBatiment->text() != pBatiment->NomBatiment())
        FedNomBatiment->setText(pBatiment->NomBatiment());
    FCartes->Vide();
    // Each button holds the room's pointer, so the cards must be made again whenever a room leaves
    // the list. The number in a button repeats the tag given to its handler: 1 up and 2 down, or 1
    // the room and 2 its forbidden zones.
    for (TLocal* l : pBatiment->ListeLocaux()) {
        std::vector<TBoutonCarte> boutons{
            {TPictogramme::Dupliquer, 0, MessagesTraduits::lb_dupliquerlocal, [this, l] { DupliquerLocalClick(l); }},
            {TPictogramme::Supprimer, 0, MessagesTraduits::lb_supprimerlocal, [this, l] { SupprimerLocalClick(l); }},
            {TPictoEdition::Descendre, 2, MessagesTraduits::lb_deplacerlocalbas, [this, l] { DeplacerLocalClick(l, 2); }},
            {TPictoEdition::Monter, 1, MessagesTraduits::lb_deplacerlocalhaut, [this, l] { DeplacerLocalClick(l, 1); }},
            {TPictoEdition::Local, 1, MessagesTraduits::lb_sedeplaceraulocal, [this, l] { AllerAuLocalClick(l, 1); }},
            {TPictoEdition::Interdit, 2, MessagesTraduits::lb_sedeplaceraulocalinterdit,
             [this, l] { AllerAuLocalClick(l, 2); }},
        };
        FCartes->AjouteCarte(QStringLiteral("lyLocal"), QStringLiteral("lyBoutonsLocal"), l->NumLocal(),
                             QStringLiteral("lbNomLocal"), l->NomLocal(), boutons, [this, l] { AllerAuLocalClick(l, 1); });
    }
    FCartes->AjouteCarteAjouter(QStringLiteral("lyAjouterLocal"), QStringLiteral("lbAjouterLocal"),
                                MessagesTraduits::lb_ajouterlocal, [this] { AjouterLocalClick(); });
    FCartes->AjusteHauteur();
}

void TfrmGestionBatiment::ObjetsModifies()
{
    // Renamed from the tree, or a room moved away: shown again, and the field no longer holds the
    // name from before.
    AfficheBatiment(BatimentCourant);
}

void TfrmGestionBatiment::edNomBatimentEdite()
{
    if (!BatimentCourant)
        return;
    const QString nom = FedNomBatiment->text();
    BatimentCourant->SetNomBatiment(nom.isEmpty() ? QStringLiteral("???") : nom);
    if (RouteurCourant)
        RouteurCourant->UpdateProjetDansTree(BatimentCourant, -1);
}

// The tree is rebuilt from the project first, then one node is updated: the project's after a
// duplication, else the building's. The cards come last and are redone even without a router.
void TfrmGestionBatiment::Reconstruit(bool pNoeudProjet)
{
    if (RouteurCourant) {
        RouteurCourant->AfficheProjetDansTree(ProjetCourant);
        if (pNoeudProjet)
            RouteurCourant->UpdateProjetDansTree(ProjetCourant, 1);
        else
            RouteurCourant->UpdateProjetDansTree(BatimentCourant, -1);
    }
    AfficheBatiment(BatimentCourant);
}

void TfrmGestionBatiment::AjouterLocalClick()
{
    if (!BatimentCourant)
        return;
    BatimentCourant->ListeLocaux().Add(new TLocal(BatimentCourant));
    Reconstruit(false);
    // The new room is last in the list, so its card is brought into view.
    FCartes->VersLeBas();
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
}

void TfrmGestionBatiment::DupliquerLocalClick(TLocal* pLocal)
{
    if (!BatimentCourant || !pLocal)
        return;
    auto* copie = new TLocal(BatimentCourant);
    BatimentCourant->ListeLocaux().Add(copie);
    // Filled once it is in the building's list; the copy goes to the end of that list, not beside
    // its model.
    copie->Assign(pLocal, true);
    Reconstruit(true);
    FCartes->VersLeBas();
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
}

void TfrmGestionBatiment::DeplacerLocalClick(TLocal* pLocal, int pTag)
{
    if (!BatimentCourant || !pLocal)
        return;
    auto& liste = BatimentCourant->ListeLocaux();
    const int i = liste.IndexOf(pLocal);
    // With three rooms, moving the last one down gives j = 3, which is refused, and moving the
    // first one up gives j = -1. A room not in the list has i = -1, and moving it down would give
    // a plausible j = 0: hence the separate test on i.
    const int j = pTag == 1 ? i - 1 : (pTag == 2 ? i + 1 : -1);
    if (i < 0 || j < 0 || j >= liste.Count())
        return;
    liste.Move(i, j);
    Reconstruit(false);
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
}

void TfrmGestionBatiment::SupprimerLocalClick(TLocal* pLocal)
{
    if (!pLocal)
        return;
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
    // Only asks: the router gets the texts of the question and the room, and nothing is removed
    // from the list here.
    if (RouteurCourant)
        RouteurCourant->DemandeSuppressionNommant(
            MessagesTraduits::lb_supprimer, pLocal->NomLocal(), Ponctue(MessagesTraduits::lb_confirmationsupprimerlocal, u'?'),
            QStringLiteral("(%1)").arg(MessagesTraduits::lb_supprimeregalementlocal), pLocal);
}

void TfrmGestionBatiment::AllerAuLocalClick(TLocal* pLocal, int pTag)
{
    if (!pLocal || (pTag != 1 && pTag != 2))
        return;
    // Set before the change of page: AfficheForm takes no room, so this global is what carries it
    // over.
    LocalCourant = pLocal;
    if (!RouteurCourant)
        return;
    RouteurCourant->AfficheForm(pTag == 1 ? 7 : 16, false);
    RouteurCourant->MontreNoeudCourant();
}

// Registers the class under 13, the kind of number AfficheForm is called with.
QUILMO_PAGE(13, TfrmGestionBatiment)
