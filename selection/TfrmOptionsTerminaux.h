#pragma once

// Options page: the project's default options by catalogue family (while it has
// no terminal), or its terminals on cards, to select and give options and
// accessories together. The rows and the panel are kept by TOptionsParDefaut
// and TPanneauModification; the widgets mirror them, found by row number, never
// by searching the page.

#include "model/TOptionsTerminaux.h"
#include "shell/TPageBase.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QFontMetrics;
class QComboBox;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TLignesDesignation;
class TUnite;

class TfrmOptionsTerminaux : public TPageBase
{
    Q_OBJECT
public:
    TfrmOptionsTerminaux();
    ~TfrmOptionsTerminaux() override;

    void InitForm() override;
    void ClearCardsListeUnites() override;
    void AfficheToutesLesOptions() override;
    void SaveOptionsParDefaut() override;

    // What went wrong reading the label tables.
    QStringList ErreursChargement() const override;

    // For the tests and the bench: the models behind the widgets, and the user's
    // gestures.
    TOptionsParDefaut& OptionsParDefaut() { return FOptions; }
    TPanneauModification& Panneau() { return FPanneau; }
    void AfficheTab(int t);
    void FamilleClick(int famille);
    void CarteClick(int numero);
    void SelectionnerTousClick();
    void SupprimerSelectionClick();
    void ModifierSelectionClick();
    void OngletsClick(int t);

    // Widgets of one row, kept by row number.
    struct TControlesLigne
    {
        QWidget* ly = nullptr;
        QCheckBox* check = nullptr;
        QLabel* lb = nullptr;
        QComboBox* cb = nullptr;
    };

private:
    struct TVueGrille
    {
        TGrilleOptions* modele = nullptr;
        QWidget* conteneur = nullptr;
        std::vector<TControlesLigne> lignes; // by row number
        int largeurCellule = 0;
        int colonnes = 1;
        bool parDefaut = false;
        bool jamaisMontree = false; // rows kept and saved, never shown: no widgets
    };
    struct TVueAccessoire
    {
        TGenreAccessoire genre = TGenreAccessoire::Plenum;
        QWidget* titre = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* cb = nullptr;
        QPushButton* bouton = nullptr;
        TVueGrille grille;
    };

    void ConstruitOngletDefaut(QWidget* tab);
    void ConstruitOngletTerminaux(QWidget* tab);
    // Creates the widgets of the model's rows that have none, then mirrors every
    // row.
    void SynchroniseGrille(TVueGrille& vue);
    void MontreLigne(TVueGrille& vue, const TLigneOption& l);
    void PlaceLignes(TVueGrille& vue);
    void LigneChangee(TVueGrille& vue, int numero);
    void cbOptionChange();
    void AfficheBoutonsFamilles();
    void AfficheListeTerminaux();
    void AfficheCartesUnites();
    void AfficheModificationsPossibles();
    void MontrePanneau();
    void AccessoireChoisi(TVueAccessoire& vue, int index);
    void AccessoireCoche(TVueAccessoire& vue, bool coche);
    void MontreChoixAccessoire(TVueAccessoire& vue);
    void ColoreCarte(int numero);

    std::unique_ptr<TLignesDesignation> FLignesDesignation;
    TOptionsParDefaut FOptions;
    TPanneauModification FPanneau;

    QPushButton* FbtOptionsParDefaut = nullptr;
    QPushButton* FbtListeTerminaux = nullptr;
    QStackedWidget* FtcOptions = nullptr;
    QWidget* FtbOptionsParDefaut = nullptr;
    QWidget* FtbListeDesTerminaux = nullptr;
    QWidget* FlyFamilles = nullptr;
    QVBoxLayout* FlyFamillesLayout = nullptr;
    std::vector<QPushButton*> FBoutonsFamilles;
    TVueGrille FKmat;
    TVueGrille FAccessoires;
    QLabel* FLabel6 = nullptr;

    QWidget* FlyListeTerminaux = nullptr;
    QWidget* FlyListeUnites = nullptr;
    QVBoxLayout* FlyListeUnitesLayout = nullptr;
    struct TCarte
    {
        QWidget* carte = nullptr;
        QWidget* rect = nullptr;
        QCheckBox* check = nullptr;
        TUnite* unite = nullptr;
    };
    std::vector<TCarte> FCartes;
    QCheckBox* FcbSelectionnerTous = nullptr;
    QPushButton* FlySupprimer = nullptr;
    QLabel* FlbNbUnitesSelectionnees = nullptr;
    QWidget* FlyModifications = nullptr;
    // The panel fades in when a terminal gets selected and out when none is left; the target state
    // is kept so that a click during a fade turns it round from where it is.
    void FonduPanneau(bool montrer);
    bool FPanneauMontre = false;
    QPointer<QPropertyAnimation> FFonduPanneau;
    QPushButton* FbtOptions = nullptr;
    TVueGrille FSelection;
    std::array<TVueAccessoire, NbGenresAccessoire> FVuesAccessoires;
    QPushButton* FlyModifier = nullptr;
};

extern TfrmOptionsTerminaux* frmOptionsTerminaux;
