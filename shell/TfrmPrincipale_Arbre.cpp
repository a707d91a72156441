// The project tree and the print tree.
#include "shell/TfrmPrincipale.h"
#include "selection/NomPropre.h"
#include "shell/TexteElide.h"

#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "shell/Dialogues.h"
#include "shell/TPageBase.h"
#include "translation/TTranslation.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidget>

namespace
{
// Each node carries two values, its kind and the address of its model object. Every lookup and
// selection below works from this pair rather than from the displayed text.
constexpr int RoleTag = Qt::UserRole;
constexpr int RoleObjet = Qt::UserRole + 1;

// The new item is appended as the last child of its parent, which owns it. The model object is
// stored as a bare address, neither owned nor typed, so the tag is the only clue to the class to
// cast back to: tag and object must agree.
QTreeWidgetItem* Noeud(QTreeWidgetItem* parent, int tag, const QString& texte, const void* objet)
{
    auto* n = new QTreeWidgetItem(parent);
    n->setText(0, texte);
    n->setData(0, RoleTag, tag);
    n->setData(0, RoleObjet, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(objet)));
    return n;
}

int TagDe(const QTreeWidgetItem* n)
{
    return n ? n->data(0, RoleTag).toInt() : 0;
}

// The address is handed back as stored, with no check that the object still exists. Comparing it
// is harmless, but it may be dereferenced only while the model object lives.
void* ObjetDe(const QTreeWidgetItem* n)
{
    return n ? reinterpret_cast<void*>(n->data(0, RoleObjet).value<quintptr>()) : nullptr;
}

// The objects of a tag's node, by class.
TBatiment* BatimentDe(const QTreeWidgetItem* n)
{
    return TagDe(n) == tnBatiment ? static_cast<TBatiment*>(ObjetDe(n)) : nullptr;
}
// Five tags carry a room, so a click on the room or on one of its sub-nodes leads to the same
// TLocal. Any other tag, or a null node, gives null.
TLocal* LocalDe(const QTreeWidgetItem* n)
{
    const int t = TagDe(n);
    return (t == tnLocal || t == tnDescriptionLocal || t == tnInterdits || t == tnTerminaux || t == tnTerminauxAncien)
               ? static_cast<TLocal*>(ObjetDe(n))
               : nullptr;
}
TUnite* UniteDe(const QTreeWidgetItem* n)
{
    return TagDe(n) == tnTerminal ? static_cast<TUnite*>(ObjetDe(n)) : nullptr;
}

// Visits a parent before its children, from top to bottom. As soon as f returns true the whole
// walk stops, not just the current branch.
void ParcoursProfondeur(QTreeWidget* tree, const std::function<bool(QTreeWidgetItem*)>& f)
{
    std::function<bool(QTreeWidgetItem*)> visite = [&](QTreeWidgetItem* n) {
        if (f(n))
            return true;
        for (int i = 0; i < n->childCount(); ++i)
            if (visite(n->child(i)))
                return true;
        return false;
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (visite(tree->topLevelItem(i)))
            return;
}
} // namespace

void AppliqueNouvellesDimensionsLocal(TLocal* pLocal)
{
    // Refused (a typed dimension that is no positive number): the room keeps its dimensions, and
    // the user, who answered Yes, is told.
    if (pLocal && !pLocal->ValideNouvellesDimensions())
        AfficheAvertissement(MessagesTraduits::lb_dimensionslocalrefusees);
}

void TfrmPrincipale::AfficheProjetDansTree(TProjet* pProjet)
{
    AfficheProjetDansTree(FtreeProjet, pProjet);
}

