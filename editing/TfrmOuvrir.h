#pragma once

// Page 3, the project browser: the folder tree of projects on the left, the cards of the selected
// folder's projects on the right, the folder menu with its move list and the folder and project
// panels. What it decides lives in TNavigateurProjets.

#include "editing/TNavigateurProjets.h"
#include "shell/TPageBase.h"

#include <memory>

class FolderTreeModel;
class QComboBox;
class QIcon;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeView;
class QVBoxLayout;
class TImageBouton;

class TfrmOuvrir : public TPageBase
{
    Q_OBJECT
public:
    TfrmOuvrir();
    ~TfrmOuvrir() override;

    void InitForm() override;
    void ArborescenceChargee() override;

    TNavigateurProjets& Navigateur();
    // Selects the node in the tree view, shows its menu entries and rebuilds the cards.
    void SelectionneNoeud(FolderNode* pNoeud);
    // The cards of the selected folder: the new-project card, then as many of its projects as fill
    // the box and one screen more; the next ones come as the box is scrolled towards them.
    void RafraichitListeProjets();

    // Operations (also reached by the cards and the menu).
    void imgNewClick();
    void OuvrirProjet(int pNumero);
    void DupliqueProjet();
    void AfficheSupprimerProjet(int pNumero);
    void btSupprimerProjetOuiClick();
    void ImgImporterClick();
    void ImporteProjet(const QString& pFichier);

    // Folder menu and panels.
    void AfficheMenuDossiers();
    void AfficheNouveauDossier();
    void AfficheRenommerDossier();
    void AfficheSupprimerDossier();
    void FermeMenuDossiers();
    // The folder tree and the project list written after a confirmed folder change.
    void EnregistreDossiers();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ConstruitPanneaux();
    void RemplitArbre();
    void AfficheEntreesMenuDossiers();
    void AjouteCarteNouveauProjet();
    // The cards of the folder's projects down to one screen below the box's visible part.
    void AjouteCartesVisibles();
    // The move list's rows down to one list's height below its visible part.
    void AjouteRangsDossiers();
    void AjouteCarteProjet(TProjet* p, int pSurligne, int index);
    void ClearLayoutListeProjets();
    void ValideNouveauDossier();
    void ValideRenommer();
    void ValideSupprimerDossier();
    void Deplace(FolderNode* pDestination);
    void Signale(const TCompteRendu& cr);

    std::unique_ptr<TNavigateurProjets> FNavigateur;
    QTreeView* FtreeProjets = nullptr;
    FolderTreeModel* FModeleArbre = nullptr;
    QScrollArea* FVertScrollBox = nullptr;
    QWidget* FlyListeProjets = nullptr;
    QGridLayout* FGrille = nullptr;
    int FNbCartes = 0;
    // The projects with a card in the selected folder, and the highlighted one's number.
    QList<TProjet*> FProjetsDossier;
    int FSurligne = -1;
    bool FRemplissage = false;

    QWidget* FlyMenu = nullptr;
    QWidget* FlyListeDossiers = nullptr;
    QVBoxLayout* FListeDossiersLayout = nullptr;
    // The move list's destinations, and how many of them have their row yet.
    TListeDossiers FDestinations;
    int FRangsDossiers = 0;
    QScrollArea* FvsbDossiers = nullptr;
    QWidget* FlyBottom = nullptr;
    QWidget* FlyPopupCreer = nullptr;
    QWidget* FlyPopupRenommer = nullptr;
    QWidget* FlyPopupSupprimer = nullptr;
    QWidget* FlyPopupDupliquer = nullptr;
    QWidget* FlnSeparator1 = nullptr;
    QWidget* FlnSeparator2 = nullptr;

    QWidget* FlyNouveauDossier = nullptr;
    QLineEdit* FedNomDossier = nullptr;
    QComboBox* FcbDossiers = nullptr;
    QWidget* FlyRenommer = nullptr;
    QLineEdit* FedNouveauNom = nullptr;
    QWidget* FlySupprimer = nullptr;
    QLabel* FlbTexteSupprimer = nullptr;
    QPushButton* FbtSupprimerAnnuler = nullptr;
    QWidget* FlySupprimerProjet = nullptr;
    QLabel* FlbSupprimerProjetTitre = nullptr;
    QPushButton* FbtSupprimerProjetOui = nullptr;
    QPushButton* FbtSupprimerProjetAnnuler = nullptr;
    TImageBouton* FimgDeplacer = nullptr;
};

extern TfrmOuvrir* frmOuvrir;
