// The shipped demo catalogue, loaded with the real loader: every link the program relies on holds.

#include "catalogue/TBaseTech.h"
#include "common/QStringLisible.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

namespace {

// The catalogue is loaded once for the whole suite and shared by every test through the static
// FBase, because gtest builds a new fixture object for each test. The tests only look at it: one
// that changed an article would change what the tests after it see.
class DemoBaseTech : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FBase = new TBaseTech();
        // The macro is joined to the literals at compile time, so it must be a string literal that
        // ends with a separator. Nothing is asserted here: a load that goes wrong is reported by
        // LoadsWithoutAnyProblem, while the other tests run on whatever was loaded.
        FBase->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"),
                            QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1, true);
    }
    static void TearDownTestSuite()
    {
        delete FBase;
        FBase = nullptr;
    }
    // Picks the diffusers out of the mixed article list by their dynamic type and keeps the
    // catalogue's order. The list is built anew at each call, but its pointers are the catalogue's
    // own articles, so they must not be deleted or kept after TearDownTestSuite.
    static QList<TBaseDiffuseur*> Diffuseurs()
    {
        QList<TBaseDiffuseur*> r;
        for (TBaseArticle* a : FBase->articles)
            if (auto* d = dynamic_cast<TBaseDiffuseur*>(a))
                r << d;
        return r;
    }
    static TBaseTech* FBase;
};
TBaseTech* DemoBaseTech::FBase = nullptr;

QString Describe(const BaseTechLoadProblem& p)
{
    return QStringLiteral("%1 line %2 col %3 kind %4 [%5]")
        .arg(p.fichier)
        .arg(p.ligne)
        .arg(p.colonne)
        .arg(static_cast<int>(p.kind))
        .arg(p.detail);
}

} // namespace

TEST_F(DemoBaseTech, LoadsWithoutAnyProblem)
{
    // ADD_FAILURE does not stop the test, so one run lists every problem with its place instead of
    // only the first.
    for (const BaseTechLoadProblem& p : FBase->LoadReport().Problems())
        ADD_FAILURE() << Describe(p).toStdString();
    EXPECT_TRUE(FBase->IsLoadComplete());
}

TEST_F(DemoBaseTech, FamiliesAreUniqueAndCoverTheJetShapes)
{
    QSet<int> familles;
    for (const TBaseArticle* a : FBase->articles)
    {
        EXPECT_GE(a->id_fam, 1);
        // Tested before the insert, otherwise each family would find itself. The accessories refer
        // to an article by id_fam alone, so a number used twice would make that link ambiguous.
        EXPECT_FALSE(familles.contains(a->id_fam)) << a->id_fam;
        familles.insert(a->id_fam);
        EXPECT_FALSE(a->nom.isEmpty());
    }
    QSet<int> formes;
    const QList<TBaseDiffuseur*> ds = Diffuseurs();
    // Each diffuser has a single jet shape and six shapes are looked for below, so fewer than six
    // diffusers could not cover them.
    EXPECT_GE(ds.size(), 6);
    for (const TBaseDiffuseur* d : ds)
        formes.insert(d->FormeJetDair);
    // plain, four-way, bowl, helicoidal, adjustable slots, linear slot
    for (int forme : {1, 2, 3, 4, 6, 7})
        EXPECT_TRUE(formes.contains(forme)) << forme;
    for (const TBaseDiffuseur* d : ds)
    {
        EXPECT_FALSE(d->AbregeLogiciel.isEmpty()) << d->id_fam;
        EXPECT_GT(d->IdNextPage, 0) << d->id_fam;
        EXPECT_FALSE(d->Hint_FR.isEmpty()) << d->id_fam;
        EXPECT_FALSE(d->Hint_GB.isEmpty()) << d->id_fam;
        EXPECT_TRUE(d->CanVmc || d->CanCTA || d->CanVC) << d->id_fam;
        // The implication goes one way: shape 6 requires the flag, but a diffuser with the flag
        // and another shape passes.
        if (d->FormeJetDair == 6)
        {
            EXPECT_TRUE(d->is_diffuseur_fentes_reglables) << d->id_fam;
        }
        if (d->FormeJetDair == 7)
        {
            EXPECT_TRUE(d->is_flag_lineaire) << d->id_fam;
        }
        // Shape 7 requires this flag, so linear slots come through here too. The comparison is
        // strict: a minimum equal to the maximum fails, as there would be no length to choose.
        if (d->is_flag_lineaire)
        {
            EXPECT_GT(d->LongueurMIn, 0);
            EXPECT_GT(d->LongueurMax, d->LongueurMIn);
        }
        if (d->IsOrientable)
        {
            EXPECT_LT(d->OrientableAngleMinDeg, d->OrientableAngleMaxDeg);
        }
    }
}

