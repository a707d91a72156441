/*
 * Keeps the tree of folders and project nodes, the session's project list and the global "current"
 * pointers in step while projects are created, opened, copied, imported, moved or deleted. A
 * project belongs to a folder by number: its DossierParent equals the folder node's DataInteger,
 * and the card list relies on that number, not on the tree. Operations that replace the current
 * project first free the quick-selection project, then save the current one, then forget the
 * current pointers, because the save needs ProjetCourant still set. Changes to the project list
 * made by creating, copying, importing or deleting one project end with SauveSession, which writes
 * the tree before the settings. Failures travel in a TCompteRendu, whose first error is generally
 * kept over later ones.
 */
#include "editing/TNavigateurProjets.h"

#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/NotificationProjetOuvert.h"
#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The quick-selection project is built without a session and is not in the list, so this test
// keeps it from being saved as a normal project.
bool EstDansSession(const TSession* s, const TProjet* p)
{
    return s && p && s->ListeProjets().IndexOf(p) >= 0;
}

// Goes down through subfolders at any depth; the starting node itself is not examined, and project
// nodes with no project attached are skipped.
void CollecteProjets(const FolderNode* n, QList<TProjet*>& out)
{
    for (int i = 0; i < n->Count(); ++i) {
        const FolderNode* c = n->Child(i);
        if (c->Tag == TagProjet && c->DataObject)
            out.append(c->DataObject);
        CollecteProjets(c, out);
    }
}

// A file read with values out of range opens, and says so after any other remark on it.
void AjouteHorsPlage(TCompteRendu& cr, const QString& fichier, const QStringList& horsPlage)
{
    // cr.ok is left alone: out-of-range values are a remark, and the file still counts as opened.
    if (horsPlage.isEmpty())
        return;
    const QString message = MessagesTraduits::lb_dimensionslocalhorsplage;
    cr.message = cr.message.isEmpty() ? message : cr.message + QLatin1Char('\n') + message;
    const QString details = fichier + QLatin1Char('\n') + horsPlage.join(QLatin1Char('\n'));
    cr.details = cr.details.isEmpty() ? details : cr.details + QLatin1Char('\n') + details;
}

} // namespace

TNavigateurProjets::TNavigateurProjets(FolderTree& pArbre, TSession* pSession, TDataModuleQuilmo* pModule)
    : FArbre(pArbre), FSession(pSession), FModule(pModule)
{
}

// ---------------------------------------------------------------------------------------------
// Folder tree

int TNavigateurProjets::GetNumeroDossierLibre() const
{
    // The lowest number not in use, so numbers are reused: with folders 0, 1 and 3 the result is
    // 2, and with no folder it is 0.
    const QHash<int, FolderNode*> dossiers = FArbre.IndexDossiers();
    int n = 0;
    while (dossiers.contains(n))
        ++n;
    return n;
}

TListeDossiers TNavigateurProjets::GetListeDossiers() const
{
    TListeDossiers liste;
    // The entry with a null Objet stands for the top level; DestinationsDeplacement and Deplace
    // read a null destination the same way.
    liste.append({MessagesTraduits::lb_racine, nullptr});
    for (FolderNode* n = FArbre.Next(nullptr); n; n = FArbre.Next(n))
        if (n->IsFolder())
            liste.append({n->Text, n});
    return liste;
}

// A destination is excluded when the node is already directly in it, or when it lies inside the
// node, since a folder moved into its own subtree would be cut off from the root. A null on either
// side excludes nothing, so callers handle the top level themselves.
bool TNavigateurProjets::EstDestinationExclue(const FolderNode* pNoeud, const FolderNode* pDestination)
{
    if (!pNoeud || !pDestination)
        return false;
    return pNoeud->Parent() == pDestination || pNoeud->Contains(pDestination);
}

TListeDossiers TNavigateurProjets::DestinationsDeplacement(const FolderNode* pSelection) const
{
    TListeDossiers offertes;
    // The root of projects in progress never moves.
    if (!pSelection || pSelection->Tag == TagDossierSpecial)
        return offertes;
    for (const TDossiers& d : GetListeDossiers()) {
        if (!d.Objet) {
            // The top level: only for a user folder that is not there already.
            if (pSelection->Tag == TagDossier && pSelection->Parent() && pSelection->Parent() != FArbre.Root())
                offertes.append(d);
            continue;
        }
        // The selection itself is tested apart from the exclusion rule, here and again in Deplace,
        // which does not rely on the caller having used this list.
        if (d.Objet == pSelection || EstDestinationExclue(pSelection, d.Objet))
            continue;
        offertes.append(d);
    }
    return offertes;
}

