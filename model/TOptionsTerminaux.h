#pragma once

// Option rows of the options page, kept apart from the widgets.
//
// A grid holds rows; a row stands for one configurable characteristic (its
// Num_Carac): a check box (wanted, enabled), a label and a combo whose items
// each hold the kmat line they stand for. A row is found by its number (the
// number of rows the grid held when it was added), which also names its
// controls: prefix + number on at least two digits ("cbOption07",
// "cbOption12").
//
// TOptionsParDefaut: the default rows, one per characteristic of the terminal
// and the accessory tables, each knowing the catalogue families that use it;
// saved into the session's lists once at the end of loading and into the
// project's lists on every change, reloaded from the project.
// TPanneauModification: what the selected terminals of a project have in common
// (characteristics, accessories by kind and their options) and Modify, which
// writes the panel into every terminal.

#include "model/TStructureAccessoire.h"
#include "model/TStructureOption.h"
#include "platform/TObjectList.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TBaseArticle;
class TBaseTech;
class TLigneKmat;
class TLigneDesignation;
class TLignesDesignation;
class TLignesKmat;
class TProduitsNextPage;
class TProjet;
class TUnite;

// The five name prefixes of a grid's rows: one value per grid.
struct TPrefixesGrille
{
    QString ligne;
    QString coche;
    QString zone;
    QString libelle;
    QString combo;
    bool operator==(const TPrefixesGrille&) const = default;
};

namespace PrefixesOptions
{
extern const TPrefixesGrille Kmat;        // default terminal rows
extern const TPrefixesGrille Accessoires; // default accessory rows
extern const TPrefixesGrille Selection;   // characteristics of the selected terminals
extern const TPrefixesGrille Plenum;
extern const TPrefixesGrille Registre;
extern const TPrefixesGrille Montage;
extern const TPrefixesGrille Filtre;
} // namespace PrefixesOptions

struct TItemOption
{
    QString Texte;
    const TLigneKmat* Ligne = nullptr;
};

class TLigneOption
{
public:
    int Numero = 0;
    QString NumCarac;
    std::vector<int> Familles; // catalogue families using the characteristic, first met first
    QString DesigCarac;        // designation the label is looked up with again
    QString Libelle;
    bool Coche = false;
    bool Active = true;
    std::vector<TItemOption> Items;
    int Selection = -1;
    bool Visible = true;

    const TLigneKmat* LigneSelectionnee() const;
    bool ContientFamille(int famille) const;
    // The item whose text equals `texte` ignoring case; -1 when none.
    int IndexItem(const QString& texte) const;
};

class TGrilleOptions
{
public:
    explicit TGrilleOptions(const TPrefixesGrille& prefixes) : FPrefixes(prefixes) {}
    TGrilleOptions(const TGrilleOptions&) = delete;
    TGrilleOptions& operator=(const TGrilleOptions&) = delete;

    const TPrefixesGrille& Prefixes() const { return FPrefixes; }
    // Rows in grid order (the order they are shown in).
    int Count() const { return FLignes.Count(); }
    TLigneOption* Ligne(int i) const { return FLignes.Items(i); }
    // The row of that number; nullptr when none. With prefixes: only when they
    // are this grid's, as a lookup by control name would find nothing in another
    // grid.
    TLigneOption* LigneParNumero(int numero) const;
    TLigneOption* LigneParNumero(const TPrefixesGrille& prefixes, int numero) const;
    // The row of that characteristic, the last added first; nullptr when none.
    TLigneOption* TrouveLigneParNumCarac(const QString& numCarac) const;
    // The first row of that characteristic in grid order; nullptr when none.
    TLigneOption* PremiereLigneParNumCarac(const QString& numCarac) const;

    // A new row numbered by the rows held now.
    TLigneOption* AjouteLigne(const QString& numCarac);
    void Vide();
    // Rows whose combo holds no item are freed.
    void SupprimeLignesVides();
    // Shown: the rows of that family; then shown rows first, hidden after, each
    // group highest number first.
    void FiltreParFamille(int famille);
    int NombreVisibles() const;
    // Height of the shown rows in cells of `cellule` wide and `hauteur` high over
    // `largeur`; one cell when none is shown.
    int Hauteur(int largeur, int cellule, int hauteur) const;

private:
    TPrefixesGrille FPrefixes;
    TObjectList<TLigneOption> FLignes;
    std::vector<TLigneOption*> FParNumero;
    QHash<QString, TLigneOption*> FParCarac;
    bool FDoublons = false; // two rows of one characteristic: the index alone cannot say which is first
};

