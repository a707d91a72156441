/*
 * Builds the option rows that configure terminals and accessories, and writes the choices back.
 * TOptionsParDefaut turns the Kmat lines into two grids, filters them by product family, refreshes
 * them from a project's lists and stores them through SaveOptions. TPanneauModification collects
 * the selected terminals, offers only what they have in common, and Modifie copies the choices
 * into each of them. In both classes Construit comes first, since it fills the sources and indexes
 * the other methods read. The free functions at the end prepare the texts of the terminal cards.
 */
#include "model/TOptionsTerminaux.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseFiltre.h"
#include "catalogue/TBaseMontage.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseRegistre.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLignesDesignation.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_units.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>

namespace PrefixesOptions
{
namespace
{
// The order must match the fields of TPrefixesGrille. The root "Option" gives lyOption,
// checkOption, lyZoneOption, lbOption and cbOption.
TPrefixesGrille Prefixes(const QString& racine)
{
    return {QStringLiteral("ly") + racine, QStringLiteral("check") + racine, QStringLiteral("lyZone") + racine,
            QStringLiteral("lb") + racine, QStringLiteral("cb") + racine};
}
} // namespace
const TPrefixesGrille Kmat = Prefixes(QStringLiteral("Option"));
const TPrefixesGrille Accessoires = Prefixes(QStringLiteral("Accessoire"));
const TPrefixesGrille Selection = Prefixes(QStringLiteral("OptionSelection"));
const TPrefixesGrille Plenum = Prefixes(QStringLiteral("OptionPlenum"));
const TPrefixesGrille Registre = Prefixes(QStringLiteral("OptionRegistre"));
const TPrefixesGrille Montage = Prefixes(QStringLiteral("OptionMontage"));
const TPrefixesGrille Filtre = Prefixes(QStringLiteral("OptionFiltre"));
} // namespace PrefixesOptions

namespace
{
bool Defaut(const TLigneKmat& l)
{
    return l.Defaut == QLatin1String("X");
}
bool Oblig(const TLigneKmat& l)
{
    return l.Oblig == QLatin1String("X");
}

template <typename T>
void AjouteSiAbsent(std::vector<T>& v, const T& x)
{
    if (std::find(v.begin(), v.end(), x) == v.end())
        v.push_back(x);
}
} // namespace

// ---- Rows and grids ------------------------------------------------------------------------------

const TLigneKmat* TLigneOption::LigneSelectionnee() const
{
    // A selection outside the items, such as -1, means that nothing is chosen and gives nullptr.
    if (Selection < 0 || Selection >= static_cast<int>(Items.size()))
        return nullptr;
    return Items[static_cast<size_t>(Selection)].Ligne;
}

bool TLigneOption::ContientFamille(int famille) const
{
    return std::find(Familles.begin(), Familles.end(), famille) != Familles.end();
}

