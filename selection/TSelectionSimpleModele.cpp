/*
 * Turns the three criteria held in a TSelection into cards, by two paths. When no criterion is on
 * its "all" code, the room type and the criteria pick one scenario, whose three family lists
 * become up to three proposals. Otherwise the user goes through the product tree: a node and its
 * descendants give families, and each family gives the catalogue articles that pass the country
 * and criteria tests. Both paths take the selection as const; ChoisitCarte is the step that writes
 * the picked card's families and photo into it.
 */
#include "selection/TSelectionSimpleModele.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_ficheTerminal.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "model/TLocal.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/uf_utilit_selection.h"
#include "platform/FileRoutines.h"
#include "translation/TTranslation.h"

#include <QFileInfo>

TSourcesSelectionSimple TSourcesSelectionSimple::Courant()
{
    TSourcesSelectionSimple s;
    s.base = BaseTechCourante;
    s.scenarios = SelectionSimpleCourante;
    s.index = ProduitsNextPageCourants;
    s.versionClient = ModeExecution == 2;
    // Without a current system, language and country keep their default of 1 and the folders stay
    // empty, so Photo finds nothing.
    if (SystemeCourant) {
        s.langue = SystemeCourant->CurrentLanguage();
        s.pays = SystemeCourant->CurrentCountry();
        s.dossierPhotos = SystemeCourant->PathImageCatalogueQuilmo();
        s.dossierPdf = SystemeCourant->PathPdf();
    }
    return s;
}

// ChoisitCritere accepts exactly the codes listed here, so a value added to a group becomes
// selectable at once. The order is that of display, not of the codes: Mode runs 2, 1, 4, 3.
QList<TValeurCritere> TSelectionSimpleModele::Valeurs(TGroupeCritere groupe)
{
    switch (groupe) {
    case TGroupeCritere::Positionnement:
        return {{1, "imgMur", "Mur"},
                {2, "imgPlafond", "Plafond"},
                {3, "imgSol", "Sol"},
                {4, "imgConduit", "Conduit"},
                {PositionTous, "imgPositionSelectAll", "Tous"}};
    case TGroupeCritere::Systeme:
        return {{1, "imgCta", "CTA"}, {2, "imgVc", "VC"}, {3, "imgVmc", "VMC"}, {SystemeTous, "imgSystemSelectAll", "Tous"}};
    case TGroupeCritere::Mode:
        return {{2, "imgSoufflage", "Soufflage"},
                {1, "imgReprise", "Extraction..."},
                {4, "imgAutre", "Autre..."},
                {ModeTous, "imgModeSelectAll", "Tous"}};
    }
    return {};
}

int TSelectionSimpleModele::Critere(const TSelection& selection, TGroupeCritere groupe)
{
    switch (groupe) {
    case TGroupeCritere::Positionnement: return selection.FPositionnement;
    case TGroupeCritere::Systeme: return selection.FSysteme;
    case TGroupeCritere::Mode: return selection.FMode;
    }
    return 0;
}

void TSelectionSimpleModele::InitCriteres(TSelection& selection)
{
    selection.FPositionnement = 1;
    selection.FSysteme = 3;
    selection.FMode = 2;
    selection.FHypotheses.Init();
}

void TSelectionSimpleModele::Entree(TSelection& selection)
{
    selection.FHypotheses.Init();
    selection.No_Config_Fentes_Reglables = 0;
    // Terminals added from here are new ones, whatever terminal was changed before.
    selection.NumUniteEnCours = 0;
}

bool TSelectionSimpleModele::ChoisitCritere(TSelection& selection, TGroupeCritere groupe, int code)
{
    bool connu = false;
    for (const TValeurCritere& v : Valeurs(groupe))
        connu = connu || v.code == code;
    // An unknown code leaves the selection as it was: for Mode, 5 matches none of 2, 1, 4 and 3,
    // so the result is false.
    if (!connu || Critere(selection, groupe) == code)
        return false;
    switch (groupe) {
    case TGroupeCritere::Positionnement: selection.FPositionnement = code; break;
    case TGroupeCritere::Systeme: selection.FSysteme = code; break;
    case TGroupeCritere::Mode: selection.FMode = code; break;
    }
    return true;
}

