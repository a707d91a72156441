#pragma once

// The one window of the program: header of buttons, project tree, page area, and the layer of the
// action menu and modal panels. It creates the global objects at its first show, routes between
// the pages (AfficheForm, GoBack), and ends with the final save and the project backup.

#include "model/FolderTree.h"
#include "model/IFenetrePrincipale.h"
#include "shell/IRouteur.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TImageBouton;
class TPageBase;
class TfrmChargement;
class TfrmDownload;
class TfrmChangements;
class TfrmAide;
class TVerificationMaj;

// Kinds of node of the project tree, kept in the node's Tag.
enum TTagNoeud : int
{
    tnProjet = 1,
    tnDescriptionProjet = 2,
    tnBatiment = 3,
    tnLocal = 4,
    tnDescriptionLocal = 5,
    tnInterdits = 6,
    tnTerminauxAncien = 7,
    tnTerminaux = 8,
    tnTerminal = 9,
    tnOptions = 10,
};

// One step of start-up and its duration, for the start-up measure.
struct TEtapeDemarrage
{
    QString nom;
    double ms = 0.0;
};

class TfrmPrincipale : public QMainWindow, public IRouteur, public IFenetrePrincipale
{
    Q_OBJECT
public:
    explicit TfrmPrincipale(QWidget* parent = nullptr);
    ~TfrmPrincipale() override;

    // Caption with the four-part version: "Skarvion Quilmo 3D (v.1.0.0.1)".
    static QString Caption();

    // IRouteur
    void AfficheForm(int pForm, bool pBack) override;
    void GoBack() override;
    int PageEnCours() const override { return FPageEnCours; }
    bool CanClose() const override { return FCanClose; }
    void SetCanClose(bool v) override { FCanClose = v; }
    void AfficheProjetDansTree(TProjet* pProjet) override;
    void UpdateProjetDansTree(TProjet* pObjet, int pTypeSelection) override;
    void UpdateProjetDansTree(TBatiment* pObjet, int pTypeSelection) override;
    void UpdateProjetDansTree(TLocal* pObjet, int pTypeSelection) override;
    void UpdateProjetDansTree(TUnite* pObjet, int pTypeSelection) override;
    void MontreNoeudCourant() override;
    THoteModal* HoteModal() override { return FHote; }
    void DemandeSuppression(const QString& titre, const QString& description, const QString& sousTitre,
                            const TObjetASupprimer& objet) override;
    void DemandeSuppressionNommant(const QString& debut, const QString& nom, const QString& description,
                                   const QString& sousTitre, const TObjetASupprimer& objet) override;
    QWidget* lyFond() override { return FlyFond; }
    FolderTree& ArbreDossiers() override { return FArbreDossiers; }
    void EnregistreArborescenceEtSession() override;
    void SetInitialDirToDialog(QFileDialog* pDialog) override;
    void SetDossierDialogues(const QString& dossier) override;
    void SauvegardeFinale() override;

    // IFenetrePrincipale
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    int Top() const override { return y(); }
    int Left() const override { return x(); }
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;

    void AfficheProjetDansTree(QTreeWidget* pTree, TProjet* pProjet) override;

    // The page of a number, nullptr before loading created it or for a number of no page.
    TPageBase* Page(int numero) const;
    // Puts `page` in place of the page of that number (tests of the hooks); the window owns it.
    void InstallePage(int numero, TPageBase* page);
    const QList<int>& PagesPrecedentes() const { return FPagesPrecedentes; }
    // Start-up error (no usable XML engine): not empty means loading failed.
    QString Erreur;
    QTreeWidget* treeProjet() const { return FtreeProjet; }
    QTimer* timerMaj() const { return FtimerMaj; }
    TVerificationMaj* VerificationMajCourante() override { return FVerificationMaj; }
    void ChangeLangue(int pPays, int pLangue) override;
    void AfficheNotesDeVersion() override;
    void MasqueAide() override;
    // The pending room-dimension question before every navigation and the closing.
    void ConfirmeDimensionsLocal() override;
    TfrmChangements* frmChangements() const { return FfrmChangements; }
    TfrmAide* frmAide() const { return FfrmAide; }
    // The forms whose texts are translated: this window, the loading page, its own small windows
    // and the pages made so far, in creation order.
    QList<QObject*> FichesATraduire() const;
    TfrmDownload* frmDownload() const { return FfrmDownload; }
    // Where an accepted installer is written, and the end of the program after it arrived.
    void TelechargeInstallateur(const QUrl& adresse, const QString& nomFichier);
    void QuitteApresInstallation(const QString& installateur);

