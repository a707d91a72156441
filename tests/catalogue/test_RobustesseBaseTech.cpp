// The shipped technical base damaged at random (fixed seeds) and loaded by the real loader, then
// used the way the program does: nothing escapes, and what is loaded stays usable.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/THypotheseCalcul.h"
#include "common/Mutations.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include "common/TestEnv.h"

namespace {

const QString kDemoBase = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/");

// Uses every diffuser as the selection and the recomputation of a project do.
void UtiliseBase(TBaseTech& base)
{
    for (TBaseArticle* a : base.articles) {
        if (a->id_fam >= 1) {
            EXPECT_NE(base.GetArticleByIdFam(a->id_fam), nullptr);
        }
        auto* d = dynamic_cast<TBaseDiffuseur*>(a);
        if (!d)
            continue;
        THypotheseCalcul hyp = InitHypotheseCalcul();
        hyp.pDebit = d->lignes.Count() > 0 ? d->lignes.Items(0)->debit_confort : 100.0;
        for (int sens : {1, 2, 3}) {
            hyp.psens_air = sens;
            hyp.ppose = d->Pose;
            d->CalculeIndicateurs(hyp, true);
        }
        hyp.psens_air = d->Utilisation == 3 ? 3 : 1;
        const int nbConfigs = base.Matrice ? base.Matrice->lignes.Count() : 0;
        for (int i = 1; i <= d->lignes.Count() && i <= 3; ++i) {
            if (d->IsAkPartiels() && !d->is_diffuseur_fentes_reglables)
                base.CalculePorteeEtLwDiffuseurReglableWall(d, i, hyp);
            else if (d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes)
                for (int c = 1; c <= nbConfigs && c <= 4; ++c)
                    base.CalculePorteeEtLwDiffuseurReglable(d, i, c, hyp);
        }
        for (const TBaseTerminalLigne* l : d->lignes) {
            base.GetListeConfigsDiffuseurReglable(d, l, true);
            base.GetSpectreTiersOctaveFromAbrege(l->AbregeKoctSoufflage);
        }
    }
}

} // namespace

// Each iteration damages one or two files of a copy of the shipped base and loads it.
TEST(RobustesseBaseTech, DamagedFilesLoadWithoutEscapingAndStayUsable)
{
    const QStringList fichiers = QDir(kDemoBase).entryList({QStringLiteral("*.csv")}, QDir::Files);
    ASSERT_GT(fichiers.size(), 10);
    QTemporaryDir dossier;
    const QString base = dossier.path() + QStringLiteral("/BaseTech/");
    const QString ressource = dossier.path() + QStringLiteral("/");
    // The files that decide the articles and their lines come up more often.
    QStringList choix = fichiers;
    for (const char* f : {"BaseTech_Terminaux.csv", "BaseTech_Terminaux_Dim.csv", "BaseTech_Acoustique.csv",
                          "BaseTech_Terminaux_Acoustique_Eq.csv", "BaseTech_Carac_Option_Id.csv"})
        choix << QString::fromLatin1(f) << QString::fromLatin1(f);
    choix << QStringLiteral("../matrice_diffuseurs_reglables.csv") << QStringLiteral("../matrice_diffuseurs_reglables.csv");

    for (uint32_t graine = 1; graine <= 100; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        Mutateur m(graine);
        CopieDossier(kDemoBase, base, {QStringLiteral("*.csv")});
        CopieDossier(kDemoRessource, ressource, {QStringLiteral("matrice_diffuseurs_reglables.csv")});
        const int n = m.Entre(1, 2);
        for (int k = 0; k < n; ++k) {
            const QString nom = choix.at(m.Entre(0, static_cast<int>(choix.size()) - 1));
            const QString chemin = base + nom;
            ASSERT_TRUE(EcritOctets(chemin, m.MuteCsv(LitOctets(chemin))));
        }
        TBaseTech b;
        EXPECT_NO_THROW(b.LoadBaseTech(base, ressource, 1, true));
        EXPECT_NO_THROW(UtiliseBase(b));
        for (const BaseTechLoadProblem& p : b.LoadReport().Problems())
            EXPECT_FALSE(p.fichier.isEmpty());
    }
}