bool TSelectionSimpleModele::UnCritereATous(const TSelection& selection)
{
    // Each group has its own "all" code, so the constants cannot be swapped: 4 means all for
    // Systeme but Conduit for Positionnement, and 3 means all for Mode but VMC for Systeme.
    return selection.FPositionnement == PositionTous || selection.FSysteme == SystemeTous || selection.FMode == ModeTous;
}

TSelectionSimpleModele::Propositions TSelectionSimpleModele::AfficheScenario(const TSelection& selection,
                                                                             const TLocal* local) const
{
    Propositions p;
    // Set before the early return, so the panel opens for an "all" criterion even when there is no
    // room or no scenario table.
    p.ouvrePanneau = UnCritereATous(selection);
    if (!local || p.ouvrePanneau || !FSources.scenarios)
        return p;
    const TScenario* s = FSources.scenarios->FindScenario(local->TypeLocal(), selection.FPositionnement,
                                                         selection.FSysteme, selection.FMode);
    if (!s)
        return p;
    // The list's rank is the card's rank. If only the first and third lists are filled, cards 0
    // and 2 are used and card 1 stays hidden; nothing moves up.
    const QList<int>* listes[3] = {&s->IdFam01(), &s->IdFam02(), &s->IdFam03()};
    for (int k = 0; k < 3; ++k) {
        if (listes[k]->isEmpty())
            continue;
        // A list counts as found even when its family has no article: its card alone stays hidden.
        p.pasDeResultats = false;
        p.cartes[k] = AfficheResultat(*listes[k]);
    }
    return p;
}

TCarteSelection TSelectionSimpleModele::AfficheResultat(const QList<int>& familles) const
{
    TCarteSelection c;
    if (familles.isEmpty() || !FSources.base)
        return c;
    // Only the first family is looked up for display, but the card carries the whole list: {12,
    // 15} shows family 12 and hands on both.
    const TBaseArticle* a = FSources.base->GetArticleByIdFam(familles.first());
    if (!a)
        return c;
    c.visible = true;
    c.familles = familles;
    c.idFam = a->id_fam;
    c.titre = GetLibelleFamille(a->id_fam);
    // A proposal looks for a photo only when its article has a positive IdNextPage, while
    // CarteArticle tries for every article.
    if (a->IdNextPage > 0)
        Photo(a->AbregeLogiciel, c);
    c.description = GetCommentaireTerminal(dynamic_cast<const TBaseDiffuseur*>(a), FSources.langue);
    c.pdf = GetPdfTerminal(a, FSources.langue, FSources.dossierPdf);
    return c;
}

void TSelectionSimpleModele::Photo(const QString& abrege, TCarteSelection& carte) const
{
    // Both fields are emptied first and filled together at the end, so each early return leaves a
    // card with neither name nor path.
    carte.photo.clear();
    carte.cheminPhoto.clear();
    if (!FSources.index)
        return;
    const QString nom = FSources.index->findPhoto(abrege);
    if (nom.isEmpty() || FSources.dossierPhotos.isEmpty())
        return;
    const QString chemin = FichierDansDossier(FSources.dossierPhotos, nom);
    // A missing file, or a folder bearing that name, counts as no photo.
    if (!QFileInfo(chemin).isFile())
        return;
    // The file's own name: the extended selection and the terminals find it as it is on disk.
    carte.photo = QFileInfo(chemin).fileName();
    carte.cheminPhoto = chemin;
}

void TSelectionSimpleModele::RemplitArbre(IArbreProduits& arbre, const TSelection& selection) const
{
    AfficheProduitsDansTree(arbre, selection, FSources.index, FSources.base, FSources.pays, FSources.versionClient);
}

