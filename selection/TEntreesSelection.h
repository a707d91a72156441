#pragma once

// The calculation inputs of the extended selection apart from its widgets: the items of the input
// combos from the capabilities of the proposed article, the mounting and air direction derived from
// the criteria, which rows are shown and in which order, the captions with units, and the reading
// back into the hypotheses.
//
// Flows and lengths are held in native units (m³/h, mm, m/s). The edits show them with the decimals
// their display unit needs, and a value the user did not type is read back exactly as held: an
// edit shown rounded never changes a terminal (300 m³/h shown "83" l/s is not read back as 298,8).
// A typed text that does not read is refused and the field gives back the value it held when the
// user entered it.

#include "catalogue/THypotheseCalcul.h"
#include "platform/TObjetCombo.h"
#include "platform/TypedNumber.h"
#include "selection/UnitesSelection.h"

#include <QList>
#include <QString>

#include <array>

class TBaseDiffuseur;
struct TSelection;

// The 17 combos, in the order they are filled.
enum class ComboEntree
{
    cbGamme,
    cbDeflexion,
    cbVk2ms,
    cbEffetParoi,
    cbRegistre,
    cbCorrectionAngle,
    cbChuteFixe,
    cbChuteReglable,
    cbContrainteAcoustique,
    cbFiltre,
    cbNr,
    cbJetVertical,
    cbEcartTemperature,
    cbPose,
    cbSensAir,
    cbAngleBuseVerticalDeg,
    cbAngleBuseHorizontalDeg,
};
constexpr int NB_COMBOS_ENTREE = 17;

enum class EditEntree
{
    edDebit,
    edLongueur,
    edTolerance,
    edVt,
};
constexpr int NB_EDITS_ENTREE = 4;

// The 21 rows, in the order the panel lists the shown ones.
enum class LigneEntree
{
    lyDebit,
    lyVk2ms,
    lyContrainteAcoustique,
    lyLongueur,
    lyEffetParoi,
    lyNr,
    lySensAir,
    lyDeflection,
    lyTolerance,
    lyVt,
    lyChuteFixe,
    lyJetVertical,
    lyChuteReglable,
    lyEcartTemperature,
    lyRegistre,
    lyPose,
    lyFiltre,
    lyCorrectionAngle,
    lyAngleBuseVerticalDeg,
    lyAngleBuseHorizontalDeg,
    lyGamme,
};
constexpr int NB_LIGNES_ENTREE = 21;

// Component names, for the widgets' objectName.
QString NomCombo(ComboEntree c);
QString NomEdit(EditEntree e);
QString NomLigne(LigneEntree l);

struct ElementCombo
{
    QString texte;
    TObjetCombo objet;
};

// What the inputs read besides the selection: units, session switches and the current room.
struct ContexteEntrees
{
    UnitesSelection unites;
    bool debloquerVkInf2ms = false;
    bool modeSelectionRapide = false;
    // A terminal is being changed: the typed flow is its own, not a total to share.
    bool modification = false;
    // The current room: its Vt and available flows (native); no room leaves them unused.
    bool avecLocal = false;
    double vtLocal = 0.0;
    bool soufflageDisponible = false;
    double debitSoufflageDisponible = 0.0;
    bool repriseDisponible = false;
    double debitRepriseDisponible = 0.0;

    // A terminal being changed keeps the mounting and air direction it came with for the whole
    // visit: the criteria the selection holds (put back by the placement page once the page is
    // shown) derive nothing and choose no row.
    bool gardePoseEtSens = false;
    int poseGardee = 0;
    int sensAirGarde = 0;
    void GardePoseEtSens(int pPose, int pSensAir);

    // From the session, the quick-selection switch and the current room.
    static ContexteEntrees Courant(bool pModification);
};

class TEntreesSelection
{
public:
    // The mounting and air direction that the criteria ask for (step by step as the simple
    // selection's codes read); a code without a rule leaves the hypothesis as it is.
    static void DeriveposeEtSens(TSelection& pSel);