// Rebuilds the tree from scratch, which deletes the old items: item pointers taken before the call
// are dangling after it. A null project just leaves the tree empty.
void TfrmPrincipale::AfficheProjetDansTree(QTreeWidget* pTree, TProjet* pProjet)
{
    if (!pTree)
        return;
    // Any tree other than FtreeProjet is built as a print tree: no project root, buildings at the
    // top level, and checkable rooms with nothing beneath them.
    const bool impression = pTree != FtreeProjet;
    // Whatever the tree becomes, the "..." button follows its selection.
    const auto bouton = qScopeGuard([this, impression] {
        if (!impression)
            ActualiseBoutonActions();
    });
    // Clearing the tree and changing its current item emit selection signals. The flag stays up
    // meanwhile to mark them as coming from the program, and both ways out must lower it.
    FSelectionParProgramme = true;
    if (pProjet)
        AfficheTexteElide(FlbTitre, pProjet->NomProjet());
    pTree->clear();
    if (!impression)
        FNoeudDejaTraite = nullptr;
    if (!pProjet) {
        FSelectionParProgramme = false;
        return;
    }
    QTreeWidgetItem* racine = nullptr;
    if (!impression) {
        racine = new QTreeWidgetItem(pTree);
        racine->setText(0, pProjet->NomProjet());
        racine->setData(0, RoleTag, int(tnProjet));
        racine->setData(0, RoleObjet, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(pProjet)));
        QFont f = racine->font(0);
        f.setBold(true);
        racine->setFont(0, f);
        racine->setFirstColumnSpanned(true);
        // UpdateProjetDansTree reaches these two nodes by position, 0 for the description and 1
        // for the options, so they must stay ahead of the buildings.
        Noeud(racine, tnDescriptionProjet, MessagesTraduits::lb_decriptionduprojet, pProjet);
        Noeud(racine, tnOptions, MessagesTraduits::lb_optionsdesterminaux, pProjet);
    }
    for (TBatiment* b : pProjet->ListeBatiments()) {
        QTreeWidgetItem* nb;
        if (impression) {
            nb = new QTreeWidgetItem(pTree);
            nb->setText(0, b->NomBatiment());
            nb->setData(0, RoleTag, int(tnBatiment));
            nb->setData(0, RoleObjet, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(b)));
        } else {
            nb = Noeud(racine, tnBatiment, b->NomBatiment(), b);
        }
        for (TLocal* l : b->ListeLocaux()) {
            QTreeWidgetItem* nl = Noeud(nb, tnLocal, l->NomLocal(), l);
            if (impression) {
                // The box starts from the room's Imprimer() value; a later click on it is not
                // written back to the room here.
                nl->setFlags(nl->flags() | Qt::ItemIsUserCheckable);
                nl->setCheckState(0, l->Imprimer() ? Qt::Checked : Qt::Unchecked);
                continue;
            }
            // The order of these three nodes matters: the TLocal overload of UpdateProjetDansTree
            // picks them as children 0, 1 and 2.
            Noeud(nl, tnDescriptionLocal, MessagesTraduits::lb_decriptiondulocal, l);
            Noeud(nl, tnInterdits, MessagesTraduits::lb_interdits, l);
            QTreeWidgetItem* nt = Noeud(nl, tnTerminaux, MessagesTraduits::lb_terminaux, l);
            // A unit gets a node only if its family is found in the current catalogue. With no
            // catalogue loaded, the terminals node stays empty, and looking up a unit finds
            // nothing.
            for (TUnite* u : l->ListeUnites())
                if (BaseTechCourante && BaseTechCourante->GetArticleByIdFam(u->IdFam())) {
                    QTreeWidgetItem* n = Noeud(nt, tnTerminal, GetLibelleFamille(u->IdFam()), u);
                    n->setData(0, RoleNomGarde, NomPropreFamille(u->IdFam()));
                    n->setToolTip(0, n->text(0));
                }
        }
    }
    pTree->expandAll();
    pTree->setCurrentItem(nullptr);
    pTree->clearSelection();
    FSelectionParProgramme = false;
}

// The address alone is ambiguous, since a room's node and its three fixed sub-nodes all hold the
// same one; the tag test chooses between them. The object is compared but never dereferenced, so
// an address that may be stale can be passed. Only the project tree is searched.
QTreeWidgetItem* TfrmPrincipale::ChercheNoeud(const void* objet, const std::function<bool(int)>& tagAccepte) const
{
    QTreeWidgetItem* trouve = nullptr;
    ParcoursProfondeur(FtreeProjet, [&](QTreeWidgetItem* n) {
        if (ObjetDe(n) == objet && tagAccepte(TagDe(n))) {
            trouve = n;
            return true;
        }
        return false;
    });
    return trouve;
}

