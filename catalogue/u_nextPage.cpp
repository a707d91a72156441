/*
 * Loads the product index of a language and builds the product tree of a selection from it.
 * Loading reads the mapping table first, because the photo paths of the index are shortened
 * through it as the rows come in. AfficheProduitsDansTree then pairs index entries with articles
 * of the base by abregeLogiciel and makes three levels of nodes, tagged 0 for groups, 1 for
 * families and 2 for products.
 */
#include "catalogue/u_nextPage.h"

#include "catalogue/TBaseTech.h"
#include "catalogue/TableRessource.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/uf_utilit_selection.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"
#include "translation/TTranslation.h"

// Both globals start out null, and the code here copes with that: loading falls back on a private
// table, and filling the tree leaves it empty.
TNextPageNewMappingTable* MappingTableNextPageCourante = nullptr;
TProduitsNextPage* ProduitsNextPageCourants = nullptr;

// ---- TNextPageNewMappingTable ---------------------------------------------------------------------

TNextPageNewMappingTable::TNextPageNewMappingTable() = default;
TNextPageNewMappingTable::~TNextPageNewMappingTable() = default;

bool TNextPageNewMappingTable::LoadFromCsv(const QString& pathRessource, QString* erreur)
{
    // Emptied before reading, so a failed load leaves no old entries. Item pointers obtained
    // earlier must not be used after a reload.
    items.Clear();
    QStringList lignes;
    if (!LignesTableRessource(JoinPath(pathRessource, QStringLiteral("MappingTable.csv")), TextEncoding::Auto, lignes, erreur))
        return false;
    for (const QString& ligne : lignes) {
        const QStringList cellules = ligne.split(QLatin1Char(';'));
        // Lines with fewer than two cells are dropped. No header line is skipped here, unlike in
        // the index.
        if (cellules.size() < 2)
            continue;
        auto item = std::make_unique<TNextPageNewMappingItem>();
        item->IdString = cellules[0];
        item->chemin = cellules[1];
        items.Add(std::move(item));
    }
    return true;
}

TNextPageNewMappingItem* TNextPageNewMappingTable::GetItemFromPath(const QString& pPath) const
{
    for (TNextPageNewMappingItem* item : items)
        if (item->chemin == pPath)
            return item;
    return nullptr;
}

// ---- TProduitsNextPage ----------------------------------------------------------------------------

TProduitsNextPage::TProduitsNextPage(int pCurrentLanguage)
    : FLanguage(pCurrentLanguage)
{
    // Without a current system there is no folder to read, and the product list stays empty.
    if (SystemeCourant)
        LoadFromCsvNextPage(SystemeCourant->PathRessource());
}

TProduitsNextPage::TProduitsNextPage(int pCurrentLanguage, const QString& pathRessource)
    : FLanguage(pCurrentLanguage)
{
    LoadFromCsvNextPage(pathRessource);
}

TProduitsNextPage::~TProduitsNextPage() = default;

QString TProduitsNextPage::NomFichierIndex(int langue)
{
    if (langue < 1 || langue > NbLangues)
        return QString();
    return QStringLiteral("csv_from_nextpage_") + QLatin1String(CodesLangues[static_cast<size_t>(langue)]) +
           QStringLiteral(".csv");
}

QString TProduitsNextPage::NormalisePhoto(const QString& cellule, const TNextPageNewMappingTable* mapping)
{
    if (cellule.isEmpty())
        return cellule;
    // Without a separator `sep` is -1, which makes the folder below empty and the name the whole
    // text.
    const qsizetype sep = std::max(cellule.lastIndexOf(QLatin1Char('\\')), cellule.lastIndexOf(QLatin1Char(':')));
    const qsizetype point = cellule.lastIndexOf(QLatin1Char('.'));
    // A dot counts as an extension only after the last separator: a.b\grid becomes a.b\grid.jpg,
    // not a.jpg.
    QString photo = point > sep ? cellule.left(point) : cellule;
    photo += QStringLiteral(".jpg");
    // The folder keeps its closing separator, so a mapping path must end with one to match.
    const QString dossier = photo.left(sep + 1);
    const QString nom = photo.mid(sep + 1);
    if (mapping)
        if (const TNextPageNewMappingItem* item = mapping->GetItemFromPath(dossier))
            return item->IdString + QLatin1Char('.') + nom;
    return photo;
}