FolderNode* TNavigateurProjets::CreeDossier(const QString& pNom, int pTag, FolderNode* pParent)
{
    // On an empty tree the number is 0, the same one PlaceProjets gives the root of projects in
    // progress when it has to create it.
    FolderNode* n = FArbre.AddNode(pParent, pTag, pNom, GetNumeroDossierLibre());
    FNodeEnCours = n;
    return n;
}

FolderNode* TNavigateurProjets::Deplace(FolderNode* pSelection, FolderNode* pDestination)
{
    if (!pSelection || pSelection->Tag == TagDossierSpecial)
        return nullptr;
    // Top level: only user folders can go there, and they are placed after the existing nodes,
    // whereas a move into a folder puts the node first.
    if (!pDestination) {
        if (pSelection->Tag != TagDossier || pSelection->Parent() == FArbre.Root())
            return nullptr;
        FolderNode* n = FArbre.MoveNode(pSelection, nullptr, FArbre.Count());
        if (n)
            FNodeEnCours = n;
        return n;
    }
    if (!pDestination->IsFolder() || pDestination == pSelection || EstDestinationExclue(pSelection, pDestination))
        return nullptr;
    FolderNode* n = FArbre.MoveNode(pSelection, pDestination, 0);
    if (!n)
        return nullptr;
    // The project takes the new folder's number, otherwise its card would stay in the old folder
    // and the next PlaceProjets would put it back there. A moved folder keeps its own number, so
    // the projects inside it need no change.
    if (n->Tag == TagProjet) {
        n->DataInteger = pDestination->DataInteger;
        if (n->DataObject)
            n->DataObject->SetDossierParent(pDestination->DataInteger);
    }
    FNodeEnCours = n;
    return n;
}

bool TNavigateurProjets::SupprimeDossier(FolderNode* pDossier)
{
    if (!pDossier || pDossier->Tag != TagDossier || !pDossier->Parent())
        return false;
    // The projects are gathered before the subtree is removed, as their nodes can no longer be
    // walked afterwards. The current pointers are cleared before the list drops the projects it
    // owns, so that none is left pointing into a removed project.
    QList<TProjet*> projets;
    CollecteProjets(pDossier, projets);
    if (ProjetCourant && projets.contains(ProjetCourant))
        OublieCourants();
    pDossier->Parent()->RemoveChild(pDossier);
    // Project nodes elsewhere never carry these projects: each has one node.
    for (TProjet* p : projets)
        if (FSession)
            FSession->ListeProjets().Remove(p);
    FNodeEnCours = FArbre.Count() > 0 ? FArbre.Item(0) : nullptr;
    return true;
}

void TNavigateurProjets::RafraichitTextesArborescence()
{
    // The root's title is translated text, so it is set again from the current messages; user
    // folders keep the names they were given.
    if (FArbre.Count() > 0 && FArbre.Item(0)->Tag == TagDossierSpecial)
        FArbre.Item(0)->Text = MessagesTraduits::lb_projetsencours;
    for (FolderNode* n = FArbre.Next(nullptr); n; n = FArbre.Next(n))
        if (n->Tag == TagProjet && n->DataObject)
            n->Text = n->DataObject->NomProjet();
}

FolderNode* TNavigateurProjets::PrepareEntree()
{
    if (FArbre.IsEmpty())
        CreeDossier(MessagesTraduits::lb_projetsencours, TagDossierSpecial, nullptr);
    else if (!FNodeEnCours)
        FNodeEnCours = FArbre.Item(0);
    RafraichitTextesArborescence();
    return FNodeEnCours;
}

