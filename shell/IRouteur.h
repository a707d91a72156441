#pragma once

// What a page may ask of the main window. The main window implements it and sets RouteurCourant;
// a page test can set its own.

#include <QList>
#include <QString>

#include <variant>

class FolderTree;
class QFileDialog;
class QTreeWidget;
class QWidget;
class TBatiment;
class TInterdit;
class TLocal;
class THoteModal;
class TVerificationMaj;
class TProjet;
class TUnite;

// What the delete confirmation deletes on Yes.
using TObjetASupprimer = std::variant<std::monostate, TBatiment*, TLocal*, TUnite*, TInterdit*, QList<TUnite*>>;

class IRouteur
{
public:
    virtual ~IRouteur() = default;

    // Shows page `pForm`; `pBack` true when returning to an earlier page (nothing is pushed).
    virtual void AfficheForm(int pForm, bool pBack) = 0;
    virtual void GoBack() = 0;
    virtual int PageEnCours() const = 0;

    // Closing allowed (false while loading, computing jets, downloading).
    virtual bool CanClose() const = 0;
    virtual void SetCanClose(bool v) = 0;

    // Project tree: rebuild from a project, rename and highlight one object's node.
    virtual void AfficheProjetDansTree(TProjet* pProjet) = 0;
    // Any other tree is filled as the print tree: buildings, and their rooms with a check box from
    // the room's Imprimer.
    virtual void AfficheProjetDansTree(QTreeWidget* pTree, TProjet* pProjet) = 0;
    virtual void UpdateProjetDansTree(TProjet* pObjet, int pTypeSelection) = 0;
    virtual void UpdateProjetDansTree(TBatiment* pObjet, int pTypeSelection) = 0;
    virtual void UpdateProjetDansTree(TLocal* pObjet, int pTypeSelection) = 0;
    virtual void UpdateProjetDansTree(TUnite* pObjet, int pTypeSelection) = 0;
    // The project tree's current node is scrolled into view.
    virtual void MontreNoeudCourant() = 0;

    // The layer of menus and panels over the overlay.
    virtual THoteModal* HoteModal() = 0;
    // The delete confirmation: the three texts, and what Yes deletes. For a room, its building
    // becomes BatimentCourant. After the deletion the shell refreshes the tree and the page.
    virtual void DemandeSuppression(const QString& titre, const QString& description, const QString& sousTitre,
                                    const TObjetASupprimer& objet) = 0;
    // The same for something the user named, titled debut « nom »: the main window cuts the name to
    // its panel, so that no name pushes the buttons out of sight. Here: the whole title.
    virtual void DemandeSuppressionNommant(const QString& debut, const QString& nom, const QString& description,
                                           const QString& sousTitre, const TObjetASupprimer& objet);

    // The main window's background: long work puts its waiting layer there.
    virtual QWidget* lyFond() = 0;

    // The project browser's folder tree (read at the end of loading, written by the final save).
    virtual FolderTree& ArbreDossiers() = 0;

    // The folder tree and the project list reach the disk together, in the background (a folder
    // created, renamed, deleted or moved): a crash keeps what the user confirmed.
    virtual void EnregistreArborescenceEtSession() {}

    // Gives a file dialog the run's shared initial folder.
    virtual void SetInitialDirToDialog(QFileDialog* pDialog) = 0;
    // The folder of a file the user chose becomes that shared folder for the rest of the run.
    virtual void SetDossierDialogues(const QString& /*dossier*/) {}

    // The final save (project, settings, folder tree, backup): also before an installer starts.
    virtual void SauvegardeFinale() = 0;

    // A new country and language for the system: messages, forms, the project tree and the product
    // index in the new language, and the page shown filled again.
    virtual void ChangeLangue(int pPays, int pLangue) {}
    // The update check of the run (its status, a check by hand); nullptr in tests without one.
    virtual TVerificationMaj* VerificationMajCourante() { return nullptr; }
    // The release notes, modal over the window.
    virtual void AfficheNotesDeVersion() {}
    // Hides the header's help button until the next page is shown (that page's header sets it again).
    virtual void MasqueAide() {}
    // The room-dimension question still pending for the current room, asked now (before anything
    // makes another room current).
    virtual void ConfirmeDimensionsLocal() {}
};

extern IRouteur* RouteurCourant;