    // Start-up steps and their durations, in order (the measure of start-up).
    const QList<TEtapeDemarrage>& EtapesDemarrage() const { return FEtapes; }
    void AjouteEtapeDemarrage(const QString& nom, double ms) { FEtapes.append({nom, ms}); }
    // Emitted when the home page is shown at the end of loading, or the error panel.
    Q_SIGNAL void ChargementTermine();

    // Home button: saves the current project (not a quick-selection one) and shows the home page.
    void imgHomeClick();
    // The closing question; true when the window may close (the final save has run).
    bool MessagePourQuitter();
    // Opens the action menu under imgActions.
    void AfficheMenuActions();
    void FermeMenuActions();

    // Widgets of the menu and the panels, for tests and for pages that fill them.
    QWidget* lyMenu() const { return FlyMenu; }
    QWidget* lySupprimer() const { return FlySupprimer; }
    QWidget* lyRenommer() const { return FlyRenommer; }
    QWidget* lyDeplacer() const { return FlyDeplacer; }
    QLineEdit* edNouveauNom() const { return FedNouveauNom; }
    QComboBox* cbBatiments() const { return FcbBatiments; }
    QPushButton* btSupprimerOui() const { return FbtSupprimerOui; }
    QPushButton* btRenommerValider() const { return FbtRenommerValider; }
    QPushButton* btDeplacerValider() const { return FbtDeplacerValider; }
    // The menu entries shown now, top to bottom (their objectNames), and whether each is enabled.
    QList<QPair<QString, bool>> EntreesMenuVisibles() const;
    // Runs the entry of that objectName as a click would.
    void CliqueEntreeMenu(const QString& nom);

    // Which header buttons are visible (TBoutonEntete flags) and the X of imgParams and imgCad.
    int BoutonsEnteteVisibles() const;
    int XImgParams() const;
    int XImgCad() const;
    bool ArbreVisible() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class TfrmChargement;

    void ConstruitFenetre();
    void ConstruitEntete();
    void ConstruitArbre();
    void ConstruitPanneaux();
    void InitialiseObjetsGlobaux();
    void LibereObjetsGlobaux();
    // Creates the registered pages in the page table's order (loading, UI thread).
    void CreePages();
    void PlaceFenetre();

    // The current project's file (a project of the session, not a quick selection's) and
    // "session.xml" written in the background when they changed since they were last written; a
    // failure is said.
    void EnregistreModifications();
    void ReleaseParents();
    void ResetEntete();
    void AppliqueEntete(int page);

    // Project tree
    void treeProjetAfterSelectNode(QTreeWidgetItem* item);
    void SelectionNoeud(int tag, void* objet);
    void ChangementDeLocal(TLocal* pLocal);
    QTreeWidgetItem* NoeudSelectionne() const;
    void SelectionneParProgramme(QTreeWidgetItem* item);
    QTreeWidgetItem* ChercheNoeud(const void* objet, const std::function<bool(int)>& tagAccepte) const;

    // Action menu and panels
    void InitPopupForms();
    // The "..." button stands only where its menu offers something.
    void ActualiseBoutonActions();
    void AjouterClick(int tag);
    void DupliquerBatimentClick(int tag);
    void DupliquerLocalClick(int tag);
    void DupliquerTerminalClick();
    void RenommerClick();
    void DeplacerClick();
    void SupprimerClick(int tag);
    void btRenommerValiderClick();
    void btDeplacerValiderClick();
    void btSupprimerOuiClick();
    // The delete panel shown, its title set.
    void MontreSuppression(const QString& description, const QString& sousTitre, const TObjetASupprimer& objet);
    void RafraichitApresSuppression(bool listeDUnites);
    // A building added or duplicated from the menu becomes current and its page is shown.
    void MontreBatiment(TBatiment* b);
    // The page shown is told that the menu changed what it may show (rename, move...).
    void SignaleObjetsModifies();
    bool eventFilterRenommer(QObject* o, QEvent* e);

