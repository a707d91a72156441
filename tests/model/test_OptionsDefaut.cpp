/*
 * Checks how a terminal rebuilds its option and accessory lists in SetOptionsParDefautFromProjet.
 * Options come from matching the table lines of the terminal's article against the project's
 * defaults, accessories from the references of its catalogue article. Catalogue points the shared
 * base, system and option tables at its own small data as long as it lives, so it has to exist
 * before the call. Ajoute fills the default lists and plants old entries, and Texte makes the
 * result comparable with a list of strings.
 */
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "common/TestEnv.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A catalogue of one diffuser (family 1, article 700 of the fixture tables) whose accessory
// references are a plenum with an article (900), a damper without article and a mounting whose
// article has no configurable code; the fixture option tables; a country.
struct Catalogue
{
    TBaseTech base;
    TSysteme systeme;
    std::unique_ptr<TLignesKmat> kmat;
    TBaseTech* ancienneBase = BaseTechCourante;
    TSysteme* ancienSysteme = SystemeCourant;
    TLignesKmat* ancienKmat = LignesKmatCourantes;
    TBaseDiffuseur* diffuseur = nullptr;

    Catalogue()
    {
        diffuseur = new TBaseDiffuseur;
        diffuseur->id_fam = 1;
        diffuseur->code_configurable = 700;
        base.articles.Add(diffuseur);
        // Only adds a reference under the diffuser; the article it leads to is put in
        // base.articles separately, which is how 201 ends up without one.
        auto ref = [&](TBaseAccessoire* a, int fam) {
            a->id_fam = fam;
            diffuseur->Accessoires.Add(a);
        };
        ref(new TBaseAccPlenum, 101);
        ref(new TBaseAccRegistre, 201);
        ref(new TBaseAccMontage, 402);
        auto* plenum = new TBasePlenum;
        plenum->id_fam = 101;
        plenum->code_configurable = 900;
        plenum->is_pays.fill(false); // availability is not asked of accessories
        base.articles.Add(plenum);
        auto* montage = new TBaseMontage;
        montage->id_fam = 402;
        montage->code_configurable = 0;
        base.articles.Add(montage);
        // The path of one known table serves to find its folder, which is passed with a closing
        // slash because absolutePath leaves it off.
        kmat = std::make_unique<TLignesKmat>(QFileInfo(FixturePath("model/kmat/kmatTerminaux.csv")).absolutePath() + "/");
        // Country 3 is the one the tests switch on or off through is_pays[3].
        systeme.SetCurrentCountry(3);
        BaseTechCourante = &base;
        SystemeCourant = &systeme;
        LignesKmatCourantes = kmat.get();
    }
    // Runs before the members are destroyed, so the shared pointers no longer lead to base,
    // systeme and kmat when these go.
    ~Catalogue()
    {
        BaseTechCourante = ancienneBase;
        SystemeCourant = ancienSysteme;
        LignesKmatCourantes = ancienKmat;
    }
};

void Ajoute(TObjectList<TStructureOption>& liste, const QString& num, const QString& id, bool checked = false)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = id;
    o->Checked = checked;
    liste.Add(o);
}

QStringList Texte(const TObjectList<TStructureOption>& liste)
{
    QStringList t;
    for (const TStructureOption* o : liste)
        t << o->NUM_CARAC + "/" + o->ID_COND + (o->Checked ? "*" : "");
    return t;
}

} // namespace