TEST_F(DemoBaseTech, EveryArticleIsSoldInEveryCountry)
{
    for (const TBaseArticle* a : FBase->articles)
    {
        for (int pays = 1; pays <= 16; ++pays)
            EXPECT_TRUE(a->isOkForPays(pays, true)) << a->id_fam << " " << pays;
        // Markets are indexed from 1, like the countries above; element 0 is not looked at.
        for (int m = 1; m <= 3; ++m)
            EXPECT_TRUE(a->is_marche[static_cast<size_t>(m)]);
    }
}

TEST_F(DemoBaseTech, EveryLineIsUsableAndPhysicallyPlausible)
{
    for (const TBaseDiffuseur* d : Diffuseurs())
    {
        // Fatal, unlike the checks below: the first family with fewer than three lines ends the
        // whole test, and the families after it are not examined.
        ASSERT_GE(d->lignes.Count(), 3) << d->id_fam;
        EXPECT_LE(d->lignes.Count(), 40) << d->id_fam;
        // a line can be offered: a standard code, its own configurable code, or a configurable
        // article not numbered after one of its lines
        bool codeAutomatique = false;
        // A full pass over the lines comes first, because one line that carries the article's own
        // configurable code changes the verdict for all the others.
        for (const TBaseTerminalLigne* l : d->lignes)
            codeAutomatique = codeAutomatique || (d->code_configurable > 0 && l->code_KAMAT == d->code_configurable);
        for (const TBaseTerminalLigne* l : d->lignes)
        {
            // With an article code of 500 and no line numbered 500, every line counts as
            // configurable. If one line is numbered 500, each other line needs a code_KAMAT or a
            // code_FERT of its own.
            const bool configurable = l->code_KAMAT > 0 || (d->code_configurable > 0 && !codeAutomatique);
            EXPECT_TRUE(l->code_FERT > 0 || configurable) << d->id_fam << " L" << l->L_mm << " H" << l->H_mm;
            // Ak_S is preferred, and Ak_R stands in when Ak_S is zero or negative, so a line that
            // has only one of the two areas is still checked.
            const double ak = l->Ak_S > 0 ? l->Ak_S : l->Ak_R;
            EXPECT_GT(ak, 0.001) << d->id_fam;
            EXPECT_LT(ak, 0.5) << d->id_fam;
            EXPECT_GT(l->Qmin, 0.0);
            EXPECT_LT(l->Qmin, l->debit_confort);
            EXPECT_LT(l->debit_confort, l->Qmax);
            // neck velocity at the comfort flow: 1.5 to 8 m/s
            const double vk = l->debit_confort / (ak * 3600.0);
            // The 3600 turns an hourly flow into a flow per second: 675 through an area of 0.0624
            // gives 675 / 224.64, about 3.0 m/s. The area checks above do not stop the loop, but a
            // zero area makes the speed infinite, which fails the upper bound.
            EXPECT_GT(vk, 1.5) << d->id_fam;
            EXPECT_LT(vk, 8.0) << d->id_fam;
            // A line is sized by a diameter or by both a length and a height. Zero and the -1 of a
            // new line both count as unset.
            EXPECT_TRUE(l->D_mm > 0 || (l->L_mm > 0 && l->H_mm > 0)) << d->id_fam;
        }
    }
}

