#pragma once

// The rules of the simple-selection page, without a window: the three criteria, the proposal cards
// of the scenario table, the catalogue tree and the product cards of a tree node, and what a
// chosen card hands to the extended selection. The page only shows what this class gives.

#include <QList>
#include <QString>

#include <array>

class IArbreProduits;
class INoeudArbreProduits;
class TBaseDiffuseur;
class TBaseTech;
class TLocal;
class TNodeData;
class TProduitsNextPage;
class TSelectionSimple;
struct TSelection;

// What the rules read: the catalogue, the scenario table and the product index, the country,
// language and folders. `Courant()` takes the program's single instances.
struct TSourcesSelectionSimple
{
    const TBaseTech* base = nullptr;
    const TSelectionSimple* scenarios = nullptr;
    const TProduitsNextPage* index = nullptr;
    int langue = 1;
    int pays = 1;
    bool versionClient = true;
    QString dossierPhotos; // catalogue photos
    QString dossierPdf;    // data sheets

    static TSourcesSelectionSimple Courant();
};

// One card: a proposal of the scenario or a product of the catalogue panel.
struct TCarteSelection
{
    bool visible = false;
    QList<int> familles;   // handed to the extended selection; empty for a hidden card
    int indexArticle = -1; // product cards: the article's place in the catalogue
    int idFam = 0;         // the family shown
    QString titre;
    QString photo;         // photo file name when its file exists, else empty
    QString cheminPhoto;   // full path of that file
    QString description;
    QString pdf;           // data sheet path; the icon shows only when not empty
};

enum class TGroupeCritere
{
    Positionnement,
    Systeme,
    Mode,
};

struct TValeurCritere
{
    int code;
    const char* image; // plain image; the chosen one adds "Neg"
    const char* legende;
};

class TSelectionSimpleModele
{
public:
    static constexpr int PositionTous = 5;
    static constexpr int SystemeTous = 4;
    static constexpr int ModeTous = 3;

    explicit TSelectionSimpleModele(TSourcesSelectionSimple sources) : FSources(std::move(sources)) {}

    // The values of a group in the order the page shows them.
    static QList<TValeurCritere> Valeurs(TGroupeCritere groupe);
    static int Critere(const TSelection& selection, TGroupeCritere groupe);

    // When the page is created: wall, mechanical ventilation, supply, default inputs.
    static void InitCriteres(TSelection& selection);
    // Each entry: default inputs, no slot setting and no terminal to change; the criteria stay.
    static void Entree(TSelection& selection);
    // Sets a criterion; false when it already had that code or the code is not of the group (no new
    // lookup then).
    static bool ChoisitCritere(TSelection& selection, TGroupeCritere groupe, int code);
    static bool UnCritereATous(const TSelection& selection);

    struct Propositions
    {
        std::array<TCarteSelection, 3> cartes;
        bool pasDeResultats = true; // "no quick result" shown
        bool ouvrePanneau = false;  // a criterion is "all": the catalogue panel opens
    };
    // The proposal cards of the room's scenario for the criteria (no room: none).
    Propositions AfficheScenario(const TSelection& selection, const TLocal* local) const;
    // A proposal card for a family list, filled from its first family; hidden when no article has it.
    TCarteSelection AfficheResultat(const QList<int>& familles) const;

    // Rebuilds the catalogue tree for the criteria.
    void RemplitArbre(IArbreProduits& arbre, const TSelection& selection) const;
    // The product cards of a node and all its descendants in tree order, a family's once; every
    // product without a node.
    QList<TCarteSelection> ProduitsDuNoeud(const IArbreProduits& arbre, const INoeudArbreProduits* noeud,
                                           const TSelection& selection) const;
    // The cards of the catalogue's diffusers of the node's family that the country and criteria allow.
    QList<TCarteSelection> ProduitsFamille(const TNodeData& data, const TSelection& selection) const;
    // Height of the two-column card grid.
    static int HauteurGrille(int nbCartes);

    // A card chosen: its families and photo go to the selection. True when the extended selection
    // opens (a card without families does nothing).
    static bool ChoisitCarte(TSelection& selection, const TCarteSelection& carte);

private:
    TCarteSelection CarteArticle(const TBaseDiffuseur& article, int index) const;
    // Photo name and path of an abbreviation when its file exists.
    void Photo(const QString& abrege, TCarteSelection& carte) const;

    TSourcesSelectionSimple FSources;
};
