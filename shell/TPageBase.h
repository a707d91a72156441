#pragma once

// Base of every page of the main window.
//
// How to write a page
// -------------------
// 1. A page is a form class `TfrmX : public TPageBase` in its folder (editing/, selection/, ...),
//    with its global instance pointer `frmX` set in the constructor and cleared in the destructor.
//    The constructor passes the form's name: `TPageBase(QStringLiteral("frmX"))`.
// 2. Everything the page shows lives below `lyParent()` (objectName "lyParent"). Give every child
//    its component name as objectName: the translation keys are "frmX.<component>.Text|TextPrompt|
//    Hint". Design texts are written in French; "Controls.csv" carries the other languages.
// 3. `InitForm()` fills the page from the current objects (ProjetCourant, LocalCourant, ...) each
//    time the page is shown. Never show the page yourself: ask the router,
//    `RouteurCourant->AfficheForm(n, false)`, and come back with `RouteurCourant->GoBack()`.
// 4. Register the page in its .cpp, outside any namespace:
//        QUILMO_PAGE(14, TfrmGestionLocal)
//    The registration replaces the shell's placeholder of that number; never include another
//    page's header, and the shell never includes yours.
// 5. Override the hooks below that the shell calls on your page number (leaving hooks, keys,
//    refreshes after a deletion or a change from the project tree...). The defaults do nothing.
//    Write back only what the user edited on the page (the field typed in), never every field
//    from the texts the page shows: another part of the window may have changed the object since.
// 6. What the page computes, formats or validates goes into a plain class tested without a window.
//
// Shared pieces: TImageBouton (clickable picture with hover), Pictogramme() (drawn icons),
// ControlesPage.h (names of controls built in code, Tag, detaching handlers while filling),
// Dialogues.h (every message box), RouteurCourant->HoteModal() (panels over the overlay),
// RouteurCourant->DemandeSuppression() (the delete confirmation), CouleursQuilmo (colours).

#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;
class TBatiment;
class TProjet;

class TPageBase : public QWidget
{
    Q_OBJECT
public:
    explicit TPageBase(const QString& nomForme, QWidget* parent = nullptr);
    ~TPageBase() override;

    // The page's whole content: the router moves it into the main window's page area.
    QWidget* lyParent() const { return FlyParent; }

    // Fills the page from the current objects; called by the router each time the page is shown.
    virtual void InitForm() = 0;

    // Entry fade of lyParent from opacity 0 to 1, in milliseconds; 0 shows at once (a page holding
    // an OpenGL view must return 0: an opacity effect would redirect its rendering).
    virtual int DureeFonduEntree() const { return 300; }

    // Hooks called by the shell on the page of their number.
    // Leaving pages 14 and 19 (also when shown again): free the terminal cards.
    virtual void ClearCardsListeUnites() {}
    // Page 11: the room's dimensions changed, the installation-height edit is emptied.
    virtual void ViderHauteurPose() {}
    // Pages 8 and 16: build the 2D scene of LocalCourant / redraw it. Also called after a deletion
    // with LocalCourant cleared: the scene then holds nothing of the deleted objects.
    virtual void InitScene2D() {}
    virtual void DrawScene2D() {}
    // Page 8: hide the alignment guide lines (key released without modifier).
    virtual void CacheGuidesAlignement() {}
    // Page 16: hide the validate picture (forbidden-zone node selected in the tree).
    virtual void CacheImgValider() {}
    // Pages 8 and 16: a key pressed anywhere in the main window while the page is shown, before the
    // widget with the focus gets it. Returns true when the page used it (the widget then does not
    // get it): leave the keys a text field needs to the field.
    virtual bool ActionFromKeyboard(int key, Qt::KeyboardModifiers shift) { return false; }
    // Page 12: show the project again after a deletion.
    virtual void AfficheProjet(TProjet* pProjet) {}
    // Page 13: show the building again after a deletion.
    virtual void AfficheBatiment(TBatiment* pBatiment) {}
    // Page 19 at the end of loading: build every option row, then record the session's default
    // option lists from them.
    virtual void AfficheToutesLesOptions() {}
    virtual void SaveOptionsParDefaut() {}
    // What the page could not read while it was created (its own tables), for the loading report.
    virtual QStringList ErreursChargement() const { return {}; }
    // Page 3: the project folder tree (RouteurCourant->ArbreDossiers()) was filled or changed.
    virtual void ArborescenceChargee() {}
    // The project tree's menu renamed, added, duplicated or moved an object while this page is
    // shown: show the current objects again. Whatever the user typed is already in the model (a
    // page writes each edit at once), so nothing typed is lost; what the page still showed from
    // before must never be written back over the change.
    virtual void ObjetsModifies() {}

    // Runs the entry fade (the router calls it after InitForm).
    void FonduEntree();

private:
    QWidget* FlyParent = nullptr;
    QPointer<QPropertyAnimation> FFondu;
};