TEST_F(DemoBaseTech, EveryAcousticKeyHasASet)
{
    QSet<QString> cles;
    for (const TBaseJeuAc* j : FBase->Acous)
    {
        // The terminals name their spectra by this key, so it must point to one set only. The set
        // of keys filled here is what the last loop of the test searches.
        EXPECT_FALSE(cles.contains(j->abrege)) << j->abrege.toStdString();
        cles.insert(j->abrege);
        // a relative spectrum: the A-weighted sum of the bands is near 0 dB
        static const double tiers[] = {50,   63,   80,   100,  125,  160,  200,  250,  315,  400,  500,  630,
                                       800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};
        double somme = 0;
        // TabAc is filled from index 1 and tiers from index 0, hence the shift by one when the
        // frequency is read.
        for (int i = 1; i <= 24; ++i)
        {
            const double f = tiers[i - 1];
            // The standard A-weighting curve as a linear factor. The 2.0 dB added below brings it
            // to 0 dB at 1000 Hz; at 50 Hz it comes to about -30 dB, so low bands weigh little in
            // the sum.
            const double ra = (12194.0 * 12194.0 * f * f * f * f)
                              / ((f * f + 20.6 * 20.6) * std::sqrt((f * f + 107.7 * 107.7) * (f * f + 737.9 * 737.9))
                                 * (f * f + 12194.0 * 12194.0));
            // Decibels add as energies, so each weighted band is turned back into a power before
            // the sum. As 10 * log10(24) is 13.8, 24 bands that each stand at -13.8 dB once
            // weighted would total 0 dB.
            somme += std::pow(10.0, (j->TabAc[static_cast<size_t>(i)] + 20 * std::log10(ra) + 2.0) / 10.0);
        }
        EXPECT_NEAR(10 * std::log10(somme), 0.0, 0.3) << j->abrege.toStdString();
    }
    // All five keys of each line are looked up, whatever the terminal is used for, so an empty key
    // fails unless a set bears that empty name.
    for (const TBaseDiffuseur* d : Diffuseurs())
        for (const TBaseTerminalLigne* l : d->lignes)
            for (const QString& k : {l->AbregeKoctReprise, l->AbregeKoctSoufflage, l->AbregeKoctApport,
                                     l->AbregeKoctRejet, l->AbregeAttOct})
                EXPECT_TRUE(cles.contains(k)) << d->id_fam << " " << k.toStdString();
}

TEST_F(DemoBaseTech, AccessoriesResolveAndFitTheirTerminals)
{
    // Each kind is counted so that the test cannot pass just because the catalogue has no
    // accessory of that kind.
    int plenums = 0, registres = 0, filtres = 0, montages = 0;
    for (const TBaseDiffuseur* d : Diffuseurs())
        for (const TBaseAccessoire* ref : d->Accessoires)
        {
            const TBaseArticle* a = FBase->GetArticleByIdFam(ref->id_fam);
            ASSERT_NE(a, nullptr) << ref->id_fam;
            // every line of the terminal has a line of the accessory
            auto fits = [&](const auto* acc) {
                for (const TBaseTerminalLigne* l : d->lignes)
                {
                    bool found = false;
                    // The three sizes must match exactly, unset ones included: a line of the
                    // terminal is not served by an accessory line that only shares its diameter.
                    for (const auto* al : acc->lignes)
                        found = found || (al->DGrille_mm == l->D_mm && al->LGrille_mm == l->L_mm
                                          && al->HGrille_mm == l->H_mm);
                    EXPECT_TRUE(found) << "accessory " << ref->id_fam << " for family " << d->id_fam;
                }
            };
            // The class of the reference tells which kind of article it must lead to. A reference
            // of none of the four kinds is only checked for leading to an existing article.
            if (dynamic_cast<const TBaseAccPlenum*>(ref))
            {
                const auto* p = dynamic_cast<const TBasePlenum*>(a);
                ASSERT_NE(p, nullptr);
                fits(p);
                ++plenums;
                int D1, D2, A1, A2;
                // Only the first line is put through GetDiamPlenum; fits has already compared the
                // sizes of all of them.
                const TBaseTerminalLigne* l = d->lignes.First();
                EXPECT_TRUE(FBase->GetDiamPlenum(ref->id_fam, l->D_mm, l->L_mm, l->H_mm, D1, D2, A1, A2));
                EXPECT_GE(D1, 100);
            }
            else if (dynamic_cast<const TBaseAccRegistre*>(ref))
            {
                const auto* r = dynamic_cast<const TBaseRegistre*>(a);
                ASSERT_NE(r, nullptr);
                fits(r);
                ++registres;
            }
            else if (dynamic_cast<const TBaseAccFiltre*>(ref))
            {
                const auto* f = dynamic_cast<const TBaseFiltre*>(a);
                ASSERT_NE(f, nullptr);
                fits(f);
                ++filtres;
            }
            else if (dynamic_cast<const TBaseAccMontage*>(ref))
            {
                const auto* m = dynamic_cast<const TBaseMontage*>(a);
                ASSERT_NE(m, nullptr);
                fits(m);
                ++montages;
            }
        }
    EXPECT_GT(plenums, 0);
    EXPECT_GT(registres, 0);
    EXPECT_GT(filtres, 0);
    EXPECT_GT(montages, 0);
}

