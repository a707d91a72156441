#pragma once

// The print panel over the overlay: the report's file name, the rooms of the print tree, the 3D
// views, the data sheets and the residual velocity. Print builds the report one step per turn of the
// event loop: the bar names each piece and Stop beside it ends it (Print and Cancel are hidden);
// meanwhile the window cannot close and the overlay does not let go. The report then opens in the desktop's PDF viewer.

#include "reports/AssemblageRapport.h"

#include <QFrame>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TLocal;
class TProjet;

// The name proposed for a project: its name made a file name, with ".pdf", no longer than a file
// system takes (NomFichierBorne); the quick selection's own word in quick-selection mode; "" without a
// project or a name.
QString NomRapportPropose(const TProjet* pProjet, bool pModeSelectionRapide);
// What the user reads when the report was not written (pErreur: the reason the report's layers give,
// "path: reason" for a file): our words, then the reason, then the file with its path cut in its
// middle. The whole of pErreur goes to the details.
QString TexteRapportNonEcrit(const QString& pErreur);

class PanneauImprimer : public QFrame
{
    Q_OBJECT
public:
    explicit PanneauImprimer(QWidget* parent = nullptr);
    ~PanneauImprimer() override;

    // The panel of the main window's overlay, made on first use; null without a main window.
    static PanneauImprimer* Instance();
    // The panel when it was made.
    static PanneauImprimer* Existant();

    // Fills the panel from the current project and shows it over the overlay.
    void Ouvre();
    // A project was opened: name emptied, every room, the default views, sheets, no residual velocity.
    void Reinitialise();
    void InitCheckboxScreenshots();
    int CompteLocauxCoches() const;
    int CompteVuesCochees() const;
    TChoixImpression Choix() const;
    bool EnCours() const { return FAssemblage != nullptr; }

    // The pictures of the report; the 3D page's off-screen captures by default.
    static std::function<std::unique_ptr<IFabriqueImages>()> FabriqueImages;

Q_SIGNALS:
    // The report ended: its state (AssemblageRapport::Etat) and the file.
    void RapportTermine(int pEtat, const QString& pFichier);

private:
    void Imprime();
    void Annule();
    void EtapeSuivante();
    void Fin();
    void RendCourantLocalVr(TLocal* pLocal);
    void MetEnCours(bool pEnCours);
    void SynchroniseImprimerTout(QTreeWidgetItem* pNoeud);
    void CocheTout(bool pCoche);
    void MajBoutonImprimer();
    QList<QTreeWidgetItem*> NoeudsLocaux() const;

    QLineEdit* FedNomFichierPdf;
    QCheckBox* FcbImprimerTout;
    QTreeWidget* FtreeImpression;
    QWidget* FLayout5;
    QCheckBox* FcbDocsTech;
    QCheckBox* FcbImprimerVr;
    QCheckBox* FcheckBasseQualite;
    QWidget* FlyScreenshots;
    QList<QCheckBox*> FVues;
    QPushButton* FbtImprimerOui;
    QPushButton* FbtImprimerAnnuler;
    QPushButton* FbtArreterImpression;
    QProgressBar* FProgressBarImprimer;
    QProgressBar* FAniIndicatorWaiting;
    QLabel* FlbCalculDeVr;

    TProjet* FProjet = nullptr;
    std::unique_ptr<IFabriqueImages> FImages;
    std::unique_ptr<AssemblageRapport> FAssemblage;
    bool FAncienCanClose = true;
};
