// The shipped option tables damaged at random (fixed seeds) and read by the real loader, then looked
// up as the options page does: nothing escapes and no line is made up.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Mutations.h"
#include "model/TLignesKmat.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include "common/TestEnv.h"

namespace {


int NbLignes(const QByteArray& data)
{
    // a lone CR ends a line too
    return static_cast<int>(QByteArray(data).replace('\r', '\n').split('\n').size());
}

} // namespace

TEST(RobustesseOptions, DamagedOptionTablesLoadWithoutEscaping)
{
    const QStringList fichiers{QStringLiteral("kmatTerminaux.csv"), QStringLiteral("kmatAccessoires.csv"),
                               QStringLiteral("kmatRal.csv"), QStringLiteral("kmatCorrespondanceRal.csv")};
    TBaseTech base;
    base.LoadBaseTech(kDemoRessource + QStringLiteral("BaseTech/"), kDemoRessource, 1, true);
    for (uint32_t graine = 1; graine <= 60; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        Mutateur m(graine);
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + QStringLiteral("/");
        CopieEtAbimeUnFichier(m, kDemoRessource, chemin, fichiers);

        const TLignesKmat kmat(chemin);
        EXPECT_TRUE(kmat.Erreurs().isEmpty()) << kmat.Erreurs().join('\n').toStdString();
        // one line per line of the file after its header, never more
        EXPECT_LE(kmat.LignesKmatTerminaux().Count(), NbLignes(LitOctets(chemin + fichiers[0])));
        EXPECT_LE(kmat.LignesKmatAccessoires().Count(), NbLignes(LitOctets(chemin + fichiers[1])));
        EXPECT_LE(kmat.LignesKmatRal().Count(), NbLignes(LitOctets(chemin + fichiers[2])));
        EXPECT_LE(kmat.LignesKmatCorrespondanceRal().Count(), NbLignes(LitOctets(chemin + fichiers[3])));

        for (const TLigneKmat* l : kmat.LignesKmatTerminaux()) {
            QStringList caracs;
            kmat.LoadListeNumCaracTerminalFromCodeArticle(l->Num_Arti, caracs);
            EXPECT_TRUE(caracs.contains(l->Num_Carac));
            kmat.FindTerminalDesiCaracWithNumCarac(l->Num_Carac);
            for (const TLigneKmat* v : kmat.LoadListeLignesKmatWithNumCarac(l->Num_Carac))
                EXPECT_EQ(v->Num_Carac, l->Num_Carac);
        }
        for (const TLigneKmat* l : kmat.LignesKmatAccessoires()) {
            QStringList caracs;
            kmat.LoadListeNumCaracAccessoireFromCodeArticle(l->Num_Arti, caracs);
            kmat.FindAccessoireDesiCaracWithNumCarac(l->Num_Carac);
            kmat.LoadListeLignesAccessoireWithNumCarac(l->Num_Carac);
        }
        for (TBaseArticle* a : base.articles)
            if (auto* d = dynamic_cast<TBaseDiffuseur*>(a)) {
                QStringList liste;
                kmat.LoadListeFiltreTerminalFromTerminal(d, liste);
                kmat.LoadListePlenumTerminalFromTerminal(d, liste);
            }
    }
}

// A table file that exists but cannot be read (here a folder of that name) is named, not silently
// taken for an empty table; the other tables are still read.
TEST(RobustesseOptions, UnreadableOptionTableIsReported)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/");
    CopieDossier(kDemoRessource, chemin, {QStringLiteral("kmatAccessoires.csv"), QStringLiteral("kmatRal.csv")});
    ASSERT_TRUE(QDir().mkpath(chemin + QStringLiteral("kmatTerminaux.csv")));
    const TLignesKmat kmat(chemin);
    ASSERT_EQ(kmat.Erreurs().size(), 1);
    EXPECT_TRUE(kmat.Erreurs().first().contains(QStringLiteral("kmatTerminaux.csv")));
    EXPECT_EQ(kmat.LignesKmatTerminaux().Count(), 0);
    EXPECT_GT(kmat.LignesKmatAccessoires().Count(), 0);
    EXPECT_GT(kmat.LignesKmatRal().Count(), 0);
    // a missing file is no error: the table is optional
    EXPECT_EQ(kmat.LignesKmatCorrespondanceRal().Count(), 0);
}