TEST(OptionsDefaut, TerminalOptionsFollowTheTableAndTheProjectDefaults)
{
    // Table lines of article 700 in file order: 12, 12, 35, 12, 41.
    struct Cas
    {
        const char* nom;
        QStringList defauts; // "num/id" or "num/id*" for a checked one
        bool gammeStandard;
        int codeConfigurable;
        bool pourLePays;
        QStringList attendu;
    };
    // A table line yields an option when a default has its number and that number differs from the
    // last one taken. With 12 and 35 as defaults, 12 is taken, the second 12 skipped, 35 taken,
    // and the next 12 taken again as the last is now 35. With 12 alone, 35 yields nothing, the
    // last stays 12 and the later 12 is skipped.
    const Cas cas[] = {
        {"12 and 35: the run of 12 after 35 gives a second 12", {"12/A*", "35/B"}, false, 700, true, {"12/A*", "35/B", "12/A*"}},
        {"only 12: its later run follows the last number taken", {"12/A"}, false, 700, true, {"12/A"}},
        {"two defaults of one number: the first", {"12/premier", "12/second", "41/Z"}, false, 700, true, {"12/premier", "41/Z"}},
        {"defaults of other articles only", {"50/1", "77/7"}, false, 700, true, {}},
        {"standard range", {"12/A", "35/B"}, true, 700, true, {}},
        {"no configurable code", {"12/A", "35/B"}, false, 0, true, {}},
        {"configurable code -1", {"12/A", "35/B"}, false, -1, true, {}},
        {"code of no table line", {"12/A", "35/B"}, false, 702, true, {}},
        {"another article of the table", {"12/A", "35/B"}, false, 701, true, {"12/A"}},
        {"not sold in the country", {"12/A", "35/B"}, false, 700, false, {}},
    };
    for (const Cas& c : cas) {
        Catalogue cat;
        cat.diffuseur->code_configurable = c.codeConfigurable;
        cat.diffuseur->is_pays[3] = c.pourLePays;
        // Created after the catalogue and so destroyed before it, while the shared pointers still
        // lead to live data.
        TProjet projet(nullptr);
        for (const QString& d : c.defauts) {
            // 12/A* splits into 12 and A*; the star is cut from the second part and becomes the
            // checked state.
            const QStringList p = d.split('/');
            Ajoute(projet.ListeOptionsTerminal(), p[0], QString(p[1]).remove('*'), p[1].endsWith('*'));
        }
        Ajoute(projet.ListeOptionsAccessoire(), "50", "2", true);
        TUnite* u = Construit::UniteSeule(projet, 1);
        u->Hypotheses().pIsGammeStandard = c.gammeStandard;
        Ajoute(u->ListeOptionsTerminal(), "old", "old");
        u->SetOptionsParDefautFromProjet();
        EXPECT_EQ(Texte(u->ListeOptionsTerminal()), c.attendu) << c.nom;
        // accessories do not depend on those conditions: the plenum with its option, the mounting
        // without any, the damper without article left out
        ASSERT_EQ(u->ListeAccessoires().Count(), 2) << c.nom;
        EXPECT_EQ(u->ListeAccessoires()[0]->IdFam, "101");
        EXPECT_FALSE(u->ListeAccessoires()[0]->Checked);
        EXPECT_EQ(Texte(u->ListeAccessoires()[0]->ListeOptionsAccessoire), QStringList({"50/2*"}));
        EXPECT_EQ(u->ListeAccessoires()[1]->IdFam, "402");
        EXPECT_EQ(u->ListeAccessoires()[1]->ListeOptionsAccessoire.Count(), 0);
        // the copies are the terminal's own
        if (!u->ListeOptionsTerminal().IsEmpty()) {
            // The first option came from the project's first default in each non-empty case, so
            // index 0 is the right pair to compare.
            u->ListeOptionsTerminal()[0]->ID_COND = "changé";
            EXPECT_NE(projet.ListeOptionsTerminal()[0]->ID_COND, "changé");
        }
    }
}

TEST(OptionsDefaut, WithoutProjectOrArticle)
{
    Catalogue cat;
    // without a project the lists keep what they hold
    TLocal seul(nullptr);
    // Its room has no building above it, so no project can be reached and the call leaves both
    // lists alone.
    TUnite u(&seul);
    u.SetIdFam(1);
    Ajoute(u.ListeOptionsTerminal(), "12", "gardé");
    u.ListeAccessoires().Add(new TStructureAccessoire);
    u.SetOptionsParDefautFromProjet();
    EXPECT_EQ(Texte(u.ListeOptionsTerminal()), QStringList({"12/gardé"}));
    EXPECT_EQ(u.ListeAccessoires().Count(), 1);

    // a family without article: both lists emptied, nothing added
    TProjet projet(nullptr);
    Ajoute(projet.ListeOptionsTerminal(), "12", "A");
    TUnite* v = Construit::UniteSeule(projet, 99);
    Ajoute(v->ListeOptionsTerminal(), "12", "vieux");
    v->ListeAccessoires().Add(new TStructureAccessoire);
    v->SetOptionsParDefautFromProjet();
    EXPECT_EQ(v->ListeOptionsTerminal().Count(), 0);
    EXPECT_EQ(v->ListeAccessoires().Count(), 0);

    // without option tables: no options, the accessory entries still
    LignesKmatCourantes = nullptr;
    // Family 1 has an article again, so the two accessories 101 and 402 appear, although no table
    // can give options.
    v->SetIdFam(1);
    v->SetOptionsParDefautFromProjet();
    EXPECT_EQ(v->ListeOptionsTerminal().Count(), 0);
    EXPECT_EQ(v->ListeAccessoires().Count(), 2);
}

TEST(OptionsDefaut, ADebugOnlyArticleGetsNoOptionInProduction)
{
    // Catalogue does not save this one, so the test puts it back itself.
    const int ancienMode = ModeExecution;
    for (int mode : {2, 0}) {
        Catalogue cat;
        cat.diffuseur->isdebugonly = true;
        // Sold in the country, so that only isdebugonly can decide: mode 2 gives no option, mode 0
        // gives 12/A.
        cat.diffuseur->is_pays[3] = true;
        ModeExecution = mode;
        TProjet projet(nullptr);
        Ajoute(projet.ListeOptionsTerminal(), "12", "A");
        TUnite* u = Construit::UniteSeule(projet, 1);
        u->SetOptionsParDefautFromProjet();
        EXPECT_EQ(Texte(u->ListeOptionsTerminal()), mode == 2 ? QStringList() : QStringList({"12/A"})) << mode;
        // the accessory entries do not depend on it
        EXPECT_EQ(u->ListeAccessoires().Count(), 2) << mode;
    }
    ModeExecution = ancienMode;
}