void TNavigateurProjets::PlaceProjets()
{
    FNodeEnCours = nullptr;
    if (!FSession)
        return;
    // One walk of the tree for all projects: looking up each one's node and folder through the whole
    // tree made a start with ten thousand projects take minutes.
    QHash<int, FolderNode*> dossiers = FArbre.IndexDossiers();
    // The projects that have their node already; none at a start, whose tree holds only folders. The
    // session's list owns its projects: none is in it twice.
    QSet<const TProjet*> places;
    for (FolderNode* n = FArbre.Next(nullptr); n; n = FArbre.Next(n))
        if (n->Tag == TagProjet && n->DataObject)
            places.insert(n->DataObject);
    for (TProjet* p : FSession->ListeProjets()) {
        if (!places.isEmpty() && places.contains(p))
            continue;
        // Gives null when no folder has the project's number, which leads to the fallback below.
        FolderNode* dossier = dossiers.value(p->DossierParent());
        if (!dossier) {
            // Its folder is gone: shown in the root of projects in progress rather than nowhere.
            if (FArbre.IsEmpty()) {
                FolderNode* racine = FArbre.AddNode(nullptr, TagDossierSpecial, MessagesTraduits::lb_projetsencours, 0);
                // Later projects numbered 0 then find this root directly instead of going through
                // the fallback.
                if (!dossiers.contains(0))
                    dossiers.insert(0, racine);
            }
            dossier = FArbre.Item(0);
            if (!dossier->IsFolder())
                continue;
            // The number is corrected along with the node, so that ProjetsDuDossier lists the
            // project under the folder where the tree shows it.
            p->SetDossierParent(dossier->DataInteger);
        }
        FolderNode* n = dossier->AddChild(TagProjet, p->NomProjet(), dossier->DataInteger);
        n->DataObject = p;
    }
}

FolderNode* TNavigateurProjets::NoeudDuProjet(const TProjet* pProjet) const
{
    if (!pProjet)
        return nullptr;
    for (FolderNode* n = FArbre.Next(nullptr); n; n = FArbre.Next(n))
        if (n->Tag == TagProjet && n->DataObject == pProjet)
            return n;
    return nullptr;
}

// A folder gives itself and a project gives the folder holding it, so a new project lands beside
// the selected one. Any other case gives null, which callers take as a refusal.
FolderNode* TNavigateurProjets::DossierDe(FolderNode* pSelection)
{
    if (!pSelection)
        return nullptr;
    if (pSelection->IsFolder())
        return pSelection;
    if (pSelection->Tag == TagProjet && pSelection->Parent() && pSelection->Parent()->IsFolder())
        return pSelection->Parent();
    return nullptr;
}

void TNavigateurProjets::RetireNoeudsDuProjet(const TProjet* pProjet)
{
    while (FolderNode* n = NoeudDuProjet(pProjet)) {
        FolderNode* parent = n->Parent();
        // The selection is moved up before the node goes, so FNodeEnCours never points into the
        // removed part. The hidden root is not selectable, hence null there.
        if (FNodeEnCours && n->Contains(FNodeEnCours))
            FNodeEnCours = parent && parent != FArbre.Root() ? parent : nullptr;
        parent->RemoveChild(n);
    }
}

// ---------------------------------------------------------------------------------------------
// Cards

QList<TProjet*> TNavigateurProjets::ProjetsDuDossier(const FolderNode* pSelection, int* pSurligne) const
{
    // Set before any early return, so the caller reads -1 whenever no project is highlighted.
    if (pSurligne)
        *pSurligne = -1;
    QList<TProjet*> liste;
    const FolderNode* dossier = DossierDe(const_cast<FolderNode*>(pSelection));
    if (!dossier || !FSession)
        return liste;
    if (pSurligne && pSelection->Tag == TagProjet && pSelection->DataObject)
        *pSurligne = pSelection->DataObject->NumProjet();
    // Matches by folder number and in the session's order; projects in subfolders are not
    // included.
    for (TProjet* p : FSession->ListeProjets())
        if (p->DossierParent() == dossier->DataInteger)
            liste.append(p);
    return liste;
}

bool TNavigateurProjets::FichierManquant(const TProjet* pProjet)
{
    const QString chemin = CheminFichierProjet(pProjet);
    return chemin.isEmpty() || !QFileInfo::exists(chemin);
}

// Cards are 183 wide and rows 205 high. Seven cards in a width of 800 give 800 / 183 = 4 columns
// and 2 rows, so 410. A width below 183 still counts one column, and an empty folder keeps the
// height of one row.
int TNavigateurProjets::HauteurGrille(int pNbCartes, int pLargeur)
{
    if (pNbCartes <= 0)
        return 205;
    const int colonnes = std::max(1, pLargeur / 183);
    return static_cast<int>(std::ceil(static_cast<double>(pNbCartes) / colonnes)) * 205;
}

// Number of cards needed to fill the grid down to pBas, the row it cuts included. With a width of
// 800 (4 columns), pBas 2500 gives 2500 / 205 + 1 = 13 rows, so 52 cards; pBas 400 gives 2 rows, 8
// cards, raised to the minimum of 48. A negative pBas counts as 0.
int TNavigateurProjets::CartesJusquA(int pBas, int pLargeur)
{
    constexpr int kMinimum = 48;
    const int colonnes = std::max(1, pLargeur / 183);
    const int rangees = std::max(0, pBas) / 205 + 1;
    return std::max(kMinimum, rangees * colonnes);
}