// Ignores case, so CompleteLigne treats "Blanc" and "BLANC" as one item and keeps the first.
int TLigneOption::IndexItem(const QString& texte) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Texte.compare(texte, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

TLigneOption* TGrilleOptions::LigneParNumero(int numero) const
{
    // A number within range can still give nullptr: SupprimeLignesVides leaves a hole where it
    // deletes a row.
    if (numero < 0 || numero >= static_cast<int>(FParNumero.size()))
        return nullptr;
    return FParNumero[static_cast<size_t>(numero)];
}

TLigneOption* TGrilleOptions::LigneParNumero(const TPrefixesGrille& prefixes, int numero) const
{
    // A grid answers only to its own set of prefixes, which keeps row 3 of one grid from being
    // taken for row 3 of another.
    return prefixes == FPrefixes ? LigneParNumero(numero) : nullptr;
}

TLigneOption* TGrilleOptions::TrouveLigneParNumCarac(const QString& numCarac) const
{
    return FParCarac.value(numCarac, nullptr);
}

TLigneOption* TGrilleOptions::AjouteLigne(const QString& numCarac)
{
    auto* l = new TLigneOption;
    // The number is the row's position at creation and stays with it when FiltreParFamille
    // reorders the grid, so it is a key and not an index into FLignes.
    l->Numero = Count();
    l->NumCarac = numCarac;
    FLignes.Add(l);
    if (static_cast<int>(FParNumero.size()) <= l->Numero)
        FParNumero.resize(static_cast<size_t>(l->Numero) + 1, nullptr);
    FParNumero[static_cast<size_t>(l->Numero)] = l;
    // Must be read before the insert below, which replaces the entry: from then on FParCarac
    // points to the newest row of that characteristic.
    FDoublons = FDoublons || FParCarac.contains(numCarac);
    FParCarac.insert(numCarac, l);
    return l;
}

// The map holds the last row added for a characteristic, so once there are duplicates only a scan
// finds the first. "First" means the current order of the grid, which FiltreParFamille changes.
TLigneOption* TGrilleOptions::PremiereLigneParNumCarac(const QString& numCarac) const
{
    if (!FDoublons)
        return TrouveLigneParNumCarac(numCarac);
    for (TLigneOption* l : FLignes)
        if (l->NumCarac == numCarac)
            return l;
    return nullptr;
}

// Both indexes hold plain pointers to rows owned by FLignes, so they have to be emptied along with
// it.
void TGrilleOptions::Vide()
{
    FDoublons = false;
    FLignes.Clear();
    FParNumero.clear();
    FParCarac.clear();
}

// Runs backwards so that a deletion does not shift the rows still to visit. The other rows keep
// their numbers: if row 1 of 0, 1, 2 is empty, LigneParNumero(1) gives nullptr and
// LigneParNumero(2) still finds its row.
void TGrilleOptions::SupprimeLignesVides()
{
    for (int i = Count() - 1; i >= 0; --i) {
        TLigneOption* l = FLignes.Items(i);
        if (!l->Items.empty())
            continue;
        FParNumero[static_cast<size_t>(l->Numero)] = nullptr;
        // With duplicates the entry may belong to another row, which must remain reachable.
        if (FParCarac.value(l->NumCarac) == l)
            FParCarac.remove(l->NumCarac);
        FLignes.Delete(i);
    }
}

// Puts the family's rows first and, within the visible and the hidden group, the highest number
// first: rows 0 to 3 with 1 and 3 visible end up as 3, 1, 2, 0. Hidden rows stay in the grid and
// are still saved.
void TGrilleOptions::FiltreParFamille(int famille)
{
    for (TLigneOption* l : FLignes)
        l->Visible = l->ContientFamille(famille);
    std::vector<std::unique_ptr<TLigneOption>> lignes;
    // Extracting moves ownership without destroying the rows, so the pointers in FParNumero and
    // FParCarac remain valid while FLignes is refilled in the new order.
    while (Count() > 0)
        lignes.push_back(FLignes.ExtractAt(Count() - 1));
    std::sort(lignes.begin(), lignes.end(), [](const auto& a, const auto& b) {
        if (a->Visible != b->Visible)
            return a->Visible;
        return a->Numero > b->Numero;
    });
    for (auto& l : lignes)
        FLignes.Add(std::move(l));
}

int TGrilleOptions::NombreVisibles() const
{
    int n = 0;
    for (const TLigneOption* l : FLignes)
        n += l->Visible ? 1 : 0;
    return n;
}

// Rounds the number of rows up: 7 visible rows with largeur 650 and cellule 200 make 3 columns, (7
// + 2) / 3 = 3 rows, hence 3 × hauteur. At least one column is assumed, and a grid with nothing
// visible still takes one row of height.
int TGrilleOptions::Hauteur(int largeur, int cellule, int hauteur) const
{
    const int v = NombreVisibles();
    const int colonnes = std::max(1, cellule > 0 ? largeur / cellule : 1);
    return v == 0 ? hauteur : (v + colonnes - 1) / colonnes * hauteur;
}

// Updates the option with the same NUM_CARAC or appends a new one; entries of the list that have
// no row in the grid are left alone. If the prefixes are not those of the grid, each lookup gives
// nullptr and nothing is written.
void SaveOptions(TGrilleOptions& grille, TObjectList<TStructureOption>& liste, const TPrefixesGrille& prefixes)
{
    for (int i = grille.Count() - 1; i >= 0; --i) {
        TLigneOption* l = grille.LigneParNumero(prefixes, grille.Ligne(i)->Numero);
        // A combo without item has no value to record: an empty condition would
        // reach the file.
        if (!l || l->Items.empty())
            continue;
        TStructureOption* option = nullptr;
        for (TStructureOption* o : liste)
            if (o->NUM_CARAC == l->NumCarac)
                option = o;
        if (!option) {
            option = new TStructureOption;
            liste.Add(option);
        }
        option->NUM_CARAC = l->NumCarac;
        // A row left without a choice is saved with its first item, and the grid itself is changed
        // to show it. ModifieOptions, in contrast, skips such rows.
        if (!l->LigneSelectionnee())
            l->Selection = 0;
        const TLigneKmat* ligne = l->LigneSelectionnee();
        option->ID_COND = ligne ? ligne->Id_Cond : QString();
        option->Checked = l->Coche;
    }
}

// Fills the gaps from the global tables in a copy, so sources set by the caller take precedence.
// The designation table gets no default, which is why its users test it for null.
TSourcesOptions TSourcesOptions::Completees() const
{
    TSourcesOptions s = *this;
    if (!s.kmat)
        s.kmat = LignesKmatCourantes;
    if (!s.base)
        s.base = BaseTechCourante;
    if (!s.produits)
        s.produits = ProduitsNextPageCourants;
    if (!s.listeNoire)
        s.listeNoire = &ListeNoireOptionsParDefaut;
    return s;
}

// ---- Default rows --------------------------------------------------------------------------------

TOptionsParDefaut::TOptionsParDefaut() = default;

// Labels are cached per condition, empty ones included, so a missing label is not looked up twice.
// The cache key has no language in it: whoever changes language must clear FLibellesCond first, as
// AfficheOptionsDeListe does.
QString TOptionsParDefaut::LibelleCond(const QString& idCond)
{
    auto it = FLibellesCond.constFind(idCond);
    if (it != FLibellesCond.constEnd())
        return *it;
    // The table's first row of each key, as the plain lookup finds it, indexed once.
    if (FIndexCond.isEmpty() && FSources.designation)
        for (const TLigneDesignation* l : FSources.designation->LignesDesignationCond())
            if (!FIndexCond.contains(l->Champ_DESIG_CARAC))
                FIndexCond.insert(l->Champ_DESIG_CARAC, l);
    const TLigneDesignation* l = FIndexCond.value(idCond, nullptr);
    const QString t = l ? l->LibellePourLangue(SystemeCourant ? SystemeCourant->CurrentLanguage() : -1) : QString();
    FLibellesCond.insert(idCond, t);
    return t;
}

// The first line of a characteristic creates the row and settles its tick and label; later lines
// only add items with a new, non-empty label. The families are merged even when the line adds no
// item. Items point into the Kmat table, which must therefore outlive the grid.
void TOptionsParDefaut::CompleteLigne(TGrilleOptions& grille, const TLigneKmat& ligne, const std::vector<int>& familles)
{
    TLigneOption* l = grille.TrouveLigneParNumCarac(ligne.Num_Carac);
    const QString libelle = LibelleCond(ligne.Id_Cond);
    if (l) {
        if (!libelle.trimmed().isEmpty() && l->IndexItem(libelle) < 0) {
            l->Items.push_back({libelle, &ligne});
            if (Defaut(ligne))
                l->Selection = static_cast<int>(l->Items.size()) - 1;
        }
    } else {
        l = grille.AjouteLigne(ligne.Num_Carac);
        // A mandatory option starts ticked and inactive; an optional one starts unticked and
        // active.
        l->Coche = Oblig(ligne);
        l->Active = !Oblig(ligne);
        l->DesigCarac = ligne.Desig_Carac;
        l->Libelle = FSources.designation ? FSources.designation->GetLibelleCaracWithID(ligne.Desig_Carac) : QString();
        const QString texte = libelle.trimmed();
        if (!texte.isEmpty()) {
            l->Items.push_back({texte, &ligne});
            if (Defaut(ligne))
                l->Selection = 0;
        }
    }
    for (int f : familles)
        AjouteSiAbsent(l->Familles, f);
}

const TBaseArticle* TOptionsParDefaut::ArticleDeLigne(const TLigneKmat& ligne) const
{
    // Only a positive code identifies an article; anything else means that the line has none.
    const int code = StrToIntSecurise(ligne.Num_Arti);
    return code > 0 ? FArticlesParCode.value(code, nullptr) : nullptr;
}

void TOptionsParDefaut::AjouteLigneOption(const TLigneKmat& ligne)
{
    if (EstDansListeNoireOptionsParDefaut(ligne.Desig_Carac, *FSources.listeNoire))
        return;
    // Recorded before the article and family checks, so a characteristic that ends up without a
    // row still counts as known and AfficheOptionsDeListe keeps the project's option for it. A
    // blacklisted one has already returned and is not recorded.
    FCaracsTerminaux.insert(ligne.Num_Carac);
    const TBaseArticle* article = ArticleDeLigne(ligne);
    if (!article)
        return;
    // 0 stands for an unknown family, and the line then gets no row.
    const int famille = FFamilleParPid.value(article->IdNextPage, 0);
    if (famille <= 0)
        return;
    // Families are listed in the order the Kmat lines first use them; Construit opens on the first
    // one.
    if (std::none_of(FFamilles.begin(), FFamilles.end(), [&](const TFamilleOptions& f) { return f.id == famille; }))
        FFamilles.push_back(
            {famille, FSources.produits ? FSources.produits->GetNomFamilleWithFMID(famille) : QString()});
    CompleteLigne(FKmat, ligne, {famille});
}

void TOptionsParDefaut::AjouteLigneAccessoire(const TLigneKmat& ligne)
{
    if (EstDansListeNoireOptionsParDefaut(ligne.Desig_Carac, *FSources.listeNoire))
        return;
    FCaracsAccessoires.insert(ligne.Num_Carac);
    const TBaseArticle* article = ArticleDeLigne(ligne);
    if (!article)
        return;
    // An accessory has no family of its own here: it takes those of the diffusers that list it, so
    // its row shows under several families when they share it.
    auto it = FFamillesParAccessoire.constFind(article->id_fam);
    if (it == FFamillesParAccessoire.constEnd() || it->empty())
        return;
    CompleteLigne(FAccessoires, ligne, *it);
}

// The article and family indexes have to be complete before the Kmat lines are read, because the
// two line methods look everything up in them. Empty rows go last, since a row created by a line
// without label may receive items from a later one.
void TOptionsParDefaut::Construit(const TSourcesOptions& sources)
{
    FSources = sources.Completees();
    FFamilles.clear();
    FKmat.Vide();
    FAccessoires.Vide();
    FCaracsTerminaux.clear();
    FCaracsAccessoires.clear();
    FArticlesParCode.clear();
    FIndexCond.clear();
    FFamilleParPid.clear();
    FFamillesParAccessoire.clear();
    FLibellesCond.clear();
    // The plain scans of the catalogue, once: first match kept as they would find
    // it.
    if (FSources.base) {
        for (const TBaseArticle* a : FSources.base->articles)
            if (!FArticlesParCode.contains(a->code_configurable))
                FArticlesParCode.insert(a->code_configurable, a);
        for (const TBaseArticle* a : FSources.base->articles) {
            if (!FFamilleParPid.contains(a->IdNextPage))
                FFamilleParPid.insert(a->IdNextPage,
                                      FSources.produits ? FSources.produits->findFmidWithPid(a->IdNextPage) : 0);
            const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
            if (!d)
                continue;
            // The entry exists for this page, as it was inserted just above if it was missing.
            const int famille = FFamilleParPid.value(d->IdNextPage);
            if (famille <= 0)
                continue;
            // A family is pushed once per diffuser that lists the accessory, so it can repeat;
            // CompleteLigne drops the duplicates.
            for (const TBaseAccessoire* acc : d->Accessoires)
                FFamillesParAccessoire[acc->id_fam].push_back(famille);
        }
    }
    if (FSources.kmat) {
        for (const TLigneKmat* l : FSources.kmat->LignesKmatTerminaux())
            AjouteLigneOption(*l);
        for (const TLigneKmat* l : FSources.kmat->LignesKmatAccessoires())
            AjouteLigneAccessoire(*l);
    }
    FKmat.SupprimeLignesVides();
    FAccessoires.SupprimeLignesVides();
    FLibellesCond.clear();
    // Differs from -1, the value used when there is no current system, so that even then the first
    // AfficheOptionsDeListe clears both label caches.
    FLangueLibelles = -2;
    if (!FFamilles.empty())
        FamilleClick(FFamilles.front().id);
    FOptionsDejaAffichees = true;
}

void TOptionsParDefaut::FamilleClick(int famille)
{
    if (famille <= 0)
        return;
    FFamilleEnCours = famille;
    FKmat.FiltreParFamille(famille);
    FAccessoires.FiltreParFamille(famille);
}

// Brings the stored options into the grid. An option without a row is deleted from the list if its
// characteristic is unknown, and kept if it was seen while building. The list is walked backwards
// so that deleting an entry does not shift those still to come.
void TOptionsParDefaut::AfficheOptionsDeListe(TGrilleOptions& grille, TObjectList<TStructureOption>& liste)
{
    // The grid is recognised by its address, so the list passed with it must be of the same kind:
    // accessory options with FAccessoires, terminal options with FKmat.
    const QSet<QString>& connues = &grille == &FAccessoires ? FCaracsAccessoires : FCaracsTerminaux;
    const TLignesDesignation* d = FSources.designation;
    // The tables never change: each label is looked up once per language.
    const int langue = SystemeCourant ? SystemeCourant->CurrentLanguage() : -1;
    if (langue != FLangueLibelles) {
        FLibellesCond.clear();
        FLibellesCarac.clear();
        FLangueLibelles = langue;
    }
    for (int i = liste.Count() - 1; i >= 0; --i) {
        const TStructureOption* o = liste.Items(i);
        TLigneOption* l = grille.PremiereLigneParNumCarac(o->NUM_CARAC);
        if (!l) {
            if (!connues.contains(o->NUM_CARAC))
                liste.Delete(i);
            continue;
        }
        l->Coche = o->Checked;
        l->Libelle.clear();
        if (d && !l->DesigCarac.isEmpty()) {
            auto it = FLibellesCarac.constFind(l->DesigCarac);
            if (it == FLibellesCarac.constEnd())
                it = FLibellesCarac.insert(l->DesigCarac, d->GetLibelleCaracWithID(l->DesigCarac));
            l->Libelle = *it;
        }
        for (size_t k = 0; k < l->Items.size(); ++k) {
            TItemOption& item = l->Items[k];
            if (!item.Ligne)
                continue;
            item.Texte = LibelleCond(item.Ligne->Id_Cond);
            // If no item has the stored condition, the row keeps the selection it had.
            if (item.Ligne->Id_Cond == o->ID_COND)
                l->Selection = static_cast<int>(k);
        }
    }
}

void TOptionsParDefaut::Recharge(TProjet& projet)
{
    AfficheOptionsDeListe(FKmat, projet.ListeOptionsTerminal());
    AfficheOptionsDeListe(FAccessoires, projet.ListeOptionsAccessoire());
}

void TOptionsParDefaut::Enregistre(TObjectList<TStructureOption>& terminal, TObjectList<TStructureOption>& accessoire)
{
    SaveOptions(FKmat, terminal, PrefixesOptions::Kmat);
    SaveOptions(FAccessoires, accessoire, PrefixesOptions::Accessoires);
}

// ---- Modification panel --------------------------------------------------------------------------

bool EstDuGenre(const TBaseArticle* article, TGenreAccessoire genre)
{
    // A null article belongs to no kind, since dynamic_cast of a null pointer gives null; callers
    // can pass a catalogue lookup straight in.
    switch (genre) {
    case TGenreAccessoire::Plenum:
        return dynamic_cast<const TBasePlenum*>(article) != nullptr;
    case TGenreAccessoire::Registre:
        return dynamic_cast<const TBaseRegistre*>(article) != nullptr;
    case TGenreAccessoire::Montage:
        return dynamic_cast<const TBaseMontage*>(article) != nullptr;
    case TGenreAccessoire::Filtre:
        return dynamic_cast<const TBaseFiltre*>(article) != nullptr;
    }
    return false;
}

int OngletDuGenre(TGenreAccessoire genre)
{
    // Tab 1 belongs to the terminal's own options, so the accessory kinds start at 2.
    switch (genre) {
    case TGenreAccessoire::Plenum:
        return 2;
    case TGenreAccessoire::Registre:
        return 3;
    case TGenreAccessoire::Montage:
        return 4;
    case TGenreAccessoire::Filtre:
        return 5;
    }
    return 0;
}

namespace
{
const TPrefixesGrille& PrefixesDuGenre(TGenreAccessoire genre)
{
    switch (genre) {
    case TGenreAccessoire::Plenum:
        return PrefixesOptions::Plenum;
    case TGenreAccessoire::Registre:
        return PrefixesOptions::Registre;
    case TGenreAccessoire::Montage:
        return PrefixesOptions::Montage;
    case TGenreAccessoire::Filtre:
        break;
    }
    return PrefixesOptions::Filtre;
}

void AccessoiresAcceptes(const TLignesKmat& kmat, const TBaseArticle* article, TGenreAccessoire genre, QStringList& m)
{
    // Accessory lists are read for diffusers only; for another article m is left as received.
    const auto* d = dynamic_cast<const TBaseDiffuseur*>(article);
    if (!d)
        return;
    switch (genre) {
    case TGenreAccessoire::Plenum:
        kmat.LoadListePlenumTerminalFromTerminal(d, m);
        break;
    case TGenreAccessoire::Registre:
        kmat.LoadListeRegistreTerminalFromTerminal(d, m);
        break;
    case TGenreAccessoire::Montage:
        kmat.LoadListeMontageTerminalFromTerminal(d, m);
        break;
    case TGenreAccessoire::Filtre:
        kmat.LoadListeFiltreTerminalFromTerminal(d, m);
        break;
    }
}

// Intersection keeping the order of `l`.
void Restreint(QStringList& l, const QStringList& m)
{
    const QSet<QString> s(m.begin(), m.end());
    l.removeIf([&](const QString& x) { return !s.contains(x); });
}

// The row's items and agreement, shared by the characteristic rows and the
// accessory option rows: `options` gives, per selected terminal, the options to
// compare (nullptr: no agreement computed).
template <typename ParcoursOptions>
void RemplitLigneCommune(TLigneOption& l, const TListeLignesKmat& lignes, const TLignesDesignation* d, int n,
                         bool calculeAccord, ParcoursOptions parcours)
{
    bool condsDifferent = false;
    bool cochesDifferent = false;
    bool reference = false;
    QString refCond;
    bool refCoche = false;
    // The first matching option is the reference and the others are compared with it, condition
    // and tick separately. Terminals can thus agree on the tick but not on the condition: the row
    // then shows the common tick and no selection.
    if (calculeAccord) {
        int compte = 0;
        parcours([&](const TStructureOption& o) {
            if (o.NUM_CARAC != l.NumCarac)
                return;
            ++compte;
            if (!reference) {
                reference = true;
                refCond = o.ID_COND;
                refCoche = o.Checked;
                return;
            }
            condsDifferent = condsDifferent || o.ID_COND != refCond;
            cochesDifferent = cochesDifferent || o.Checked != refCoche;
        });
        // An option absent from one terminal counts as a disagreement on both points: with 3
        // terminals selected and 2 matching options, 2 != 3.
        if (compte != n)
            condsDifferent = cochesDifferent = true;
    }
    // Without agreement the row keeps the tick its caller set from the mandatory flag.
    if (!cochesDifferent && reference)
        l.Coche = refCoche;
    for (const TLigneKmat* ligne : lignes) {
        const QString texte = (d ? d->GetLibelleCondWithID(ligne->Id_Cond) : QString()).trimmed();
        if (texte.isEmpty())
            continue;
        l.Items.push_back({texte, ligne});
        if (!condsDifferent && reference && ligne->Id_Cond == refCond)
            l.Selection = static_cast<int>(l.Items.size()) - 1;
    }
}
} // namespace

TAccessoirePanneau::TAccessoirePanneau(TGenreAccessoire g) : genre(g), Options(PrefixesDuGenre(g)) {}

const TBaseArticle* TAccessoirePanneau::ArticleChoisi() const
{
    if (Selection < 0 || Selection >= static_cast<int>(Articles.size()))
        return nullptr;
    return Articles[static_cast<size_t>(Selection)];
}

bool TAccessoirePanneau::CocheSansArticle() const
{
    // EstDuGenre is false for a null article, so this covers a kind ticked with nothing chosen.
    // Modifie refuses to run while it holds for an offered kind.
    return Offert && Coche && !EstDuGenre(ArticleChoisi(), genre);
}

TPanneauModification::TPanneauModification()
{
    // The enum value serves as the index, so the values of TGenreAccessoire must run from 0 to
    // NbGenresAccessoire - 1.
    for (int g = 0; g < NbGenresAccessoire; ++g)
        FAccessoires[static_cast<size_t>(g)] = std::make_unique<TAccessoirePanneau>(static_cast<TGenreAccessoire>(g));
}

// Starts from an empty panel, so a call without project, catalogue or Kmat table leaves nothing
// offered. FOngletPrecedent alone is carried over, to reopen the tab last shown. The panel keeps
// plain pointers to the terminals: it has to be rebuilt when the selection changes or a terminal
// is destroyed.
void TPanneauModification::Construit(TProjet* projet, const TSourcesOptions& sources)
{
    FSources = sources.Completees();
    FUnites.clear();
    FNombreTerminaux = 0;
    FOptionsOffertes = false;
    FSelection.Vide();
    for (auto& acc : FAccessoires) {
        acc->Offert = false;
        acc->Coche = false;
        acc->Articles.clear();
        acc->Selection = -1;
        acc->Options.Vide();
    }
    FOnglet = 0;
    if (!projet || !FSources.base || !FSources.kmat)
        return;
    FNombreTerminaux = projet->CombienDeTerminauxDansLeProjet();
    // Selected terminals without a catalogue article are left out here, which is why the code
    // below uses the article without testing it.
    for (TBatiment* b : projet->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites())
                if (u->Selected() && FSources.base->GetArticleByIdFam(u->IdFam()))
                    FUnites.push_back(u);
    if (FUnites.empty())
        return;

    // Characteristics common to every selected terminal; an empty list narrows
    // nothing.
    QStringList communs;
    bool standard = false;
    QHash<int, QStringList> caracsParCode;
    for (size_t i = 0; i < FUnites.size(); ++i) {
        const TUnite* u = FUnites[i];
        const TBaseArticle* a = FSources.base->GetArticleByIdFam(u->IdFam());
        // One standard or non-configurable terminal is enough to withdraw the options tab for the
        // whole selection; the accessories are still worked out.
        if (u->Hypotheses().pIsGammeStandard || a->code_configurable < 1) {
            standard = true;
            continue;
        }
        int code = a->code_configurable;
        const TBaseTerminalLigne* tl = u->TerminalLigne();
        // When the article names neither characteristic X nor Y, the code of the terminal's own
        // row replaces the article's, so two terminals of one article can have different lists.
        if (a->Id_Carac_X.isEmpty() && a->Id_Carac_Y.isEmpty() && tl && tl->code_KAMAT > 0)
            code = tl->code_KAMAT;
        // Terminals of one article share their list: each table scan once.
        auto it = caracsParCode.constFind(code);
        if (it == caracsParCode.constEnd()) {
            QStringList liste;
            FSources.kmat->LoadListeNumCaracTerminalFromCodeArticle(QString::number(code), liste);
            it = caracsParCode.insert(code, liste);
        }
        const QStringList& m = *it;
        // The first terminal sets the list and its order, and the others can only shorten it: [a,
        // b, c] then [b, c, d] leaves [b, c]. If the first list is empty the result stays empty.
        if (i == 0)
            communs = m;
        else if (!m.isEmpty())
            Restreint(communs, m);
    }
    if (!standard) {
        for (const QString& num : communs)
            AjouteOptionSelection(num);
        FOptionsOffertes = !communs.isEmpty();
    }

    for (auto& acc : FAccessoires) {
        QStringList communsAcc;
        QHash<int, QStringList> parFamille;
        for (size_t i = 0; i < FUnites.size(); ++i) {
            const int fam = FUnites[i]->IdFam();
            auto it = parFamille.constFind(fam);
            if (it == parFamille.constEnd()) {
                QStringList liste;
                AccessoiresAcceptes(*FSources.kmat, FSources.base->GetArticleByIdFam(fam), acc->genre, liste);
                it = parFamille.insert(fam, liste);
            }
            const QStringList& m = *it;
            if (i == 0) {
                communsAcc = m;
            } else {
                if (!m.isEmpty())
                    Restreint(communsAcc, m);
                // Unlike the characteristics above, an empty list counts here: a terminal that
                // accepts no accessory of this kind removes the kind for the whole selection.
                if (m.isEmpty())
                    communsAcc.clear();
            }
        }
        if (communsAcc.isEmpty())
            continue;
        for (const QString& id : communsAcc)
            if (const TBaseArticle* art = FSources.base->GetArticleByIdFam(StrToIntSecurise(id)))
                acc->Articles.push_back(art);
        // Has to follow the filling of Articles, where it looks for the accessory already in use.
        Preselectionne(*acc);
        acc->Offert = true;
    }

    // Reopens the tab shown before if the new selection offers it, otherwise the first one
    // offered.
    const std::vector<int> offerts = OngletsOfferts();
    if (offerts.empty())
        return;
    if (std::find(offerts.begin(), offerts.end(), FOngletPrecedent) != offerts.end())
        AfficheOnglet(FOngletPrecedent);
    else
        AfficheOnglet(offerts.front());
}

// The order of this list decides which tab opens by default, and it is not numeric: with
// everything offered it is 1, 4, 3, 2, 5.
std::vector<int> TPanneauModification::OngletsOfferts() const
{
    std::vector<int> t;
    if (FOptionsOffertes)
        t.push_back(1);
    for (TGenreAccessoire g :
         {TGenreAccessoire::Montage, TGenreAccessoire::Registre, TGenreAccessoire::Plenum, TGenreAccessoire::Filtre})
        if (FAccessoires[static_cast<size_t>(g)]->Offert)
            t.push_back(OngletDuGenre(g));
    return t;
}

void TPanneauModification::AfficheOnglet(int t)
{
    // 0 asks for the default and shows tab 1; a value outside 0 to 5 shows none. The value
    // remembered below is the one requested, not the one shown.
    FOnglet = t == 0 ? 1 : (t >= 1 && t <= 5 ? t : 0);
    FOngletPrecedent = t;
}

void TPanneauModification::AjouteOptionSelection(const QString& numCarac)
{
    const TListeLignesKmat lignes = FSources.kmat->LoadListeLignesKmatWithNumCarac(numCarac);
    if (lignes.empty())
        return;
    TLigneOption* l = FSelection.AjouteLigne(numCarac);
    l->Coche = Oblig(*lignes.front());
    l->Active = !Oblig(*lignes.front());
    l->Libelle =
        FSources.designation ? FSources.designation->GetLibelleCaracWithID(lignes.front()->Desig_Carac) : QString();
    // Agreement is computed only if the first terminal has stored options; otherwise the row keeps
    // its initial tick and no selection.
    const bool accord = !FUnites.front()->ListeOptionsTerminal().IsEmpty();
    RemplitLigneCommune(*l, lignes, FSources.designation, NombreSelectionnes(), accord, [&](auto f) {
        for (const TUnite* u : FUnites)
            for (const TStructureOption* o : u->ListeOptionsTerminal())
                f(*o);
    });
}

void TPanneauModification::AjouteOptionAccessoire(TAccessoirePanneau& acc, const QString& idFam,
                                                  const QString& numCarac)
{
    const TListeLignesKmat lignes = FSources.kmat->LoadListeLignesAccessoireWithNumCarac(numCarac);
    if (lignes.empty())
        return;
    TLigneOption* l = acc.Options.AjouteLigne(numCarac);
    l->Coche = Oblig(*lignes.front());
    l->Active = !Oblig(*lignes.front());
    l->Libelle =
        FSources.designation ? FSources.designation->GetLibelleCaracWithID(lignes.front()->Desig_Carac) : QString();
    const bool accord = !FUnites.front()->ListeAccessoires().IsEmpty();
    RemplitLigneCommune(*l, lignes, FSources.designation, NombreSelectionnes(), accord, [&](auto f) {
        // Only options stored under the chosen article count, so terminals that carry another
        // accessory of the same kind show up as a disagreement.
        for (const TUnite* u : FUnites)
            for (const TStructureAccessoire* a : u->ListeAccessoires())
                if (a->IdFam == idFam)
                    for (const TStructureOption* o : a->ListeOptionsAccessoire)
                        f(*o);
    });
}

void TPanneauModification::AfficheOptionsAccessoire(TAccessoirePanneau& acc)
{
    // Emptied before the tests, so that an article without a configuration code does not keep the
    // rows of the previous one.
    acc.Options.Vide();
    const TBaseArticle* p = acc.ArticleChoisi();
    if (!p || p->code_configurable <= 0)
        return;
    QStringList nums;
    FSources.kmat->LoadListeNumCaracAccessoireFromCodeArticle(QString::number(p->code_configurable), nums);
    for (const QString& num : nums)
        AjouteOptionAccessoire(acc, QString::number(p->id_fam), num);
}

// Takes the first ticked accessory of this kind as reference and counts the ticked accessories of
// the same family over the selection. It is preselected only if the count equals the number of
// terminals: with 3 terminals and 2 carrying it, the kind stays unticked.
void TPanneauModification::Preselectionne(TAccessoirePanneau& acc)
{
    if (FUnites.front()->ListeAccessoires().IsEmpty())
        return;
    QString ref;
    int k = 0;
    for (const TUnite* u : FUnites)
        for (const TStructureAccessoire* a : u->ListeAccessoires()) {
            if (ref.isEmpty() && a->Checked &&
                EstDuGenre(FSources.base->GetArticleByIdFam(StrToIntSecurise(a->IdFam)), acc.genre))
                ref = a->IdFam;
            // Tested after the reference may have been set, so the accessory that sets it is
            // counted too.
            if (a->Checked && !ref.isEmpty() && a->IdFam == ref)
                ++k;
        }
    if (k != NombreSelectionnes() || ref.isEmpty())
        return;
    for (size_t i = 0; i < acc.Articles.size(); ++i)
        if (QString::number(acc.Articles[i]->id_fam) == ref) {
            acc.Coche = true;
            acc.Selection = static_cast<int>(i);
            AfficheOptionsAccessoire(acc);
            return;
        }
}

void TPanneauModification::ChoisitAccessoire(TGenreAccessoire genre, int index)
{
    TAccessoirePanneau& acc = Accessoire(genre);
    acc.Coche = true;
    // An invalid index still leaves the kind ticked but without an article, and Modifie then
    // returns SansArticle.
    acc.Selection = index >= 0 && index < static_cast<int>(acc.Articles.size()) ? index : -1;
    if (acc.ArticleChoisi())
        AfficheOptionsAccessoire(acc);
}

void TPanneauModification::CocheAccessoire(TGenreAccessoire genre, bool coche)
{
    TAccessoirePanneau& acc = Accessoire(genre);
    acc.Coche = coche;
    // Ticking a kind that has a single article selects it at once, as there is nothing to choose
    // between.
    if (coche && !acc.ArticleChoisi() && acc.Articles.size() == 1) {
        acc.Selection = 0;
        AfficheOptionsAccessoire(acc);
    }
}

const TAccessoirePanneau* TPanneauModification::AccessoireSansArticle() const
{
    for (TGenreAccessoire g :
         {TGenreAccessoire::Plenum, TGenreAccessoire::Registre, TGenreAccessoire::Montage, TGenreAccessoire::Filtre})
        if (FAccessoires[static_cast<size_t>(g)]->CocheSansArticle())
            return FAccessoires[static_cast<size_t>(g)].get();
    return nullptr;
}

// Writes each row that has a selection into the terminal, replacing the option of the same
// characteristic or adding one. Options of the terminal that have no row here are not touched.
void TPanneauModification::ModifieOptions(TUnite& unite)
{
    for (int r = 0; r < FSelection.Count(); ++r) {
        const TLigneOption* l = FSelection.Ligne(r);
        const TLigneKmat* ligne = l->LigneSelectionnee();
        // Left without selection (the terminals disagree): each keeps its own
        // value.
        if (!ligne)
            continue;
        TStructureOption nouvelle;
        nouvelle.NUM_CARAC = l->NumCarac;
        nouvelle.Checked = l->Coche;
        nouvelle.ID_COND = ligne->Id_Cond;
        TStructureOption* cible = nullptr;
        for (TStructureOption* o : unite.ListeOptionsTerminal())
            if (o->NUM_CARAC == l->NumCarac) {
                cible = o;
                break;
            }
        if (cible)
            cible->Assign(&nouvelle);
        else {
            auto* o = new TStructureOption;
            o->Assign(&nouvelle);
            unite.ListeOptionsTerminal().Add(o);
        }
    }
}

// Leaves at most one accessory of the kind ticked. The others are unticked but stay in the list
// with their options, so a later return to one of them finds its entry again. An unticked kind
// changes nothing: it does not remove the accessory already stored.
void TPanneauModification::ModifieAccessoire(TUnite& unite, TAccessoirePanneau& acc)
{
    const TBaseArticle* article = acc.ArticleChoisi();
    if (!acc.Coche || !article || !EstDuGenre(article, acc.genre))
        return;
    const QString idFam = QString::number(article->id_fam);
    TStructureAccessoire* cible = nullptr;
    for (TStructureAccessoire* a : unite.ListeAccessoires()) {
        if (!EstDuGenre(FSources.base->GetArticleByIdFam(StrToIntSecurise(a->IdFam)), acc.genre))
            continue;
        // The !cible test makes the first match win; a second entry of the same family is
        // unticked.
        if (!cible && a->IdFam == idFam) {
            cible = a;
            a->Checked = true;
        } else {
            a->Checked = false;
        }
    }
    if (!cible) {
        cible = new TStructureAccessoire;
        cible->IdFam = idFam;
        cible->Checked = true;
        unite.ListeAccessoires().Add(cible);
    }
    // Runs for an existing accessory as well as for a new one, and gives the first item to each
    // row without a choice, even where the terminals disagreed.
    SaveOptions(acc.Options, cible->ListeOptionsAccessoire, PrefixesDuGenre(acc.genre));
}

// The checks come before the first write, so a refusal leaves all the terminals unchanged. One
// invalid card refuses the whole selection, and this is reported ahead of a missing article.
TPanneauModification::Resultat TPanneauModification::Modifie()
{
    if (FUnites.empty())
        return Resultat::Rien;
    for (const TUnite* u : FUnites)
        if (CarteInvalide(*u))
            return Resultat::Refuse;
    // A ticked kind stores its article in every terminal or the panel changes none.
    if (AccessoireSansArticle())
        return Resultat::SansArticle;
    for (TUnite* u : FUnites) {
        ModifieOptions(*u);
        for (TGenreAccessoire g : {TGenreAccessoire::Plenum, TGenreAccessoire::Registre, TGenreAccessoire::Montage,
                                   TGenreAccessoire::Filtre})
            ModifieAccessoire(*u, Accessoire(g));
    }
    return Resultat::Fait;
}

// ---- Page and cards ------------------------------------------------------------------------------

int OngletInitialOptions(const TProjet* projet)
{
    return projet && projet->CombienDeTerminauxDansLeProjet() > 0 ? 2 : 1;
}

bool CarteInvalide(const TUnite& unite)
{
    const TBaseTerminalLigne* tl = unite.TerminalLigne();
    // A card is valid only when its row has indicators and their calculation succeeded; a missing
    // row or missing indicators count as invalid.
    return !tl || !tl->indicateurs || !tl->indicateurs->calculok;
}

QString TexteDimensionsCarte(const TUnite& unite)
{
    const TBaseTerminalLigne* tl = unite.TerminalLigne();
    if (!tl)
        return {};
    const int uniteLongueur = SessionCourante ? SessionCourante->UnitePetiteLongueur() : 1;
    const QString u = LibellePetiteLongueur(uniteLongueur);
    // Sizes are stored in whole millimetres and rounded to a whole number again after conversion,
    // whatever the display unit.
    auto conv = [&](int mm) {
        return QString::number(std::lround(ConvertPetiteLongueur(static_cast<double>(mm), 1, uniteLongueur)));
    };
    using namespace MessagesTraduits;
    // With adjustable slots H_mm holds the number of slots, so it is printed without conversion or
    // unit, and the height comes from HExt_mm.
    if (unite.NombreFentesReglables() >= 1)
        return QStringLiteral("%1=%2 %3, %4=%5 %6, %7=%8")
            .arg(lb_L, conv(tl->L_mm), u, lb_H, conv(tl->HExt_mm), u, lb_nbfentes, QString::number(tl->H_mm));
    // A diameter below 1 marks a rectangular terminal: D_mm 0, L_mm 400 and H_mm 200 print as
    // length and height, while D_mm 160 prints as a diameter alone.
    if (tl->D_mm < 1)
        return QStringLiteral("%1=%2 %3, %4=%5 %6").arg(lb_L, conv(tl->L_mm), u, lb_H, conv(tl->H_mm), u);
    return QStringLiteral("%1=%2 %3").arg(lb_diametre, conv(tl->D_mm), u);
}

QString TexteDebitCarte(const TUnite& unite)
{
    using namespace MessagesTraduits;
    QString sens;
    switch (unite.Hypotheses().psens_air) {
    case 1:
        sens = lb_soufflage;
        break;
    case 3:
        sens = lb_reprise;
        break;
    case 4:
        sens = lb_transfert;
        break;
    case 5:
        sens = lb_apport;
        break;
    case 6:
        sens = lb_rejet;
        break;
    case 8:
        sens = lb_soufflage + QStringLiteral(" && ") + lb_reprise;
        break;
    default:
        // A direction outside the list gives an empty text rather than a flow without a label.
        return {};
    }
    const int uniteDebit = SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE;
    const double q = ConvertDebit(unite.Hypotheses().pDebit, UNITE_DEBIT_NATIVE, uniteDebit);
    // The flow is shown without decimals, so 250.4 appears as 250; the stored pDebit keeps its
    // precision.
    return QStringLiteral("%1 %2 = %3 %4").arg(lb_debit, sens, QString::number(q, 'f', 0), LibelleDebit(uniteDebit));
}
