/*
 * Checks the demo catalogue in the source tree against the real computation and the real selection
 * rules. The first test computes each diffuser at the comfort flow of its lines and holds the
 * accepted results to plausible ranges. The second takes the families named by the scenarios,
 * looks them up in the loaded base and passes them through the selection predicates. Both load the
 * base first, since the lookups and loops read what it holds.
 */
#include "catalogue/TBaseTech.h"
#include "catalogue/u_selectionSimple.h"
#include "model/TSelection.h"
#include "model/uf_utilit_selection.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

namespace {

// The path is joined without a separator, so QUILMO_SOURCE_DIR has to end with a slash.
QString Ressource() { return QStringLiteral(QUILMO_SOURCE_DIR) + "Ressource/"; }

} // namespace

// With the default inputs and each line's comfort flow, every family of the demo catalogue offers
// lines that pass the filter, with figures in the usual ranges of air diffusion.
TEST(ShippedBasePerformance, EveryFamilyOffersLinesWithTheDefaultInputs)
{
    TBaseTech base;
    base.LoadBaseTech(Ressource() + "BaseTech/", Ressource(), 1, true);
    int familles = 0;
    for (TBaseArticle* a : base.articles) {
        auto* d = dynamic_cast<TBaseDiffuseur*>(a);
        if (!d)
            continue;
        ++familles;
        ASSERT_GT(d->lignes.Count(), 0) << d->id_fam;
        int offertes = 0;
        for (int i = 1; i <= d->lignes.Count(); ++i) {
            TBaseTerminalLigne* l = d->lignes.Items(i - 1);
            THypotheseCalcul h = InitHypotheseCalcul();
            h.psens_air = d->Utilisation == 3 ? 3 : 1;
            // The hypothesis takes a single position, so Pose 6 is computed as 2 and Pose 5 as 1;
            // other values pass unchanged.
            h.ppose = d->Pose == 6 ? 2 : d->Pose == 5 ? 1 : d->Pose;
            h.pDebit = l->debit_confort;
            // The call recomputes the whole family at this line's flow. Line i has to be read
            // before the next turn overwrites it.
            d->CalculeIndicateurs(h, true);
            const TBaseTerminalLigneIndicateurs& r = *l->indicateurs;
            if (!r.calculok)
                continue;
            ++offertes;
            EXPECT_TRUE(std::isfinite(r.vk) && std::isfinite(r.pdc) && std::isfinite(r.dbA))
                << d->id_fam << " line " << i;
            EXPECT_GT(r.pdc, 0.0) << d->id_fam << " line " << i;
            EXPECT_LT(r.pdc, 200.0) << d->id_fam << " line " << i;
            // Zero is allowed because sound levels are floored at 0.
            EXPECT_GE(r.dbA, 0.0) << d->id_fam << " line " << i;
            EXPECT_LT(r.dbA, 70.0) << d->id_fam << " line " << i;
            EXPECT_GT(r.code_article, 0) << d->id_fam << " line " << i;
            if (h.psens_air == 1) {
                EXPECT_GT(r.lt, 0.3) << d->id_fam << " line " << i;
                EXPECT_LT(r.lt, 40.0) << d->id_fam << " line " << i;
            }
        }
        EXPECT_GT(offertes, 0) << "family " << d->id_fam << " offers no line";
    }
    // Without a minimum, a base that loaded no diffuser would pass, as the loop would check
    // nothing.
    EXPECT_GE(familles, 8);
}

// Every family that a scenario proposes exists in the demo base, fits the scenario's criteria
// and offers a line with the default inputs.
TEST(ShippedBasePerformance, ScenariosProposeFamiliesThatFitTheirCriteria)
{
    TBaseTech base;
    base.LoadBaseTech(Ressource() + "BaseTech/", Ressource(), 1, true);
    TSelectionSimple sel;
    sel.LoadFromCsvSelectionSimple(Ressource());
    ASSERT_GT(sel.ListeScenarii().Count(), 0);

    QSet<int> types;
    for (const TScenario* s : sel.ListeScenarii()) {
        types.insert(s->IdTypeTertiaire());
        // The comparison is by address: of two scenarios with equal criteria, the lookup can
        // return just one, and the other fails here.
        EXPECT_EQ(sel.FindScenario(s->IdTypeTertiaire(), s->IdPositionnement(), s->IdSysteme(), s->IdUsage()), s)
            << "one line per set of criteria";
        EXPECT_FALSE(s->IdFam01().isEmpty()) << s->IdTypeTertiaire();
        for (const QList<int>* liste : {&s->IdFam01(), &s->IdFam02(), &s->IdFam03()})
            for (int id : *liste) {
                const auto* d = dynamic_cast<const TBaseDiffuseur*>(base.GetArticleByIdFam(id));
                // An unknown id and an article that is not a diffuser both end up null. The test
                // stops here because d is dereferenced next.
                ASSERT_NE(d, nullptr) << id;
                EXPECT_TRUE(d->isOkForPays(1, true)) << id;
                TSelection criteres;
                criteres.FPositionnement = s->IdPositionnement();
                criteres.FSysteme = s->IdSysteme();
                criteres.FMode = s->IdUsage();
                EXPECT_TRUE(IsPositionnementSelection(d->Pose, criteres)) << id << " type " << s->IdTypeTertiaire();
                EXPECT_TRUE(IsSystemeCompatible(d, criteres)) << id << " type " << s->IdTypeTertiaire();
                EXPECT_TRUE(IsModeSelection(d->Utilisation, criteres)) << id << " type " << s->IdTypeTertiaire();
            }
    }
    EXPECT_EQ(types.size(), 13) << "every room type has scenarios";
    // Every room type proposes supply on the ceiling with an air-handling unit.
    for (int type = 1; type <= 13; ++type)
        EXPECT_NE(sel.FindScenario(type, 2, 1, 2), nullptr) << type;
}