QString TNavigateurProjets::NomPartie(const QString& pPrefixe, int pNumero)
{
    const QString n = QString::number(pNumero);
    // Numbers 0 to 9 get a leading zero: 7 gives "07" after the prefix, 12 gives "12" and -3 gives
    // "-3".
    return pNumero > 9 || pNumero < 0 ? pPrefixe + n : pPrefixe + QLatin1Char('0') + n;
}

// ---------------------------------------------------------------------------------------------
// Operations

void TNavigateurProjets::OublieCourants()
{
    // Only the pointers are cleared and nothing is freed: the objects belong to their project, and
    // the project to the session's list or to ProjetTemporaire.
    ProjetCourant = nullptr;
    BatimentCourant = nullptr;
    LocalCourant = nullptr;
    UniteCourante = nullptr;
    InterditCourant = nullptr;
    NumUniteSelectionnee = -1;
    NumInterditSelectionne = -1;
    DimensionsLocalModifiees = false;
    RazDrapeauEtPoint3D(CameraVue3DSauvegardee);
}

void TNavigateurProjets::LibereProjetTemporaire()
{
    if (!ProjetTemporaire)
        return;
    // The pointers are cleared before the delete, so nothing global refers to the project while it
    // is destroyed. The mode is dropped too, which lets a following SauveProjetCourant work again.
    TProjet* p = ProjetTemporaire;
    ProjetTemporaire = nullptr;
    if (ProjetCourant == p)
        OublieCourants();
    ModeSelectionRapide = false;
    delete p;
}

TCompteRendu TNavigateurProjets::SauveProjetCourant()
{
    TCompteRendu cr;
    // Having nothing to save is not an error: the report comes back unchanged, and callers go on
    // as after a successful save.
    if (!ProjetCourant || ModeSelectionRapide || !EstDansSession(FSession, ProjetCourant) || !FModule)
        return cr;
    if (!FModule->SaveXmlProjet(ProjetCourant)) {
        cr.ok = false;
        cr.message = MessagesTraduits::lb_projetnonenregistre;
        cr.details = FModule->Erreurs().join(QLatin1Char('\n'));
    }
    return cr;
}

void TNavigateurProjets::SauveSession(TCompteRendu& pCompteRendu)
{
    if (!FModule || !FSession)
        return;
    // The tree first: the list written next names its folders by number, and a number freed by a
    // deleted folder may already be another folder's.
    const bool arbre = FModule->SaveRepertoiresToXml(FArbre);
    // An earlier failure, such as a project file not written, stays in the report; the tree is
    // still written.
    if (!arbre && pCompteRendu.ok) {
        pCompteRendu.ok = false;
        pCompteRendu.message = MessagesTraduits::lb_arborescencenonenregistree;
        pCompteRendu.details = FModule->Erreurs().join(QLatin1Char('\n'));
    }
    // SaveXml stands first in the condition so that the settings are written even when an error is
    // already reported; with the operands swapped, an earlier failure would skip the write.
    if (FModule->SaveXml(FSession) || !pCompteRendu.ok)
        return;
    pCompteRendu.ok = false;
    pCompteRendu.message = MessagesTraduits::lb_parametresnonenregistres;
    pCompteRendu.details = FModule->Erreurs().join(QLatin1Char('\n'));
}

TProjet* TNavigateurProjets::NouveauProjet(TCompteRendu* pCompteRendu)
{
    FolderNode* dossier = DossierDe(FNodeEnCours);
    if (!dossier || !FSession)
        return nullptr;
    // In quick selection the current project is the temporary one: freeing it first leaves
    // ProjetCourant null, and the save that follows does nothing.
    LibereProjetTemporaire();
    SauveProjetCourant();
    FolderNode* n = dossier->AddChild(TagProjet, MessagesTraduits::lb_nouveauprojet, dossier->DataInteger);
    OublieCourants();
    auto* p = new TProjet(FSession);
    p->LoadOptionsSession();
    FSession->ListeProjets().Add(p);
    p->SetDossierParent(dossier->DataInteger);
    n->DataObject = p;
    ProjetCourant = p;
    FNodeEnCours = n;
    TCompteRendu cr;
    // Its file exists from the start: the settings never list a project that has none.
    if (FModule && !FModule->SaveXmlProjet(p)) {
        cr.ok = false;
        cr.message = MessagesTraduits::lb_projetnonenregistre;
        cr.details = FModule->Erreurs().join(QLatin1Char('\n'));
    }
    // Comes last, once the project is in both the list and the tree, so that both files written
    // here include it.
    SauveSession(cr);
    if (pCompteRendu)
        *pCompteRendu = cr;
    return p;
}