// A null item leaves nothing current and nothing selected. The flag is lowered at the end whatever
// its value on entry, so this must not be called inside another section that still needs it
// raised.
void TfrmPrincipale::SelectionneParProgramme(QTreeWidgetItem* item)
{
    FSelectionParProgramme = true;
    FtreeProjet->setCurrentItem(item);
    if (!item)
        FtreeProjet->clearSelection();
    FSelectionParProgramme = false;
}

// Refreshes the name in the node and in the title, then moves the selection: -1 goes to the
// description, 1 to the project itself, 10 to the options. Any other value leaves the selection
// alone.
void TfrmPrincipale::UpdateProjetDansTree(TProjet* pObjet, int pTypeSelection)
{
    QTreeWidgetItem* n = ChercheNoeud(pObjet, [](int t) { return t == tnProjet; });
    if (!n)
        return;
    n->setText(0, pObjet->NomProjet());
    AfficheTexteElide(FlbTitre, pObjet->NomProjet());
    QTreeWidgetItem* cible = nullptr;
    if (pTypeSelection == -1)
        cible = n->childCount() > 0 ? n->child(0) : nullptr;
    else if (pTypeSelection == 1)
        cible = n;
    else if (pTypeSelection == 10)
        cible = n->childCount() > 1 ? n->child(1) : nullptr;
    // For the three known values the call is made even when the child is absent, which then clears
    // the selection.
    if (cible || pTypeSelection == -1 || pTypeSelection == 1 || pTypeSelection == 10)
        SelectionneParProgramme(cible);
}

void TfrmPrincipale::UpdateProjetDansTree(TBatiment* pObjet, int)
{
    QTreeWidgetItem* n = ChercheNoeud(pObjet, [](int t) { return t == tnBatiment; });
    if (!n)
        return;
    n->setText(0, pObjet->NomBatiment());
    SelectionneParProgramme(n);
}

// Renames the room's node, then selects: 4 takes the room itself, -1 its description (child 0), 6
// child 1, and 7 or 8 the terminals node (child 2). Any other value only renames.
void TfrmPrincipale::UpdateProjetDansTree(TLocal* pObjet, int pTypeSelection)
{
    QTreeWidgetItem* n = ChercheNoeud(pObjet, [](int t) { return t == tnLocal; });
    if (!n)
        return;
    n->setText(0, pObjet->NomLocal());
    int indice = -1;
    switch (pTypeSelection) {
    case -1: indice = 0; break;
    case 4: SelectionneParProgramme(n); return;
    case 6: indice = 1; break;
    case 7:
    case 8: indice = 2; break;
    default: return;
    }
    if (indice < n->childCount())
        SelectionneParProgramme(n->child(indice));
}

// Unlike the other overloads, this one leaves the node's text as it is and only selects it.
void TfrmPrincipale::UpdateProjetDansTree(TUnite* pObjet, int)
{
    if (QTreeWidgetItem* n = ChercheNoeud(pObjet, [](int) { return true; }); n && TagDe(n) == tnTerminal)
        SelectionneParProgramme(n);
}

void TfrmPrincipale::MontreNoeudCourant()
{
    if (QTreeWidgetItem* n = FtreeProjet->currentItem())
        FtreeProjet->scrollToItem(n);
}

// In Qt the current item and the selected item are separate notions; an item that is current but
// no longer selected counts here as no selection.
QTreeWidgetItem* TfrmPrincipale::NoeudSelectionne() const
{
    QTreeWidgetItem* n = FtreeProjet->currentItem();
    return (n && n->isSelected()) ? n : nullptr;
}

// The saved 3D camera and page 11's height are reset so that they do not carry over from the
// previous room. No page is shown here: callers do that afterwards, once LocalCourant is set.
void TfrmPrincipale::ChangementDeLocal(TLocal* pLocal)
{
    RazDrapeauEtPoint3D(CameraVue3DSauvegardee);
    if (TPageBase* p = Page(11))
        p->ViderHauteurPose();
    LocalCourant = pLocal;
}