// The quote writes an accessory line's length and height (a round one's diameter) as the values of the
// article's X and Y characteristics: an accessory whose lines have both names them, as the terminals it
// fits do.
TEST_F(DemoBaseTech, AccessoriesWithALengthAndHeightNameTheirCharacteristics)
{
    QSet<QString> genres;
    for (const TBaseDiffuseur* d : Diffuseurs())
        for (const TBaseAccessoire* ref : d->Accessoires)
        {
            const TBaseArticle* a = FBase->GetArticleByIdFam(ref->id_fam);
            ASSERT_NE(a, nullptr) << ref->id_fam;
            bool taille = false, rond = false;
            for (int k = 1; k <= a->GetNbLigne(); ++k)
            {
                // Reset for each line, so that a size the call leaves alone reads as absent
                // instead of keeping the value of the line before.
                int D = 0, L = 0, H = 0, fert = 0, kamat = 0, conf = 0;
                QString nom;
                a->GetInfoLigneAccessoire(k, D, L, H, fert, kamat, conf, nom);
                // Both flags gather over all the lines, so a single line with a length and a
                // height is enough to require names for the article.
                taille = taille || (L > 0 && H > 0);
                rond = rond || D > 0;
            }
            const std::string quoi = "accessory " + std::to_string(a->id_fam) + " of family " + std::to_string(d->id_fam);
            // a round one is sized by its diameter alone
            if (rond && a->code_configurable > 0)
            {
                EXPECT_FALSE(taille) << quoi;
                EXPECT_EQ(a->Id_Carac_X, "DIAMETRE") << quoi;
                EXPECT_TRUE(a->Id_Carac_Y.isEmpty()) << quoi;
                genres.insert("rond");
            }
            if (!taille)
                continue;
            genres.insert(a->ClassName());
            EXPECT_FALSE(a->Id_Carac_X.isEmpty()) << quoi;
            EXPECT_FALSE(a->Id_Carac_Y.isEmpty()) << quoi;
            // A terminal that names neither characteristic imposes nothing. One that names only X
            // cannot pass: the accessory's Y must be non-empty above and equal to the terminal's
            // empty Y here.
            if (!d->Id_Carac_X.isEmpty() || !d->Id_Carac_Y.isEmpty())
            {
                EXPECT_EQ(a->Id_Carac_X, d->Id_Carac_X) << quoi;
                EXPECT_EQ(a->Id_Carac_Y, d->Id_Carac_Y) << quoi;
            }
        }
    // The sets must be equal: each of the four classes needs a sized accessory, one configurable
    // round accessory must exist, and a sized accessory of another class would fail too.
    EXPECT_EQ(genres, (QSet<QString>{"TBasePlenum", "TBaseRegistre", "TBaseFiltre", "TBaseMontage", "rond"}));
}