// Writes every row of the grid, shown or hidden, from the last to the first,
// into `liste`: the last option of the row's characteristic, appended when
// none, takes the selected item's Id_Cond (the first item is selected when none
// is) and the check state. Rows found by the prefixes given; a row whose combo
// holds no item is left out. Nothing is removed from the list.
void SaveOptions(TGrilleOptions& grille, TObjectList<TStructureOption>& liste, const TPrefixesGrille& prefixes);

// What the rows are built from; null members are taken from the program's
// current objects.
struct TSourcesOptions
{
    const TLignesKmat* kmat = nullptr;
    const TBaseTech* base = nullptr;
    const TProduitsNextPage* produits = nullptr;
    const TLignesDesignation* designation = nullptr;
    const QStringList* listeNoire = nullptr;
    TSourcesOptions Completees() const;
};

struct TFamilleOptions
{
    int id = 0;
    QString nom; // as named when the rows were built
};

class TOptionsParDefaut
{
public:
    TOptionsParDefaut();

    TGrilleOptions& Kmat() { return FKmat; }
    TGrilleOptions& Accessoires() { return FAccessoires; }
    const std::vector<TFamilleOptions>& Familles() const { return FFamilles; }
    int FamilleEnCours() const { return FFamilleEnCours; }
    bool OptionsDejaAffichees() const { return FOptionsDejaAffichees; }

    // Builds the rows once from the kmat tables, then shows the first family.
    void Construit(const TSourcesOptions& sources = {});
    // Shows the rows of a family (ids of 0 or less change nothing but the
    // colours).
    void FamilleClick(int famille);

    // Reloads both grids from the project's lists. An option without row is
    // removed from the list only when its characteristic is blacklisted or absent
    // from the table: a row left out for another reason (no label in the language
    // of the build, no family) keeps the project's choice.
    void Recharge(TProjet& projet);
    void AfficheOptionsDeListe(TGrilleOptions& grille, TObjectList<TStructureOption>& liste);

    // Both grids into two lists (the session's at the end of loading, the
    // project's on a change).
    void Enregistre(TObjectList<TStructureOption>& terminal, TObjectList<TStructureOption>& accessoire);

private:
    // The catalogue article a kmat line names by its code; nullptr when none.
    const TBaseArticle* ArticleDeLigne(const TLigneKmat& ligne) const;
    void AjouteLigneOption(const TLigneKmat& ligne);
    void AjouteLigneAccessoire(const TLigneKmat& ligne);
    void CompleteLigne(TGrilleOptions& grille, const TLigneKmat& ligne, const std::vector<int>& familles);
    QString LibelleCond(const QString& idCond);

    TGrilleOptions FKmat{PrefixesOptions::Kmat};
    TGrilleOptions FAccessoires{PrefixesOptions::Accessoires};
    std::vector<TFamilleOptions> FFamilles;
    int FFamilleEnCours = 0;
    bool FOptionsDejaAffichees = false;
    TSourcesOptions FSources;
    // Characteristics of lines not blacklisted, per table: the options a reload
    // may keep.
    QSet<QString> FCaracsTerminaux;
    QSet<QString> FCaracsAccessoires;
    // Build-time caches of the plain scans (first match kept).
    QHash<int, const TBaseArticle*> FArticlesParCode;
    QHash<int, int> FFamilleParPid;
    QHash<int, std::vector<int>> FFamillesParAccessoire;
    QHash<QString, QString> FLibellesCond;
    QHash<QString, QString> FLibellesCarac;
    QHash<QString, const TLigneDesignation*> FIndexCond;
    int FLangueLibelles = -2; // language of the labels kept above (-2: none kept)
};

enum class TGenreAccessoire { Plenum, Registre, Montage, Filtre };
constexpr int NbGenresAccessoire = 4;

