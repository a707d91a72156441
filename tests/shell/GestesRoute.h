#pragma once

// What the road tests do again and again on the real window, done once here: typing into an edit,
// the first run's country, the example project opened from the browser, a project's card clicked
// again after a restart, the tree's action menu, a family handed over as the simple selection hands
// it, a copy of the demo resource folder to damage, and the desktop's viewer and the report's
// pictures replaced for a test's life.

#include "FenetreDemarree.h"

#include "catalogue/THypotheseCalcul.h"
#include "editing/TfrmOuvrir.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "platform/DesktopOpen.h"
#include "reports/ImagesUnies.h"
#include "shell/PanneauImprimer.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

// Two digits, as cards and rows number their controls ("lbOuvrir07", "lyCardUnite12").
inline QString Num(int n)
{
    return n > 9 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}

// A control of one page, looked for under that page's own root: names repeat from page to page.
template <typename T = QWidget>
T* Sur(TfrmPrincipale& w, int page, const QString& nom)
{
    T* x = w.Page(page) ? w.Page(page)->lyParent()->findChild<T*>(nom) : nullptr;
    EXPECT_NE(x, nullptr) << nom.toStdString();
    return x;
}

// Typed as the user types: the edit entered, its text selected and erased, the new text key by key.
// E narrows the search when a plain edit of the same name stands elsewhere in the window.
template <typename E = QLineEdit>
void Tape(QWidget& w, const QString& nom, const QString& texte)
{
    auto* e = Dans<E>(w, nom);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texte);
}

// The first run's country chooser: France, confirmed.
inline void ChoisitLaFrance(TfrmPrincipale& w)
{
    Dans<QComboBox>(w, "cbCountry")->setCurrentIndex(0);
    Dans<TImageBouton>(w, "imgValider")->click();
}

// The session's project of this name, null when there is none.
inline TProjet* ProjetNomme(const QString& nom)
{
    TProjet* trouve = nullptr;
    for (TProjet* p : SessionCourante->ListeProjets())
        if (p->NomProjet() == nom)
            trouve = p;
    return trouve;
}

// The first room of this name in the project, null when there is none.
inline TLocal* LocalNomme(TProjet* p, const QString& nom)
{
    for (TBatiment* b : p->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            if (l->NomLocal() == nom)
                return l;
    return nullptr;
}

// The tree's first node of this kind and text, null when there is none.
inline QTreeWidgetItem* NoeudDe(QTreeWidget* t, int tag, const QString& texte)
{
    for (QTreeWidgetItem* n : t->findItems(texte, Qt::MatchExactly | Qt::MatchRecursive))
        if (n->data(0, Qt::UserRole).toInt() == tag)
            return n;
    return nullptr;
}

// The action menu opened on a node of the tree, one of its entries clicked.
inline void Action(TfrmPrincipale& w, QTreeWidgetItem* n, const QString& entree)
{
    w.treeProjet()->blockSignals(true);
    w.treeProjet()->setCurrentItem(n);
    w.treeProjet()->blockSignals(false);
    w.AfficheMenuActions();
    w.CliqueEntreeMenu(entree);
}

// The project's card clicked in the project browser shown; true once it is the current project.
inline bool OuvreCarte(TfrmPrincipale& w, const TProjet* p)
{
    auto* carte = Dans<QLabel>(w, "lbOuvrir" + Num(p->NumProjet()));
    if (!carte)
        return false;
    QTest::mouseClick(carte, Qt::LeftButton);
    EXPECT_EQ(ProjetCourant, p);
    return ProjetCourant == p;
}

// The project of this name opened from its card in the browser, as after a restart; null when it
// is missing or its card did not open it.
inline TProjet* RouvreProjet(TfrmPrincipale& w, const QString& nom)
{
    TProjet* p = ProjetNomme(nom);
    EXPECT_NE(p, nullptr) << nom.toStdString();
    if (!p)
        return nullptr;
    w.AfficheForm(3, false);
    return OuvreCarte(w, p) ? p : nullptr;
}

// The example project imported in the browser and opened from its card; null when a step failed.
inline TProjet* OuvreExemple(TfrmPrincipale& w)
{
    auto* browser = dynamic_cast<TfrmOuvrir*>(w.Page(3));
    EXPECT_NE(browser, nullptr);
    if (!browser)
        return nullptr;
    w.AfficheForm(3, false);
    browser->ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
    TProjet* p = SessionCourante->ListeProjets().Last();
    return p && OuvreCarte(w, p) ? p : nullptr;
}

// The family as the simple selection hands it over for a ceiling supply.
inline void Propose(int idFam)
{
    SelectionCourante = TSelection();
    SelectionCourante.FHypotheses = InitHypotheseCalcul();
    SelectionCourante.FListeIdFam = {idFam};
    SelectionCourante.FMode = 2;
    SelectionCourante.FPositionnement = 2;
}

// The demo resource folder copied into cible, sub-folders kept, but for the files (named by their
// path from the folder) that garde refuses: for the tests that start on a damaged copy.
inline bool CopieRessource(const QString& cible, const std::function<bool(const QString&)>& garde = {})
{
    const QDir source(QStringLiteral(QUILMO_SOURCE_DIR "Ressource"));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = source.relativeFilePath(f);
        if (garde && !garde(rel))
            continue;
        const QString dest = QDir(cible).filePath(rel);
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()) || !QFile::copy(f, dest))
            return false;
    }
    return true;
}