TEST_F(DemoBaseTech, SlotDiffusersHaveSettingsForEveryLine)
{
    // Without this check an empty matrix would let the last loop pass without testing a row.
    EXPECT_GT(FBase->Matrice->lignes.Count(), 0);
    for (const TBaseDiffuseur* d : Diffuseurs())
    {
        if (!d->is_diffuseur_fentes_reglables && !d->is_diffuseur_fentes_fixes)
            continue;
        for (const TBaseTerminalLigne* l : d->lignes)
        {
            EXPECT_FALSE(FBase->GetListeConfigsDiffuseurReglable(d, l, false).isEmpty())
                << d->id_fam << " H" << l->H_mm;
            // The vertical list is required only of diffusers that can blow that way; the
            // horizontal one is required of every slot diffuser.
            if (d->can_jet_vertical)
            {
                EXPECT_FALSE(FBase->GetListeConfigsDiffuseurReglable(d, l, true).isEmpty())
                    << d->id_fam << " H" << l->H_mm;
            }
        }
    }
    for (const TLigneMatriceDiffuseurReglable* r : FBase->Matrice->lignes)
    {
        int total = 0;
        // The groups are numbered from 1 to config_count. Their slots must add up to the row's own
        // count: groups of 1, 1 and 2 slots fit a row with nb_fente 4.
        for (int g = 1; g <= r->config_count; ++g)
            total += r->config[static_cast<size_t>(g)].nb_fente;
        EXPECT_EQ(total, r->nb_fente) << r->libelle.toStdString();
        EXPECT_FALSE(r->nom_schema.isEmpty());
    }
}

TEST_F(DemoBaseTech, ConfigurableCodesHaveCharacteristicsWithLabelsInEveryLanguage)
{
    int configurables = 0;
    for (const TBaseDiffuseur* d : Diffuseurs())
    {
        if (d->code_configurable <= 0)
            continue;
        ++configurables;
        // The very same object is expected, so two diffusers that share a configurable code cannot
        // both pass.
        EXPECT_EQ(FBase->GetArticleByCodeConfigurable(d->code_configurable), d);
        EXPECT_FALSE(d->caracs.IsEmpty()) << d->id_fam;
        for (const TBaseCarac* c : d->caracs)
        {
            const TBaseCaracLib* lib = FBase->GetCaracById(c->id_carac);
            ASSERT_NE(lib, nullptr) << c->id_carac;
            bool defautPresent = false;
            for (const TBaseOption* o : c->options)
            {
                // The default is stored as an id, not as a position, so it has to be found among
                // the options of the same characteristic. A characteristic without options fails
                // for that reason.
                defautPresent = defautPresent || o->id_cond == c->id_cond_option_par_defaut;
                const TBaseOptionLib* olib = FBase->GetOptionById(o->id_cond);
                ASSERT_NE(olib, nullptr) << o->id_cond.toStdString();
                for (int langue = 1; langue <= 17; ++langue)
                    EXPECT_FALSE(olib->libelle[static_cast<size_t>(langue)].isEmpty());
            }
            EXPECT_TRUE(defautPresent) << c->id_carac;
            for (int langue = 1; langue <= 17; ++langue)
                EXPECT_FALSE(lib->libelle[static_cast<size_t>(langue)].isEmpty()) << c->id_carac << " " << langue;
        }
    }
    EXPECT_GE(configurables, 6);
}

TEST_F(DemoBaseTech, EveryFamilyHasANameInTheShippedMessages)
{
    TTranslation translation;
    translation.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    TTranslation* const previous = TranslationCourante;
    // GetLibelleFamille is not given a translation, so the one loaded here is installed through
    // the global pointer.
    TranslationCourante = &translation;
    QSet<int> families;
    for (TBaseDiffuseur* d : Diffuseurs())
        families.insert(d->id_fam);
    ASSERT_FALSE(families.isEmpty());
    for (int langue : {1, 2, 3}) {
        translation.language = langue;
        for (int idFam : families) {
            const QString name = GetLibelleFamille(idFam);
            EXPECT_FALSE(name.isEmpty()) << idFam;
            // A name that is the message key itself, such as "lb_idFam_12" for family 12, is not
            // empty and would pass the check above, so it is refused here.
            EXPECT_NE(name, QStringLiteral("lb_idFam_%1").arg(idFam)) << "family " << idFam << " has no name";
        }
    }
    TranslationCourante = previous;
}