    // Page opening, with the article of the first proposed family (nothing happens without one):
    // capabilities copied into the selection, mounting and air direction derived (or the kept ones
    // of the context), combos filled and every control set from the hypotheses.
    void Init(TSelection& pSel, const TBaseDiffuseur* pArticle, const ContexteEntrees& pCtx, int pNombreUnites);
    // The page is open: the refills that follow read the selection's criteria again (a terminal
    // being changed opens with none).
    void FinOuverture() { FOuvertureSansCriteres = false; }
    // The combos' items for the article (emptied first).
    void RemplitCombos(const TSelection& pSel, const TBaseDiffuseur* pArticle, const UnitesSelection& pUnites);
    // Every control written from the hypotheses (AfficheHypotheses with initialisation).
    void AfficheDepuisHypotheses(const TSelection& pSel, const ContexteEntrees& pCtx, int pNombreUnites);
    // Rows shown and captions, after a reading (AfficheHypotheses without initialisation).
    void Actualise(const TSelection& pSel, const ContexteEntrees& pCtx, int pNombreUnites);
    // Every control read back into pSel.FHypotheses.
    void Lit(TSelection& pSel, const ContexteEntrees& pCtx, int pNombreUnites) const;

    // ---- Combos ----
    const QList<ElementCombo>& Items(ComboEntree c) const { return FCombos[Idx(c)].items; }
    // Position of the selected item; -1 when the combo is empty.
    int Choix(ComboEntree c) const { return FCombos[Idx(c)].choix; }
    // The user (or the page) selects item pPosition; out of range selects nothing.
    void Choisit(ComboEntree c, int pPosition);
    // Index and Value of the selected item: -1 and 0 (false) when nothing is selected.
    int IndexChoisi(ComboEntree c) const;
    QVariant ValeurChoisie(ComboEntree c) const;
    void SelectionneParIndex(ComboEntree c, int pIndex);
    void SelectionneParValeur(ComboEntree c, const QVariant& pValeur);

    // ---- Edits ----
    QString Texte(EditEntree e) const { return FEdits[Idx(e)].texte; }
    // The user typed pTexte: stored when it reads in the field's rule, refused otherwise (the value
    // held when the field was entered comes back and Refus tells why). Returns whether it was stored.
    bool Saisit(EditEntree e, const QString& pTexte, const UnitesSelection& pUnites);
    // The user enters the field: a text refused from now on gives back the value held now.
    void DebutSaisie(EditEntree e);
    QString Refus(EditEntree e) const { return FEdits[Idx(e)].refus; }
    // The rule of each edit (decimals of its display unit).
    static NumberRule Regle(EditEntree e, const UnitesSelection& pUnites);
    // The total flow held by the flow edit, native m³/h.
    double DebitTotal() const { return FEdits[Idx(EditEntree::edDebit)].valeur; }

    // ---- Rows and captions ----
    bool Affichee(LigneEntree l) const { return FAffichees[Idx(l)]; }
    QList<LigneEntree> LignesAffichees() const;
    bool LongueurActive() const { return Affichee(LigneEntree::lyLongueur); }
    QString LibelleDebit() const { return FLbDebit; }
    QString LibelleLongueur() const { return FLbLongueur; }
    QString LibelleDebitUnitaire() const { return FLbDebitUnitaire; }
    QString LibelleSensAirUser() const { return FLbSensAirUser; }
    // Captions with units set when the page opens.
    static QString LibelleHauteurPose(const UnitesSelection& pUnites);
    static QString LibelleVk2ms(const UnitesSelection& pUnites);
    static QString LibelleVt(const UnitesSelection& pUnites);

    // A wall mounting height (metres, native) that puts the terminals' centre outside the room is
    // refused: the translated reason, empty when it is inside (0 < h <= room height).
    static QString RefusHauteurPose(double pHauteur_m, double pHauteurLocal_m);

private:
    struct Combo
    {
        QList<ElementCombo> items;
        int choix = -1;
    };
    struct Edit
    {
        double valeur = 0.0; // native
        double avantSaisie = 0.0; // native, held when the user entered the field
        double montree = 0.0; // native, the value the page last wrote as texteMontre
        QString texteMontre;
        QString texte;
        QString refus;
    };
    template <typename E>
    static int Idx(E e) { return static_cast<int>(e); }
    void Ajoute(ComboEntree c, const QString& texte, int index, const QVariant& valeur = QVariant());
    void Montre(EditEntree e, double pValeurNative, const UnitesSelection& pUnites);

    std::array<Combo, NB_COMBOS_ENTREE> FCombos;
    std::array<Edit, NB_EDITS_ENTREE> FEdits;
    std::array<bool, NB_LIGNES_ENTREE> FAffichees{};
    // While a terminal being changed opens the page, no criterion of the selection applies.
    bool FOuvertureSansCriteres = false;
    QString FLbDebit;
    QString FLbLongueur;
    QString FLbDebitUnitaire;
    QString FLbSensAirUser;
};
