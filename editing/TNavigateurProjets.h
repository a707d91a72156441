#pragma once

// What the project browser decides, apart from its widgets: the folder tree's numbers and move
// rules, the folders of the menus, the projects hung under their folders, the cards of a folder and
// the five project operations (new, open, duplicate, import, delete) with their files. The page
// shows; this class changes the session, the tree and the current objects. Tests drive it alone.

#include <QList>
#include <QString>

class FolderNode;
class FolderTree;
class TDataModuleQuilmo;
class TProjet;
class TSession;

// A row of the folder lists: the top level (no node) or a folder.
struct TDossiers
{
    QString Nom;
    FolderNode* Objet = nullptr;
};
using TListeDossiers = QList<TDossiers>;

// What an operation tells the user; empty when all went well.
struct TCompteRendu
{
    bool ok = true;
    QString message; // a translated message, shown as a warning when not empty
    QString details; // file and reason
};

class TNavigateurProjets
{
public:
    TNavigateurProjets(FolderTree& pArbre, TSession* pSession, TDataModuleQuilmo* pModule);

    FolderTree& Arbre() const { return FArbre; }
    // The node selected last: the browser's current folder or project; nullptr for none.
    FolderNode* NodeEnCours() const { return FNodeEnCours; }
    void SetNodeEnCours(FolderNode* n) { FNodeEnCours = n; }

    // --- Folder tree ---
    // The smallest number from 0 that no folder carries.
    int GetNumeroDossierLibre() const;
    // The top-level row (lb_racine), then every folder depth first.
    TListeDossiers GetListeDossiers() const;
    // The destination is the node's parent already, or lies inside the node's sub-tree.
    static bool EstDestinationExclue(const FolderNode* pNoeud, const FolderNode* pDestination);
    // The rows the "move to" menu offers for the selected node (empty: the inert lb_pasdedossier row).
    TListeDossiers DestinationsDeplacement(const FolderNode* pSelection) const;
    // Appends a folder under `pParent` (top level when nullptr) with the next free number.
    FolderNode* CreeDossier(const QString& pNom, int pTag, FolderNode* pParent);
    // Moves the selected node: first child of the destination, or last top-level node when
    // `pDestination` is nullptr. A project takes the destination's number. Returns the moved node,
    // or nullptr when the move breaks a rule (the root of projects in progress, a project to the
    // top level, a folder into itself).
    FolderNode* Deplace(FolderNode* pSelection, FolderNode* pDestination);
    // Frees a user folder with its sub-folders; its projects leave the session (files kept). The
    // current objects are cleared when the current project was one of them. Selects the first
    // top-level node. False for anything but a user folder.
    bool SupprimeDossier(FolderNode* pDossier);
    // The root's text follows the language; project nodes show their project's name.
    void RafraichitTextesArborescence();
    // Entry of the page: the root of projects in progress when the tree is empty, and the node to
    // select (the last one, or the first top-level node).
    FolderNode* PrepareEntree();

    // Start-up: every project of the session gets a node under its folder, a project whose file is
    // missing too (its card says so). A project whose folder number names no folder goes to the root
    // of projects in progress (created when the tree has none), so that it is neither lost nor taken
    // by the next new folder. A project that has its node already is left where it is.
    void PlaceProjets();

    // The first project node carrying the project, depth first.
    FolderNode* NoeudDuProjet(const TProjet* pProjet) const;
    // The folder the selection stands for: itself, or the parent of a project node.
    static FolderNode* DossierDe(FolderNode* pSelection);

    // --- Cards ---
    // The projects with a card for the selection, in the session's order, and the number of the
    // highlighted project (-1 for none). Nothing without a selection. A project whose file is
    // missing has its card all the same, never left out in silence.
    QList<TProjet*> ProjetsDuDossier(const FolderNode* pSelection, int* pSurligne = nullptr) const;
    // The project's file is not in the per-user folder (a crash before its first save, a file
    // removed by hand): its card says so and only offers to remove the entry.
    static bool FichierManquant(const TProjet* pProjet);
    // Height of the card grid: rows of 183-wide cells, 205 high.
    static int HauteurGrille(int pNbCartes, int pLargeur);
    // The cards that fill a grid `pLargeur` wide down to `pBas`, whole rows, and never fewer than 48:
    // a page not yet laid out has no size to go by, and makes the rest once its box has one.
    static int CartesJusquA(int pBas, int pLargeur);
    // "card07", "card12": a card part's name.
    static QString NomPartie(const QString& pPrefixe, int pNumero);

    // --- Operations --- Each one that replaces the current project first writes it, so that
    // nothing typed is dropped; a quick-selection project is freed instead. New, duplicate, import
    // and delete change the session's list of projects and write "session.xml" at once: a crash
    // afterwards must not leave a project file unlisted or list a deleted one.
    // A new project in the selected folder; becomes current. nullptr without a folder selected.
    TProjet* NouveauProjet(TCompteRendu* pCompteRendu = nullptr);
    // Reads the project from its file and makes it current (the current project is not read again).
    TCompteRendu OuvreProjet(TProjet* pProjet);
    // A copy of the selected project in its folder, written at once; becomes current.
    TProjet* DupliqueProjet(TCompteRendu* pCompteRendu = nullptr);
    // Imports an exchange file into the first top-level folder. A file that is no project leaves
    // nothing behind and says why; another extension is ignored.
    TProjet* ImporteProjet(const QString& pFichier, TCompteRendu* pCompteRendu = nullptr);
    // Removes the project, its nodes and its file.
    void SupprimeProjet(TProjet* pProjet, TCompteRendu* pCompteRendu = nullptr);
    // Writes the current project when it is one of the session's (not a quick selection).
    TCompteRendu SauveProjetCourant();

    // --- Quick selection (home page) ---
    // A temporary project with one building, one room and one terminal becomes current; an earlier
    // temporary project is freed and every current pointer into it cleared first.
    void DemarreSelectionRapide();
    // Leaves the quick selection: the temporary project is freed. A normal project stays.
    void QuitteSelectionRapide();

private:
    // Writes "directories.xml", then "session.xml"; a failure is added to `pCompteRendu` (an earlier
    // failure is kept).
    void SauveSession(TCompteRendu& pCompteRendu);
    // Clears the current project, building, room, terminal and selections.
    static void OublieCourants();
    // Frees the temporary project of a quick selection, if any.
    static void LibereProjetTemporaire();
    void RetireNoeudsDuProjet(const TProjet* pProjet);

    FolderTree& FArbre;
    TSession* FSession;
    TDataModuleQuilmo* FModule;
    FolderNode* FNodeEnCours = nullptr;
};