void TfrmPrincipale::treeProjetAfterSelectNode(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Run once the tree's own event is over: the page shown may rebuild the tree.
    const int tag = TagDe(item);
    // The tag and address are copied out because the item itself may be deleted before the queued
    // call runs.
    void* objet = ObjetDe(item);
    QMetaObject::invokeMethod(this, [this, tag, objet] { SelectionNoeud(tag, objet); }, Qt::QueuedConnection);
}

void TfrmPrincipale::SelectionNoeud(int tag, void* objet)
{
    // The node's object must still be in the tree (a rebuild in between may have dropped it).
    if (!ChercheNoeud(objet, [tag](int t) { return t == tag; }))
        return;
    ConfirmeDimensionsLocal();
    // Looked up again because a pointer taken before the confirmation would dangle if the tree was
    // rebuilt during it.
    QTreeWidgetItem* item = ChercheNoeud(objet, [tag](int t) { return t == tag; });
    if (!item)
        return;
    auto montreSiAutre = [this](int page) {
        if (FPageEnCours != page)
            AfficheForm(page, false);
    };
    switch (tag) {
    case tnProjet: montreSiAutre(12); break;
    case tnDescriptionProjet: montreSiAutre(2); break;
    case tnOptions: montreSiAutre(19); break;
    case tnBatiment:
        if (TBatiment* b = BatimentDe(item)) {
            // A change of building shows page 13 again even if it is already up, since its content
            // must change; for the same building it is shown only when another page is up.
            if (b != BatimentCourant) {
                BatimentCourant = b;
                AfficheForm(13, false);
            } else {
                montreSiAutre(13);
            }
        }
        break;
    case tnLocal:
    case tnDescriptionLocal:
    case tnInterdits:
        if (TLocal* l = LocalDe(item)) {
            const int page = tag == tnLocal ? 14 : tag == tnDescriptionLocal ? 7 : 16;
            // The room's building becomes current with it, so the pages never mix two buildings.
            BatimentCourant = l->Pere();
            if (l != LocalCourant) {
                ChangementDeLocal(l);
                AfficheForm(page, false);
            } else {
                montreSiAutre(page);
            }
            // Done after the page is shown, and also when page 16 was already up for this room.
            if (tag == tnInterdits)
                if (TPageBase* p = Page(16))
                    p->CacheImgValider();
        }
        break;
    case tnTerminauxAncien:
    case tnTerminaux: {
        // The unit selection is dropped before page 8 is shown or redrawn, so it no longer finds a
        // current unit.
        NumUniteSelectionnee = -1;
        UniteCourante = nullptr;
        if (TLocal* l = LocalDe(item)) {
            BatimentCourant = l->Pere();
            if (l != LocalCourant) {
                ChangementDeLocal(l);
                AfficheForm(8, false);
            } else if (FPageEnCours == 8) {
                // Same room with page 8 already up: redrawing the 2D scene is enough to reflect
                // the changed unit selection.
                if (TPageBase* p = Page(8))
                    p->DrawScene2D();
            } else {
                AfficheForm(8, false);
            }
        }
        break;
    }
    case tnTerminal:
        if (TUnite* u = UniteDe(item)) {
            AfficherOreille = false;
            NumUniteSelectionnee = u->NumUnite();
            UniteCourante = u;
            // The unit's room and building become current along with it. A unit with no parent
            // room becomes the current unit, but the page stays as it is.
            if (TLocal* l = u->Pere()) {
                BatimentCourant = l->Pere();
                if (l == LocalCourant) {
                    if (FPageEnCours == 8) {
                        if (TPageBase* p = Page(8))
                            p->DrawScene2D();
                    } else {
                        AfficheForm(8, false);
                    }
                } else {
                    // The room must be switched before page 8 is shown, so that the page opens on
                    // the unit's own room.
                    ChangementDeLocal(l);
                    AfficheForm(8, false);
                }
            }
        }
        break;
    default: break;
    }
}