// Whether an article is of the kind's class.
bool EstDuGenre(const TBaseArticle* article, TGenreAccessoire genre);
// The sub-tab that shows a kind (plenum 2, damper 3, mounting 4, filter 5).
int OngletDuGenre(TGenreAccessoire genre);

struct TAccessoirePanneau
{
    explicit TAccessoirePanneau(TGenreAccessoire g);
    TGenreAccessoire genre;
    bool Coche = false;
    bool Offert = false;
    std::vector<const TBaseArticle*> Articles; // the combo's items
    int Selection = -1;
    TGrilleOptions Options;
    const TBaseArticle* ArticleChoisi() const;
    // Ticked without an article of the kind chosen: Modify would store nothing for it.
    bool CocheSansArticle() const;
};

class TPanneauModification
{
public:
    TPanneauModification();

    // Refuse: a selected terminal has a product line without a valid result. SansArticle: a kind is
    // ticked with no article chosen (AccessoireSansArticle). Either way no terminal is changed.
    enum class Resultat { Rien, Refuse, SansArticle, Fait };

    // Rebuilds everything from the selected terminals of the project (nullptr: no
    // terminal).
    void Construit(TProjet* projet, const TSourcesOptions& sources = {});
    // The user chose the kind's article `index` (its box gets checked, its option
    // rows are shown).
    void ChoisitAccessoire(TGenreAccessoire genre, int index);
    // The user ticked or unticked the kind's box; ticked with nothing chosen, the kind's only
    // article (when the combo offers only one) is chosen and its option rows shown.
    void CocheAccessoire(TGenreAccessoire genre, bool coche);
    // The first kind, in the order plenum, damper, mounting, filter, ticked without an article;
    // nullptr when none.
    const TAccessoirePanneau* AccessoireSansArticle() const;
    // Sub-tab shown (0 when none is offered), the last one shown (-1 before any).
    int Onglet() const { return FOnglet; }
    int OngletPrecedent() const { return FOngletPrecedent; }
    void AfficheOnglet(int t);
    // Sub-tabs offered, in the strip's layout order.
    std::vector<int> OngletsOfferts() const;

    // Applies the panel to every selected terminal; refused, changing none, when
    // any of them has a product line without a valid result.
    Resultat Modifie();

    const std::vector<TUnite*>& Unites() const { return FUnites; }
    int NombreSelectionnes() const { return static_cast<int>(FUnites.size()); }
    int NombreTerminaux() const { return FNombreTerminaux; }
    bool TousSelectionnes() const { return !FUnites.empty() && NombreSelectionnes() == FNombreTerminaux; }
    bool OptionsOffertes() const { return FOptionsOffertes; }
    TGrilleOptions& Selection() { return FSelection; }
    TAccessoirePanneau& Accessoire(TGenreAccessoire g) { return *FAccessoires[static_cast<size_t>(g)]; }

private:
    void AjouteOptionSelection(const QString& numCarac);
    void AfficheOptionsAccessoire(TAccessoirePanneau& acc);
    void AjouteOptionAccessoire(TAccessoirePanneau& acc, const QString& idFam, const QString& numCarac);
    void Preselectionne(TAccessoirePanneau& acc);
    void ModifieOptions(TUnite& unite);
    void ModifieAccessoire(TUnite& unite, TAccessoirePanneau& acc);

    TSourcesOptions FSources;
    std::vector<TUnite*> FUnites;
    int FNombreTerminaux = 0;
    bool FOptionsOffertes = false;
    TGrilleOptions FSelection{PrefixesOptions::Selection};
    std::array<std::unique_ptr<TAccessoirePanneau>, NbGenresAccessoire> FAccessoires;
    int FOnglet = 0;
    int FOngletPrecedent = -1;
};

// The page's tab on entry: the per-terminal tab (2) when the project has a
// terminal, the default tab (1) otherwise.
int OngletInitialOptions(const TProjet* projet);
// Card texts of a terminal: its dimensions in the session's small-length unit
// (rounded to the nearest whole number), its flow by air direction ("" for a
// direction without word).
QString TexteDimensionsCarte(const TUnite& unite);
QString TexteDebitCarte(const TUnite& unite);
// Red card: the product line has no valid result.
bool CarteInvalide(const TUnite& unite);