    // Final save
    bool backupDesProjets(QStringList& erreurs);

    QWidget* FlyFond = nullptr;
    QWidget* FlyHeaderLeft = nullptr;
    QWidget* FlyForms = nullptr;
    QWidget* FlyTree = nullptr;
    QLabel* FlbTitre = nullptr;
    QTreeWidget* FtreeProjet = nullptr;
    TImageBouton* FimgHome = nullptr;
    TImageBouton* FimgParams = nullptr;
    TImageBouton* FimgPdf = nullptr;
    TImageBouton* FimgExport = nullptr;
    TImageBouton* FimgQuote = nullptr;
    TImageBouton* FimgCad = nullptr;
    TImageBouton* FimgAide = nullptr;
    TImageBouton* FimgActions = nullptr;
    QLabel* FimgLogo = nullptr;
    THoteModal* FHote = nullptr;
    QWidget* FlyMenu = nullptr;
    QWidget* FlySupprimer = nullptr;
    QLabel* FlbSupprTitre = nullptr;
    QLabel* FlbSupprDescription = nullptr;
    QLabel* FlbSupprSousTitre = nullptr;
    QPushButton* FbtSupprimerOui = nullptr;
    QPushButton* FbtSupprimerAnnuler = nullptr;
    QWidget* FlyRenommer = nullptr;
    QLineEdit* FedNouveauNom = nullptr;
    QPushButton* FbtRenommerValider = nullptr;
    QWidget* FlyDeplacer = nullptr;
    QComboBox* FcbBatiments = nullptr;
    QPushButton* FbtDeplacerValider = nullptr;
    QPushButton* FbtDeplacerAnnuler = nullptr;
    QTimer* FtimerMaj = nullptr;
    TVerificationMaj* FVerificationMaj = nullptr;
    TfrmDownload* FfrmDownload = nullptr;
    TfrmChangements* FfrmChangements = nullptr;
    TfrmAide* FfrmAide = nullptr;
    bool FQuitteSansQuestion = false;

    // What the panel buttons act on (the Part's "attached object").
    TObjetASupprimer FASupprimer;
    TBatiment* FBatimentARenommer = nullptr;
    TLocal* FLocalADeplacer = nullptr;
    // The tree node the menu was opened for.
    QTreeWidgetItem* FNoeudMenu = nullptr;

    TfrmChargement* FfrmChargement = nullptr;
    std::map<int, TPageBase*> FPages;
    QList<TPageBase*> FOrdreCreation;
    QList<int> FPagesPrecedentes;
    int FPageEnCours = -1;
    bool FCanClose = false;
    bool FPremierAffichage = true;
    bool FSelectionParProgramme = false;
    // The node the last change of current node handled, so the click that made it does not run twice.
    QTreeWidgetItem* FNoeudDejaTraite = nullptr;
    bool FObjetsGlobauxCrees = false;
    // The folder tree was read at loading (the final save never writes one that was not).
    FolderTree FArbreDossiers;
    QString FDossierInitialDialogues;
    QList<TEtapeDemarrage> FEtapes;
};

extern TfrmPrincipale* frmPrincipale;

// Applies the room's typed dimensions (NewLongueur, NewLargeur, NewHauteur) to the room, its
// terminals and its zones: the Yes of the room-dimension question.
void AppliqueNouvellesDimensionsLocal(TLocal* pLocal);
// The documents folder "Quilmo 3D" (created when missing), ending with "/"; "" when the user has
// no documents folder.
QString CreeDossierDocumentsQuilmo();

// Where the process started, for the start-up measure (set by main()).
extern QElapsedTimer DemarrageProcessus;