void TProduitsNextPage::LoadFromCsvNextPage(const QString& pathRessource)
{
    // Every index reloads the mapping table; without the global one a private table serves.
    TNextPageNewMappingTable tableLocale;
    TNextPageNewMappingTable* mapping = MappingTableNextPageCourante ? MappingTableNextPageCourante : &tableLocale;
    QString erreurMapping;
    // A failed mapping table is noted but does not stop the index: the products still load, with
    // their photo folders unshortened.
    if (!mapping->LoadFromCsv(pathRessource, &erreurMapping))
        FErreur = erreurMapping;

    const QString nomFichier = NomFichierIndex(FLanguage);
    if (nomFichier.isEmpty())
        return;
    QStringList lignes;
    QString erreurIndex;
    if (!LignesTableRessource(JoinPath(pathRessource, nomFichier), TextEncoding::Utf8, lignes, &erreurIndex)) {
        // The index error is added on a new line after a mapping error, so neither hides the
        // other.
        FErreur += (FErreur.isEmpty() ? QString() : QStringLiteral("\n")) + erreurIndex;
        return;
    }
    if (lignes.isEmpty())
        return;
    // The first line holds the column titles.
    lignes.removeFirst();
    for (const QString& ligne : lignes) {
        if (ligne.trimmed().isEmpty())
            continue;
        auto p = std::make_unique<TProduitNextPage>();
        // The cells are read up to index 9, so the split has to yield ten columns even for a short
        // line.
        const QStringList c = SplitCsvColumns(ligne, 10);
        p->NomProduit = c[0];
        p->CodeLang = c[1];
        p->FMID = StrToIntSecurise(c[2]);
        p->FMName = c[3];
        p->FID = StrToIntSecurise(c[4]);
        p->FName = c[5];
        p->PID = StrToIntSecurise(c[6]);
        p->PName = c[7];
        p->abregeLogiciel = c[8];
        p->DicoID_132 = NormalisePhoto(c[9], mapping);
        ListeProduits.Add(std::move(p));
    }
}

// The first entry with that PID decides; 0 means that none was found.
int TProduitsNextPage::findFmidWithPid(int pPid) const
{
    for (const TProduitNextPage* p : ListeProduits)
        if (p->PID == pPid)
            return p->FMID;
    return 0;
}

QString TProduitsNextPage::findPhoto(const QString& pAbregeLogiciel) const
{
    for (const TProduitNextPage* p : ListeProduits)
        if (p->abregeLogiciel == pAbregeLogiciel)
            return p->DicoID_132;
    return QString();
}

QString TProduitsNextPage::GetNomFamilleWithFMID(int pFMID) const
{
    for (const TProduitNextPage* p : ListeProduits)
        if (p->FMID == pFMID)
            return p->FMName;
    return QString();
}

// ---- Photos ---------------------------------------------------------------------------------------

QString CheminPhotoCatalogue(const QString& photo)
{
    if (!SystemeCourant)
        return QString();
    return TrouveFichierSansCasse(SystemeCourant->PathImageCatalogueQuilmo(), photo);
}

// ---- Product tree -------------------------------------------------------------------------------

INoeudArbreProduits* TArbreProduitsMemoire::AjouteNoeud(INoeudArbreProduits* parent, int tag, int dataInteger,
                                                        const QString& text, std::unique_ptr<TNodeData> data)
{
    auto n = std::make_unique<Noeud>();
    n->FTag = tag;
    n->FDataInteger = dataInteger;
    n->FText = text;
    n->FData = std::move(data);
    // The plain pointer is taken before the move, after which `n` is null. The tree owns the node,
    // so the caller must not delete it.
    Noeud* brut = n.get();
    // The cast relies on `parent` being a node made by this class.
    if (parent)
        static_cast<Noeud*>(parent)->FEnfants.Add(std::move(n));
    else
        FRacines.Add(std::move(n));
    return brut;
}

namespace {
void DeselectionneNoeud(TArbreProduitsMemoire::Noeud* n)
{
    n->FSelectionne = false;
    for (TArbreProduitsMemoire::Noeud* e : n->FEnfants)
        DeselectionneNoeud(e);
}

// Searches the node itself, then its children in order, depth first. The tag is compared along
// with the id because the same number may serve as a group, family and product id.
INoeudArbreProduits* ChercheDansNoeud(INoeudArbreProduits* n, int id, int tag)
{
    if (n->Tag() == tag && n->DataInteger() == id)
        return n;
    for (int i = 0; i < n->NbEnfants(); ++i)
        if (INoeudArbreProduits* r = ChercheDansNoeud(n->Enfant(i), id, tag))
            return r;
    return nullptr;
}

void LibereDonnees(INoeudArbreProduits* n)
{
    n->LibereDataObject();
    for (int i = 0; i < n->NbEnfants(); ++i)
        LibereDonnees(n->Enfant(i));
}
} // namespace