TCompteRendu TNavigateurProjets::OuvreProjet(TProjet* pProjet)
{
    TCompteRendu cr;
    if (!pProjet)
        return cr;
    // Reading the file again would replace edits not yet saved, so only the tree selection
    // follows.
    if (pProjet == ProjetCourant) {
        if (FolderNode* n = NoeudDuProjet(pProjet))
            FNodeEnCours = n;
        return cr;
    }
    // Read into a scratch project first: a file that fails leaves the one in memory untouched.
    QString erreur;
    QStringList horsPlage;
    // The leading :: calls the free function of the same name rather than this method.
    const bool lisible = ::OuvreProjet(pProjet, FModule, &erreur, &horsPlage);
    if (!lisible) {
        cr.ok = false;
        // "The current project stays open" only when there is one.
        cr.message = ProjetCourant ? MessagesTraduits::lb_ouvertureprojetimpossible
                                   : MessagesTraduits::lb_ouvertureprojetimpossiblesanscourant;
        cr.details = erreur;
        return cr;
    }
    // The file opened, but with errors: the user is told while cr.ok stays as it was. The errors
    // are taken now because the save below reports through the same list.
    if (FModule && !FModule->Erreurs().isEmpty()) {
        cr.message = MessagesTraduits::lb_fichierprojetabime;
        cr.details = FModule->Erreurs().join(QLatin1Char('\n'));
    }
    AjouteHorsPlage(cr, CheminFichierProjet(pProjet), horsPlage);
    LibereProjetTemporaire();
    // A failed save of the project being left replaces the remarks on the opened file, and the
    // opening still goes on.
    const TCompteRendu sauve = SauveProjetCourant();
    if (!sauve.ok)
        cr = sauve;
    if (FolderNode* n = NoeudDuProjet(pProjet))
        FNodeEnCours = n;
    OublieCourants();
    ProjetCourant = pProjet;
    // Sent once ProjetCourant is set, so a listener that reads it sees the new project.
    NotifieProjetOuvert(pProjet);
    return cr;
}

TProjet* TNavigateurProjets::DupliqueProjet(TCompteRendu* pCompteRendu)
{
    FolderNode* sel = FNodeEnCours;
    if (!sel || sel->Tag != TagProjet || !sel->DataObject || !DossierDe(sel) || !FSession)
        return nullptr;
    FolderNode* dossier = sel->Parent();
    TProjet* source = sel->DataObject;
    LibereProjetTemporaire();
    // The current project's edits are written first: the copy is made from what the user sees.
    TCompteRendu cr = SauveProjetCourant();
    const QString nom = QStringLiteral("%1 %2").arg(MessagesTraduits::lb_copiede, source->NomProjet());
    FolderNode* n = dossier->AddChild(TagProjet, nom, dossier->DataInteger);
    // The source may be the current project; the pointers to its contents are cleared before it is
    // read again below.
    OublieCourants();
    const QString chemin = CheminFichierProjet(source);
    if (!chemin.isEmpty() && QFileInfo::exists(chemin))
        ::OuvreProjet(source, FModule, nullptr);
    auto* copie = new TProjet(FSession);
    copie->Assign(source);
    // Name and folder are set after Assign, so the copy's own values hold whatever Assign brings
    // over from the source.
    copie->SetNomProjet(nom);
    FSession->ListeProjets().Add(copie);
    copie->SetDossierParent(dossier->DataInteger);
    n->DataObject = copie;
    ProjetCourant = copie;
    FNodeEnCours = n;
    if (FModule && !FModule->SaveXmlProjet(copie)) {
        cr.ok = false;
        cr.message = MessagesTraduits::lb_projetnonenregistre;
        cr.details = FModule->Erreurs().join(QLatin1Char('\n'));
    }
    SauveSession(cr);
    if (pCompteRendu)
        *pCompteRendu = cr;
    return copie;
}

