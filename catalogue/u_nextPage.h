#pragma once

#include "platform/TObjectList.h"

#include <QString>

#include <array>
#include <memory>

// Catalogue product index: links the maker's catalogue classification (family group, family,
// product, photo) to the articles of the technical base, one index file per language.

class TProduitNextPage
{
public:
    QString NomProduit;
    QString CodeLang;
    int FMID = 0;
    QString FMName;
    int FID = 0;
    QString FName;
    int PID = 0;
    QString PName;
    QString DicoID_132;
    QString abregeLogiciel;
};

class TNextPageNewMappingItem
{
public:
    QString IdString;
    QString chemin;
};

class TNextPageNewMappingTable
{
public:
    TNextPageNewMappingTable();
    ~TNextPageNewMappingTable();

    TObjectList<TNextPageNewMappingItem> items;

    // Empties the table, then appends one item per line of "MappingTable.csv" of the folder
    // (no header; cell 1 the prefix, cell 2 the folder; lines of fewer than two cells skipped).
    // False, with the reason in `erreur`, when the file exists but cannot be read.
    bool LoadFromCsv(const QString& pathRessource, QString* erreur = nullptr);

    // First item whose folder equals pPath exactly; nullptr when none.
    TNextPageNewMappingItem* GetItemFromPath(const QString& pPath) const;
};

class TProduitsNextPage
{
public:
    // Index of a language 1..17, loaded at once from SystemeCourant's resource folder.
    explicit TProduitsNextPage(int pCurrentLanguage);
    // The same from an explicit resource folder (ends with "/").
    TProduitsNextPage(int pCurrentLanguage, const QString& pathRessource);
    ~TProduitsNextPage();

    int Language() const { return FLanguage; }
    // Why the mapping or the index file could not be read although it exists; empty otherwise.
    const QString& ErreurChargement() const { return FErreur; }
    TObjectList<TProduitNextPage> ListeProduits;

    // FMID of the first entry of the product; 0 when none.
    int findFmidWithPid(int pPid) const;
    // Photo of the first entry whose short name equals the argument exactly; empty when none.
    QString findPhoto(const QString& pAbregeLogiciel) const;
    // Name of the first entry of the family group; empty when none.
    QString GetNomFamilleWithFMID(int pFMID) const;

    // Name of the index file of a language ("csv_from_nextpage_FR.csv"); empty outside 1..17.
    static QString NomFichierIndex(int langue);
    // The photo name an index cell gives: extension replaced by ".jpg", a mapped folder replaced by
    // its prefix and a point.
    static QString NormalisePhoto(const QString& cellule, const TNextPageNewMappingTable* mapping);

private:
    void LoadFromCsvNextPage(const QString& pathRessource);

    int FLanguage = 0;
    QString FErreur;
};

// Full path of a photo of the catalogue photo folder, the names compared without regard to case
// (the index names files in the casing of another file system); empty when no such file exists.
QString CheminPhotoCatalogue(const QString& photo);

// ---- Product tree -------------------------------------------------------------------------------
// The simple-selection page shows the tree; the core fills it through this interface.

class TNodeData
{
public:
    int id_nk = 0;
    int nb_photo = 0;
    std::array<QString, 20> photos;
    bool visible = false;
};

class INoeudArbreProduits
{
public:
    virtual ~INoeudArbreProduits() = default;
    virtual int Tag() const = 0;
    virtual int DataInteger() const = 0;
    virtual QString Text() const = 0;
    virtual TNodeData* DataObject() const = 0;
    // Frees the node's data object (the node then has none).
    virtual void LibereDataObject() = 0;
    virtual int NbEnfants() const = 0;
    virtual INoeudArbreProduits* Enfant(int i) const = 0;
};

class IArbreProduits
{
public:
    virtual ~IArbreProduits() = default;
    virtual int NbRacines() const = 0;
    virtual INoeudArbreProduits* Racine(int i) const = 0;
    // Adds a node under `parent` (a root node when nullptr); the node owns `data`.
    virtual INoeudArbreProduits* AjouteNoeud(INoeudArbreProduits* parent, int tag, int dataInteger,
                                             const QString& text, std::unique_ptr<TNodeData> data) = 0;
    virtual void DeselectionneTout() = 0;
    virtual void SupprimeTout() = 0;
};

// A tree held in memory: the page may mirror it, the tests read it.
class TArbreProduitsMemoire : public IArbreProduits
{
public:
    class Noeud : public INoeudArbreProduits
    {
    public:
        int FTag = 0;
        int FDataInteger = 0;
        QString FText;
        std::unique_ptr<TNodeData> FData;
        TObjectList<Noeud> FEnfants;
        bool FSelectionne = false;

        int Tag() const override { return FTag; }
        int DataInteger() const override { return FDataInteger; }
        QString Text() const override { return FText; }
        TNodeData* DataObject() const override { return FData.get(); }
        void LibereDataObject() override { FData.reset(); }
        int NbEnfants() const override { return FEnfants.Count(); }
        INoeudArbreProduits* Enfant(int i) const override { return FEnfants.Items(i); }
    };

    int NbRacines() const override { return FRacines.Count(); }
    INoeudArbreProduits* Racine(int i) const override { return FRacines.Items(i); }
    INoeudArbreProduits* AjouteNoeud(INoeudArbreProduits* parent, int tag, int dataInteger, const QString& text,
                                     std::unique_ptr<TNodeData> data) override;
    void DeselectionneTout() override;
    void SupprimeTout() override { FRacines.Clear(); }

private:
    TObjectList<Noeud> FRacines;
};

// First node, depth first from the first root, whose Tag and DataInteger equal tag and id.
INoeudArbreProduits* ChercheNoeudArbreParTagEtId(const IArbreProduits& tree, int id, int tag);
// Frees every node's data object, unselects all nodes and removes them.
void VideArbreProduits(IArbreProduits& tree);

class TBaseTech;
struct TSelection;

// Rebuilds the product tree for the selection's criteria: the entries of ProduitsNextPageCourants
// that name a diffuser of BaseTechCourante sold in SystemeCourant's country (debug-only articles
// hidden when ModeExecution marks the client version) and fitting the criteria, under their family
// group and family nodes.
void AfficheProduitsDansTree(IArbreProduits& tree, TSelection selection);
// The same on an explicit index, base, country and client flag.
void AfficheProduitsDansTree(IArbreProduits& tree, const TSelection& selection, const TProduitsNextPage* index,
                             const TBaseTech* base, int pays, bool pIsVersionClient = true);

extern TNextPageNewMappingTable* MappingTableNextPageCourante;
extern TProduitsNextPage* ProduitsNextPageCourants;
