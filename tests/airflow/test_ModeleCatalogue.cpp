// The rooms of the demo project computed with the demo catalogue as the jets' source.

#include "model/test_OptionsDemoCatalogue.h"

#include "airflow/TGraphique.h"
#include "catalogue/ComputationGuard.h"
#include "common/TestEnv.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives nullptr when the file cannot be opened or parsed, so callers assert on the result before
// using it. The recalculation runs after ReadXml because it works on the terminals just read.
std::unique_ptr<TProjet> ProjetDemo()
{
    QFile f(FixturePath("model/projet_demo.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    XmlDocument doc;
    if (!doc.LoadFromData(f.readAll()))
        return nullptr;
    auto p = std::make_unique<TProjet>(nullptr);
    p->ReadXml(doc.FindRoot("projetquilmo_2"), true);
    QString indisponibles;
    p->RecalculDesUnitesApresOuvertureProjet(indisponibles);
    return p;
}

TEST(ModeleCatalogue, DemoRoomsGetTheirJetsForBothSeasons)
{
    DemoCatalogue demo;
    std::unique_ptr<TProjet> projet = ProjetDemo();
    ASSERT_NE(projet, nullptr);
    // The counter is shared by the whole process, so its value is kept here and compared at the
    // end: the loops must add no overlap, whatever earlier tests left in it.
    const int overlaps = ComputationGuard::OverlapCount();
    int jets = 0;
    int jetsAvecSections = 0;
    for (const TBatiment* b : projet->ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            TGraphique g;
            g.LoadFromScene2DQuilmo(*projet, *l);
            EXPECT_TRUE(g.Avertissements().empty()) << l->NomLocal().toStdString();
            // Both seasons are computed on the same loaded model, so the second pass also shows
            // that jets can be recomputed without loading the room again.
            for (int saison : {2, 1}) {
                g.CalculeJetsDairs(saison);
                for (const TGraphiqueUnite* u : g.local->Unites)
                    for (const TGraphiqueJet* j : u->Jets) {
                        ++jets;
                        // A jet with fewer than two sections has no envelope to check. It still
                        // counts in jets, so the equality after the loops fails if even one jet is
                        // skipped here.
                        if (j->NbAmes() < 2)
                            continue;
                        ++jetsAvecSections;
                        EXPECT_GT(j->LtMax, 0);
                        EXPECT_GT(j->Vk, 0);
                        // Every envelope point stays in the room.
                        for (const TGraphiqueAme* a : j->ames)
                            for (size_t p = 1; p < a->cercleRotated.size(); ++p) {
                                // Point 0 of the circle is left out. Coordinates are centred on
                                // the room, which is why one comparison of the absolute X with
                                // Right covers both end walls.
                                const TMyPoint3D& q = a->cercleRotated[p].Coord;
                                EXPECT_GE(q.Z, g.local->Bottom());
                                EXPECT_LE(q.Z, g.local->Top());
                                EXPECT_LE(std::fabs(q.X), g.local->Right());
                            }
                    }
            }
        }
    // Guards against a pass with nothing tested, as empty lists would satisfy the checks inside
    // the loops.
    EXPECT_GT(jets, 10);
    EXPECT_EQ(jetsAvecSections, jets);
    EXPECT_EQ(ComputationGuard::OverlapCount(), overlaps);
}

// A slot diffuser whose setting is no row of the demo matrix is loaded without jets and reported.
TEST(ModeleCatalogue, SlotSettingOutsideTheDemoMatrix)
{
    DemoCatalogue demo;
    std::unique_ptr<TProjet> projet = ProjetDemo();
    ASSERT_NE(projet, nullptr);
    for (TBatiment* b : projet->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (int i = 0; i < l->ListeUnites().Count(); ++i) {
                TUnite* u = l->ListeUnites().Items(i);
                if (u->FormeJetDAir() != 6)
                    continue;
                u->SetNumConfigFentesReglables(9999);
                TGraphique g;
                EXPECT_NO_THROW(g.LoadFromScene2DQuilmo(*projet, *l));
                // Exactly one warning is expected, so any other slot diffuser in this room must
                // keep a setting that the matrix has.
                ASSERT_EQ(g.Avertissements().size(), 1u);
                // The warning carries the zero-based position in the room's list, and the graphic
                // list keeps the same order, so i serves for both.
                EXPECT_EQ(g.Avertissements()[0].indexUnite, i);
                EXPECT_EQ(g.local->Unites.Items(i)->Jets.Count(), 0);
                EXPECT_NO_THROW(g.CalculeJetsDairs(1));
                // One slot diffuser is enough; the failure below is reached when no terminal of
                // shape 6 was found.
                return;
            }
    FAIL() << "the demo project has no slot diffuser";
}

} // namespace
