// The shipped selection tables and catalogue index damaged at random (fixed seeds) and read by the
// real loaders, then used to fill the product tree: nothing escapes and what is read is sound.

#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "common/Mutations.h"
#include "model/TSelection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include "common/TestEnv.h"

namespace {


// The base is loaded once, on the first call, and shared read-only by all the seeds that fill a
// tree. It is never deleted, so the reference stays valid until the process ends.
const TBaseTech& BaseDemoPartagee()
{
    static TBaseTech* base = [] {
        auto* b = new TBaseTech();
        b->LoadBaseTech(kDemoRessource + QStringLiteral("BaseTech/"), kDemoRessource, 1, true);
        return b;
    }();
    return *base;
}

// Gives an upper bound on the entries a loader may create. For "a\r\nb" the replacement gives
// "a\n\nb", which splits into "a", "" and "b"; the blank piece is not counted, so the result is 2.
int NbLignesNonVides(const QByteArray& data)
{
    // a lone CR ends a line too
    int n = 0;
    for (const QByteArray& l : QByteArray(data).replace('\r', '\n').split('\n'))
        n += l.trimmed().isEmpty() ? 0 : 1;
    return n;
}

// Every node of the tree, depth first.
void Parcourt(const INoeudArbreProduits* n, int& compte)
{
    // The node counts itself before its children. The caller passes the same counter for every
    // root, so it ends as the size of the whole tree.
    ++compte;
    // A node may carry no data object. Where there is one, its photo count must not exceed the
    // list, or a reader looping up to nb_photo would run past the end.
    if (n->DataObject()) {
        EXPECT_LE(n->DataObject()->nb_photo, static_cast<int>(n->DataObject()->photos.size()));
    }
    for (int i = 0; i < n->NbEnfants(); ++i)
        Parcourt(n->Enfant(i), compte);
}

} // namespace

TEST(RobustesseTables, DamagedSelectionTablesLoadWithoutEscaping)
{
    QTemporaryDir dossier;
    const QString res = dossier.path() + QStringLiteral("/");
    const QStringList fichiers{QStringLiteral("selectionSimple.csv"), QStringLiteral("Applications_Vt_Nr.csv")};
    for (uint32_t graine = 1; graine <= 200; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        Mutateur m(graine);
        CopieEtAbimeUnFichier(m, kDemoRessource, res, fichiers);

        TSelectionSimple s;
        QString erreur;
        // Damaged content is not a load failure: the loader must still return true and keep what
        // it can read.
        EXPECT_TRUE(s.LoadFromCsvSelectionSimple(res, &erreur)) << erreur.toStdString();
        // one scenario per line after the header at most, and only positive families
        EXPECT_LE(s.ListeScenarii().Count(), NbLignesNonVides(LitOctets(res + fichiers[0])));
        for (const TScenario* sc : s.ListeScenarii())
            for (const QList<int>* l : {&sc->IdFam01(), &sc->IdFam02(), &sc->IdFam03()})
                for (int id : *l)
                    EXPECT_GT(id, 0);
        // The result is ignored, since damage may have removed the scenario; the call only has to
        // return.
        s.FindScenario(1, 1, 1, 1);

        TApplicationsVentil a;
        EXPECT_TRUE(a.LoadFromCsvApplications(res, &erreur)) << erreur.toStdString();
        EXPECT_LE(a.Liste().Count(), NbLignesNonVides(LitOctets(res + fichiers[1])));
        for (const TApplicationVentil* app : a.Liste())
            for (int langue : {-3, 0, 1, 2, 17, 18, 1000})
                app->GetLibelleLangue(langue);
        a.FindApplication(m.Entre(-5, 40));
    }
}

TEST(RobustesseTables, DamagedCatalogueIndexFillsTheTreeWithoutEscaping)
{
    QTemporaryDir dossier;
    const QString res = dossier.path() + QStringLiteral("/");
    const QStringList fichiers{QStringLiteral("MappingTable.csv"), QStringLiteral("csv_from_nextpage_FR.csv")};
    for (uint32_t graine = 1; graine <= 120; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        Mutateur m(graine);
        CopieEtAbimeUnFichier(m, kDemoRessource, res, fichiers);

        TProduitsNextPage index(1, res);
        EXPECT_TRUE(index.ErreurChargement().isEmpty()) << index.ErreurChargement().toStdString();
        // Language 1 is checked against the French index, which is why the bound counts the lines
        // of fichiers[1].
        EXPECT_LE(index.ListeProduits.Count(), NbLignesNonVides(LitOctets(res + fichiers[1])));
        for (const TProduitNextPage* p : index.ListeProduits) {
            index.findFmidWithPid(p->PID);
            index.findPhoto(p->abregeLogiciel);
            index.GetNomFamilleWithFMID(p->FMID);
        }
        TSelection selection;
        selection.FHypotheses = InitHypotheseCalcul();
        TArbreProduitsMemoire arbre;
        // The technical base here is the undamaged one, so a failure comes from the index alone.
        EXPECT_NO_THROW(AfficheProduitsDansTree(arbre, selection, &index, &BaseDemoPartagee(), 1, true));
        int compte = 0;
        for (int i = 0; i < arbre.NbRacines(); ++i)
            Parcourt(arbre.Racine(i), compte);
        // Three nodes per product at most: 10 products allow 30 nodes, and an empty index must
        // leave an empty tree.
        EXPECT_LE(compte, 3 * index.ListeProduits.Count());
        VideArbreProduits(arbre);
        EXPECT_EQ(arbre.NbRacines(), 0);
    }
}

// An index of a language outside 1..17 has no file: nothing is read and nothing is indexed.
TEST(RobustesseTables, IndexOfALanguageOutOfRangeIsEmpty)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int; a wider
    // literal would stop the list from having one element type.
    for (int langue : {-1, 0, 18, 1000, -2147483647 - 1, 2147483647}) {
        TProduitsNextPage index(langue, kDemoRessource);
        EXPECT_EQ(index.ListeProduits.Count(), 0) << langue;
        EXPECT_TRUE(TProduitsNextPage::NomFichierIndex(langue).isEmpty()) << langue;
    }
}