namespace {
// Depth first, a node before its children, which sets the order of the product cards. A node
// without data adds nothing, but its children are still visited. The node must not be null.
void Parcourt(const INoeudArbreProduits* n, QList<const TNodeData*>& donnees)
{
    if (const TNodeData* d = n->DataObject())
        donnees.append(d);
    for (int i = 0; i < n->NbEnfants(); ++i)
        Parcourt(n->Enfant(i), donnees);
}
} // namespace

QList<TCarteSelection> TSelectionSimpleModele::ProduitsDuNoeud(const IArbreProduits& arbre,
                                                               const INoeudArbreProduits* noeud,
                                                               const TSelection& selection) const
{
    QList<const TNodeData*> donnees;
    if (noeud)
        Parcourt(noeud, donnees);
    else
        for (int i = 0; i < arbre.NbRacines(); ++i)
            Parcourt(arbre.Racine(i), donnees);
    // The tree may hold a family under several product nodes (one per article of the index entry,
    // or index entries sharing a family): its cards come once, where it first shows.
    QList<TCarteSelection> cartes;
    QList<int> familles;
    for (const TNodeData* d : donnees) {
        if (familles.contains(d->id_nk))
            continue;
        // Noted before the articles are searched, so a family that yields no card is not searched
        // again. Nodes with families 7, 9, 7 give the cards of 7, then those of 9.
        familles << d->id_nk;
        cartes += ProduitsFamille(*d, selection);
    }
    return cartes;
}

QList<TCarteSelection> TSelectionSimpleModele::ProduitsFamille(const TNodeData& data, const TSelection& selection) const
{
    QList<TCarteSelection> cartes;
    if (!FSources.base)
        return cartes;
    for (int i = 0; i < FSources.base->articles.Count(); ++i) {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(FSources.base->articles.Items(i));
        // The null test has to stay first: the cast gives null for an article that is not a
        // diffuser, and the tests after it read through the pointer.
        if (!d || d->id_fam != data.id_nk || !d->isOkForPays(FSources.pays, FSources.versionClient))
            continue;
        if (!IsSystemeCompatible(d, selection) || !IsModeSelection(d->Utilisation, selection) ||
            !IsPositionnementSelection(d->Pose, selection))
            continue;
        // The index is the place in the catalogue, not among the cards: if only articles 4 and 9
        // pass, the two cards hold 4 and 9.
        cartes.append(CarteArticle(*d, i));
    }
    return cartes;
}

TCarteSelection TSelectionSimpleModele::CarteArticle(const TBaseDiffuseur& article, int index) const
{
    TCarteSelection c;
    c.visible = true;
    c.indexArticle = index;
    c.idFam = article.id_fam;
    // A list of one, so choosing a product card hands over that family alone, where a proposal may
    // hand over several.
    c.familles = {article.id_fam};
    c.titre = GetLibelleFamille(article.id_fam);
    Photo(article.AbregeLogiciel, c);
    c.description = GetCommentaireTerminal(&article, FSources.langue);
    c.pdf = GetPdfTerminal(&article, FSources.langue, FSources.dossierPdf);
    return c;
}

int TSelectionSimpleModele::HauteurGrille(int nbCartes)
{
    // Integer division rounds up to whole rows of 100, so it must come before the multiplication:
    // 3 cards give 4 / 2 * 100 = 200, 2 cards give 3 / 2 * 100 = 100, and none gives 0. A negative
    // count is treated as 0.
    return (std::max(nbCartes, 0) + 1) / 2 * 100;
}

bool TSelectionSimpleModele::ChoisitCarte(TSelection& selection, const TCarteSelection& carte)
{
    selection.FListeIdFam = carte.familles;
    if (selection.FListeIdFam.isEmpty())
        return false;
    // A card without a photo clears the one left by an earlier choice.
    selection.FPhoto = carte.photo;
    return true;
}