void TArbreProduitsMemoire::DeselectionneTout()
{
    for (Noeud* n : FRacines)
        DeselectionneNoeud(n);
}

INoeudArbreProduits* ChercheNoeudArbreParTagEtId(const IArbreProduits& tree, int id, int tag)
{
    for (int i = 0; i < tree.NbRacines(); ++i)
        if (INoeudArbreProduits* r = ChercheDansNoeud(tree.Racine(i), id, tag))
            return r;
    return nullptr;
}

// Empties the tree in a fixed order: the data objects are released while the nodes that lead to
// them still exist, then the selection is dropped, and the nodes go last.
void VideArbreProduits(IArbreProduits& tree)
{
    for (int i = 0; i < tree.NbRacines(); ++i)
        LibereDonnees(tree.Racine(i));
    tree.DeselectionneTout();
    tree.SupprimeTout();
}

// ---- Filling the product tree ---------------------------------------------------------------------

namespace {

// The diffusers of the base that an index entry stands for and that the criteria allow.
bool ArticleConvient(const TBaseArticle* a, const TProduitNextPage& p, const TSelection& selection, int pays,
                     bool versionClient)
{
    if (a->AbregeLogiciel != p.abregeLogiciel)
        return false;
    // An article with the right abbreviation that is not a diffuser is refused, as the checks
    // below need diffuser fields.
    const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
    if (!d)
        return false;
    return d->isOkForPays(pays, versionClient) && IsSystemeCompatible(d, selection) &&
           IsPositionnementSelection(d->Pose, selection) && IsModeSelection(d->Utilisation, selection);
}

} // namespace

void AfficheProduitsDansTree(IArbreProduits& tree, TSelection selection)
{
    AfficheProduitsDansTree(tree, selection, ProduitsNextPageCourants, BaseTechCourante,
                            SystemeCourant ? SystemeCourant->CurrentCountry() : -1, ModeExecution == 2);
}

void AfficheProduitsDansTree(IArbreProduits& tree, const TSelection& selection, const TProduitsNextPage* index,
                             const TBaseTech* base, int pays, bool pIsVersionClient)
{
    // The first pass only lists the entries with at least one suitable article, so that no group
    // or family is created without a product under it.
    QList<const TProduitNextPage*> retenus;
    if (index && base)
        for (const TProduitNextPage* p : index->ListeProduits)
            for (const TBaseArticle* a : base->articles)
                if (ArticleConvient(a, *p, selection, pays, pIsVersionClient)) {
                    retenus.append(p);
                    // One match is enough to keep the entry; going on would list it once per
                    // article.
                    break;
                }

    // The tree is emptied even when nothing was kept, so products of an earlier selection do not
    // remain.
    VideArbreProduits(tree);

    for (const TProduitNextPage* p : retenus) {
        // Entries with the same FMID share a group, named after the first of them: FID 51 and 52
        // under FMID 5 give one group with two families.
        INoeudArbreProduits* groupe = ChercheNoeudArbreParTagEtId(tree, p->FMID, 0);
        if (!groupe)
            groupe = tree.AjouteNoeud(nullptr, 0, p->FMID, p->FMName, nullptr);
        // A family already shown under another group keeps its place.
        INoeudArbreProduits* famille = ChercheNoeudArbreParTagEtId(tree, p->FID, 1);
        if (!famille)
            famille = tree.AjouteNoeud(groupe, 1, p->FID, p->FName, nullptr);
        // `base` cannot be null here, since entries are kept only when both index and base exist.
        // Three suitable articles give three product nodes with the same PID, told apart by id_nk.
        for (const TBaseArticle* a : base->articles) {
            if (!ArticleConvient(a, *p, selection, pays, pIsVersionClient))
                continue;
            auto data = std::make_unique<TNodeData>();
            data->id_nk = a->id_fam;
            data->nb_photo = 1;
            // Already normalised when the index was loaded.
            data->photos[0] = p->DicoID_132;
            data->visible = true;
            tree.AjouteNoeud(famille, 2, p->PID, GetLibelleFamille(a->id_fam), std::move(data));
        }
    }
}
