#pragma once

// Page 11, the extended selection: the calculation inputs on the left, every qualifying product
// line in the results grid, the distribution of the new terminals over the room's faces, the slot
// settings of the chosen line, and validation into the current room. The page only shows what
// TSelectionEtendue, TRepartition and TValidationSelection decide.

#include "selection/TDistributionRepartition.h"
#include "selection/TRepartition.h"
#include "selection/TSelectionEtendue.h"
#include "selection/TValidationSelection.h"
#include "shell/TPageBase.h"

#include <array>
#include <memory>

class NumberEdit;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class TImageBouton;

class TfrmSelectionEtendue : public TPageBase
{
    Q_OBJECT
public:
    TfrmSelectionEtendue();
    ~TfrmSelectionEtendue() override;

    // The inputs' column: its usual width, and the most a long setting may widen it to (the
    // results beside it keep the rest of the page).
    static constexpr int LARGEUR_ENTREES = 330;
    static constexpr int LARGEUR_ENTREES_MAX = 440;

    void InitForm() override;
    void ViderHauteurPose() override;

    // The page's state, for the tests; null before the first entry.
    TSelectionEtendue* Selection() { return FSelection.get(); }
    TRepartition& Repartition() { return FRepartition; }
    QTableView* Grille() const { return FGrille; }

    // Events, as the controls send them.
    void ComboChange(ComboEntree pCombo, int pPosition);
    void EditChange(EditEntree pEdit);
    void DistributionChange(ChampRepartition pChamp);
    void LigneCliquee(int pRow);
    void ReglageClick(int pTag);
    void ValiderClick();
    void imgPdfClick();
    // The clipboard line of the chosen row; false when nothing was copied.
    bool CopieLigne();
    // The damper notice's Ok: the project stops asking when its box is ticked.
    void btOkClick();
    QWidget* InfoRegistre() const { return FlyInfoRegistre; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construit();
    QWidget* ConstruitRepartition();
    QWidget* ConstruitFentes();
    void ConstruitInfoRegistre();
    void AfficheInfoRegistre();
    void FermeInfoRegistre();
    void AfficheEntete();
    void AfficheEntrees();
    void PlaceLignes();
    void AjusteLargeurEntrees();
    void AfficheGrille();
    // The columns' widths: as drawn when they fit beside the inputs, else narrowed to their figures,
    // their captions broken over more lines, and the names cut to what is left.
    void AjusteColonnes();
    void AfficheMiseEnPage(const TMiseEnPageRepartition& pMise);
    void AjusteColonnesRepartition(const TMiseEnPageRepartition& pMise);
    void AfficheTotaux();
    void AfficheFentes();
    void AfficheBoutons();
    // A number field shown holds a refused text.
    bool ChampRefuse() const;
    // The user enters a number field, by the focus or by a key: what it holds now is what a
    // refused text gives back.
    void EntreDansChamp(QObject* pChamp);
    void EffaceErreurs();
    void MarqueHauteurPose();

    TRepartition FRepartition;
    TDistributionRepartition FDistribution{FRepartition};
    TValidationSelection FValidation;
    std::unique_ptr<TSelectionEtendue> FSelection;
    ContexteEntrees FContexte;

    std::array<QComboBox*, NB_COMBOS_ENTREE> FCombos{};
    std::array<NumberEdit*, NB_EDITS_ENTREE> FEdits{};
    std::array<QWidget*, NB_LIGNES_ENTREE> FLignes{};
    std::array<NumberEdit*, 9> FEditsRepartition{};
    QWidget* FControlEnCours = nullptr;
    // The number field the user last entered or typed in: a key in another one enters it.
    QObject* FChampSaisi = nullptr;
    QGridLayout* FlyOptionsUnite = nullptr;
    QWidget* FlyPrincipale = nullptr; // the inputs' column
    QWidget* FlyOptions = nullptr;
    QLabel* FimgUnite = nullptr;
    QLabel* FlbNomUnite = nullptr;
    QLabel* FlbDescriptionUnite = nullptr;
    QLabel* FlbSensAirUser = nullptr;
    QLabel* FlbDebit = nullptr;
    QLabel* FlbLongueur = nullptr;
    QLabel* FlbVk2ms = nullptr;
    QLabel* FlbVt = nullptr;
    QTableView* FGrille = nullptr;
    QLabel* FlbPasDeDimensions = nullptr;
    QWidget* FlyDistributionSpatiale = nullptr;
    QWidget* FTitreVide = nullptr;
    std::array<QLabel*, 6> FTitresFaces{};
    QLabel* FlbLignes = nullptr;
    QLabel* FlbColonnes = nullptr;
    QLabel* FlbHauteurPose = nullptr;
    QLabel* FlbTotalUnites = nullptr;
    QLabel* FlbDebitUnitaire = nullptr;
    QWidget* FlyAkPartiel = nullptr;
    std::array<QPushButton*, 6> FBoutonsFentes{};
    QLabel* FImgAkPartiel = nullptr;
    QTableWidget* FsgAk = nullptr;
    TImageBouton* FimgValider = nullptr;
    TImageBouton* FimgCancel = nullptr;
    TImageBouton* FimgNouvelleSelection = nullptr;
    TImageBouton* FimgPdf = nullptr;
    QWidget* FlyInfoRegistre = nullptr;
    QLabel* FlbSupprDescription = nullptr;
    QCheckBox* FcbShowInfoRegistre = nullptr;
    QPushButton* FbtOk = nullptr;
};

extern TfrmSelectionEtendue* frmSelectionEtendue;