TProjet* TNavigateurProjets::ImporteProjet(const QString& pFichier, TCompteRendu* pCompteRendu)
{
    TCompteRendu cr;
    // Every exit after this point goes through fin, so the caller's report is filled on refusal,
    // failure and success alike.
    auto fin = [&](TProjet* p) {
        if (pCompteRendu)
            *pCompteRendu = cr;
        return p;
    };
    // The extension is compared without regard to case. Another extension, or no session, gives
    // null with no error in the report.
    if (QFileInfo(pFichier).suffix().toUpper() != QStringLiteral("QM3D") || !FSession)
        return fin(nullptr);
    if (!QFileInfo::exists(pFichier)) {
        cr.ok = false;
        cr.message = MessagesTraduits::lb_importimpossible;
        cr.details = pFichier;
        return fin(nullptr);
    }
    if (FArbre.IsEmpty())
        PrepareEntree();
    // An import goes into the first node of the tree, whatever folder was selected.
    FolderNode* dossier = FArbre.Item(0);
    if (!dossier->IsFolder())
        return fin(nullptr);
    FNodeEnCours = dossier;
    QString erreur;
    QStringList horsPlage;
    TProjet* p = ImporteFichierEchange(pFichier, FSession, dossier->DataInteger, FModule, &erreur, &horsPlage);
    if (!p) {
        // Nothing was added: no node, no project, no file; the current project stays.
        cr.ok = false;
        cr.message = MessagesTraduits::lb_importimpossible;
        cr.details = erreur;
        return fin(nullptr);
    }
    AjouteHorsPlage(cr, pFichier, horsPlage);
    // A project returned together with an error text was imported but its file was not written: it
    // is kept, and the report says so.
    if (!erreur.isEmpty()) {
        cr.ok = false;
        cr.message = MessagesTraduits::lb_projetnonenregistre;
        cr.details = erreur;
    }
    LibereProjetTemporaire();
    const TCompteRendu sauve = SauveProjetCourant();
    if (!sauve.ok)
        cr = sauve;
    // The imported project is selected in the tree but not made current, unlike in NouveauProjet
    // and DupliqueProjet; ProjetCourant stays null until a project is opened.
    OublieCourants();
    FolderNode* n = dossier->AddChild(TagProjet, p->NomProjet(), dossier->DataInteger);
    n->DataObject = p;
    FNodeEnCours = n;
    RafraichitTextesArborescence();
    SauveSession(cr);
    return fin(p);
}

void TNavigateurProjets::SupprimeProjet(TProjet* pProjet, TCompteRendu* pCompteRendu)
{
    if (!pProjet || !FSession)
        return;
    if (pProjet == ProjetCourant)
        OublieCourants();
    RetireNoeudsDuProjet(pProjet);
    // A background write of its file would bring it back after the removal.
    if (FModule)
        FModule->AttendEnregistrements();
    // The path is worked out while the project still exists, as the list that owns it drops it
    // just below.
    const QString chemin = CheminFichierProjet(pProjet);
    if (!chemin.isEmpty() && QFileInfo::exists(chemin))
        QFile::remove(chemin);
    FSession->ListeProjets().Remove(pProjet);
    TCompteRendu cr;
    SauveSession(cr);
    if (pCompteRendu)
        *pCompteRendu = cr;
}

// ---------------------------------------------------------------------------------------------
// Quick selection

void TNavigateurProjets::DemarreSelectionRapide()
{
    LibereProjetTemporaire();
    // A normal project left for a quick selection keeps what was typed into it.
    SauveProjetCourant();
    OublieCourants();
    // Set only after the save above, because SauveProjetCourant does nothing in this mode.
    ModeSelectionRapide = true;
    // Without a session and outside its list, this project is owned by ProjetTemporaire alone and
    // ends in LibereProjetTemporaire. It is given one building, one room and one terminal, each
    // made current and added to its parent's list.
    ProjetTemporaire = new TProjet(nullptr);
    ProjetCourant = ProjetTemporaire;
    BatimentCourant = new TBatiment(ProjetCourant);
    ProjetCourant->ListeBatiments().Add(BatimentCourant);
    LocalCourant = new TLocal(BatimentCourant);
    BatimentCourant->ListeLocaux().Add(LocalCourant);
    UniteCourante = new TUnite(LocalCourant);
    LocalCourant->ListeUnites().Add(UniteCourante);
}

void TNavigateurProjets::QuitteSelectionRapide()
{
    LibereProjetTemporaire();
    // Cleared here as well, since LibereProjetTemporaire returns before touching the mode when
    // there is no temporary project. The project left on entry is not restored.
    ModeSelectionRapide = false;
}