// A report's work files left in the data folder, and reports' own folders left in the temporary folder.
inline QStringList Restes(const FenetreDemarree& f)
{
    QStringList restes = QDir(f.Donnees("")).entryList({QStringLiteral("~temp*")}, QDir::Files);
    restes << QDir(f.Temporaire()).entryList({QStringLiteral("quilmo3d-pieces-*")}, QDir::AllEntries | QDir::Hidden);
    return restes;
}

// The PDF pieces of the reports running now, in their own folders.
inline QStringList PiecesEnCours(const FenetreDemarree& f)
{
    QStringList pieces;
    for (const QFileInfo& d : QDir(f.Temporaire()).entryInfoList({QStringLiteral("quilmo3d-pieces-*")}, QDir::Dirs))
        for (const QFileInfo& p : QDir(d.filePath()).entryInfoList({QStringLiteral("~temp*.pdf")}, QDir::Files))
            pieces << p.filePath();
    return pieces;
}

// The desktop's viewer replaced for the object's life: what it was asked to open is kept, nothing opens.
class VisionneuseRemplacee
{
public:
    VisionneuseRemplacee()
    {
        ReplaceDesktopOpener([this](const QUrl& u) {
            ouverts << u.toLocalFile();
            return true;
        });
    }
    ~VisionneuseRemplacee() { ReplaceDesktopOpener(nullptr); }
    VisionneuseRemplacee(const VisionneuseRemplacee&) = delete;
    VisionneuseRemplacee& operator=(const VisionneuseRemplacee&) = delete;

    QStringList ouverts;
};

// The report's pictures made by the given maker for the object's life.
class ImagesRemplacees
{
public:
    using Fabrique = std::function<std::unique_ptr<IFabriqueImages>()>;
    explicit ImagesRemplacees(Fabrique fabrique) : FAnciennes(PanneauImprimer::FabriqueImages)
    {
        PanneauImprimer::FabriqueImages = std::move(fabrique);
    }
    ~ImagesRemplacees() { PanneauImprimer::FabriqueImages = FAnciennes; }
    ImagesRemplacees(const ImagesRemplacees&) = delete;
    ImagesRemplacees& operator=(const ImagesRemplacees&) = delete;

private:
    Fabrique FAnciennes;
};

// A report from the print panel, with or without the two views and the data sheets; `pendant` runs
// once Print has checked the name and the report runs. False when it did not end as written.
inline bool ImprimeDuPanneau(FenetreDemarree& f, const QString& nom, bool vues, bool fiches,
                             const std::function<void()>& pendant = {})
{
    f.Dlg.Efface();
    Dans<TImageBouton>(*f.W, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    if (!p)
        return false;
    for (const char* vue : {"checkAvant", "checkTroisQuart"})
        Dans<QCheckBox>(*p, vue)->setChecked(vues);
    Dans<QCheckBox>(*p, "cbDocsTech")->setChecked(fiches);
    Dans<QLineEdit>(*p, "edNomFichierPdf")->setText(nom);
    QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
    Dans<QPushButton>(*p, "btImprimerOui")->click();
    if (!p->EnCours())
        return false;
    if (pendant)
        pendant();
    return AttendQue([&] { return !fini.isEmpty(); }, 120000) &&
           fini.takeFirst().at(0).toInt() == static_cast<int>(AssemblageRapport::Etat::Termine);
}
