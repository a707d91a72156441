// The project, building, room, browser, settings, 3D and options pages of the example project, in
// every language: showing it never widens the main window
// past its 1280 pixels, which would push the header and the page's right side off the screen.
#include "FenetreDemarree.h"

#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "translation/TTranslation.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// The widgets asking the most width, to say what widened the window.
QString Larges(QWidget* racine)
{
    QList<QWidget*> w = racine->findChildren<QWidget*>();
    w.erase(std::remove_if(w.begin(), w.end(), [](QWidget* x) { return !x->isVisible(); }), w.end());
    std::sort(w.begin(), w.end(), [](QWidget* a, QWidget* b) {
        return a->minimumSizeHint().width() > b->minimumSizeHint().width();
    });
    QStringList t;
    for (QWidget* x : w.mid(0, 12))
        t << QStringLiteral("%1 %2").arg(x->objectName()).arg(x->minimumSizeHint().width());
    return t.join(QStringLiteral(", "));
}

TEST(LargeurFenetrePages, NoPageWidensTheWindowInAnyLanguage)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString pourquoi;
    TProjet* projet = ImporteFichierEchange(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"),
                                            SessionCourante, -1, DataModuleQuilmo, &pourquoi);
    ASSERT_NE(projet, nullptr) << pourquoi.toStdString();
    ProjetCourant = projet;
    BatimentCourant = projet->ListeBatiments()[0];
    LocalCourant = BatimentCourant->ListeLocaux()[0];
    f.W->AfficheProjetDansTree(projet);
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const char* code = CodesLangues[static_cast<size_t>(langue)];
        f.W->ChangeLangue(SystemeCourant->CurrentCountry(), langue);
        for (int page : {1, 2, 3, 6, 7, 10, 12, 13, 19}) {
            f.W->resize(1280, 800);
            f.W->AfficheForm(page, false);
            QTest::qWait(30);
            EXPECT_EQ(f.W->width(), 1280) << code << " page " << page << ": " << Larges(f.W.get()).toStdString();
            f.W->AfficheForm(1, false);
        }
    }
}

} // namespace