// Numbers that do not fit the cell they are in are damage the user has to hear about; they read
// as 0 like text does.
TEST(RobustesseBaseTech, NumbersOutOfRangeInIntegerCellsAreReported)
{
    struct Cas
    {
        const char* cellule;
        bool signale;
    };
    const Cas cas[] = {{"99999999999999999999", true}, {"2147483648", true}, {"-2147483649", true},
                       {"1e12", true},                 {"2147483647", false}, {"-5", false},
                       {"12", false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cellule);
        QTemporaryDir dossier;
        const QString base = dossier.path() + QStringLiteral("/");
        CopieDossier(kDemoBase, base, {QStringLiteral("*.csv")});
        // The first line of the terminals' dimensions: its width column (2) replaced.
        QList<QByteArray> lignes = LitOctets(base + "BaseTech_Terminaux_Dim.csv").split('\n');
        ASSERT_GT(lignes.size(), 2);
        QList<QByteArray> cellules = lignes.at(1).split(';');
        cellules[2] = c.cellule;
        lignes[1] = cellules.join(';');
        ASSERT_TRUE(EcritOctets(base + "BaseTech_Terminaux_Dim.csv", lignes.join('\n')));
        TBaseTech b;
        b.LoadBaseTech(base, kDemoRessource, 1, true);
        int signales = 0;
        for (const BaseTechLoadProblem& p : b.LoadReport().Problems())
            if (p.kind == BaseTechProblemKind::NotANumber && p.fichier == "BaseTech_Terminaux_Dim.csv" && p.ligne == 2
                && p.colonne == 2)
                ++signales;
        EXPECT_EQ(signales, c.signale ? 1 : 0);
    }
}

// Extreme numbers and text in one column of every row of a file at a time: the values that later
// pick a use, a mounting, a jet shape, an acoustic set, a slot setting or a number of slots.
TEST(RobustesseBaseTech, ExtremeValuesInEveryColumnLoadAndStayUsable)
{
    const char* const valeurs[] = {"2147483647", "-2147483648", "99999999999", "-1", "0",
                                   "NaN",        "1e308",       "-1e308",      "abc", "9X"};
    constexpr int nv = static_cast<int>(sizeof valeurs / sizeof valeurs[0]);
    struct Fichier
    {
        const char* nom;
        int colonnes;
    };
    const Fichier fichiers[] = {{"BaseTech_Terminaux.csv", 186},
                                {"BaseTech_Terminaux_Dim.csv", 30},
                                {"BaseTech_Terminaux_Acoustique_Eq.csv", 8},
                                {"BaseTech_Acoustique.csv", 26},
                                {"../matrice_diffuseurs_reglables.csv", 8}};
    QTemporaryDir dossier;
    const QString base = dossier.path() + QStringLiteral("/BaseTech/");
    const QString ressource = dossier.path() + QStringLiteral("/");
    CopieDossier(kDemoBase, base, {QStringLiteral("*.csv")});
    CopieDossier(kDemoRessource, ressource, {QStringLiteral("matrice_diffuseurs_reglables.csv")});
    int tour = 0;
    for (const Fichier& f : fichiers) {
        const QString chemin = base + QString::fromLatin1(f.nom);
        const QByteArray intact = LitOctets(chemin);
        for (int c = 0; c < f.colonnes; ++c) {
            const char* valeur = valeurs[tour++ % nv];
            SCOPED_TRACE(::testing::Message() << f.nom << " column " << c << " = " << valeur);
            QList<QByteArray> lignes = intact.split('\n');
            for (qsizetype i = 1; i < lignes.size(); ++i) {
                QList<QByteArray> cellules = lignes.at(i).split(';');
                if (c < cellules.size())
                    cellules[c] = valeur;
                lignes[i] = cellules.join(';');
            }
            ASSERT_TRUE(EcritOctets(chemin, lignes.join('\n')));
            TBaseTech b;
            EXPECT_NO_THROW(b.LoadBaseTech(base, ressource, 1, true));
            EXPECT_NO_THROW(UtiliseBase(b));
        }
        ASSERT_TRUE(EcritOctets(chemin, intact));
    }
}
