/*
 * Fills product trees from a small base and index and compares them as indented text.
 * AfficheProduitsDansTree joins index entries to articles by short name, keeps those that pass the
 * country, criteria and visibility filters, and hangs them under group and family nodes. The
 * fixture builds the same data afresh for its tests, which differ in the criteria, the country and
 * the execution mode. One form of the function takes everything as arguments, the other reads
 * program globals, which GlobauxDuTest sets and restores.
 */
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Insertion order matters: articles with the same short name appear in the tree in the order they
// were added. CanCTA is the only system flag set here, which is why the fan-coil case finds
// nothing. The returned pointer lets the caller adjust an article the base already owns.
TBaseDiffuseur* AjouteDiffuseur(TBaseTech& base, int idFam, const char* abrege, int pose, int utilisation)
{
    auto d = std::make_unique<TBaseDiffuseur>();
    d->id_fam = idFam;
    d->AbregeLogiciel = QString::fromLatin1(abrege);
    d->Pose = pose;
    d->Utilisation = utilisation;
    d->CanCTA = true;
    TBaseDiffuseur* brut = d.get();
    base.articles.Add(std::move(d));
    return brut;
}

// Index of one language written to a temporary resource folder.
std::unique_ptr<TProduitsNextPage> Index(QTemporaryDir& dir, const QByteArray& lignes)
{
    // The name must be the one for language 2, which the constructor call below asks for.
    QFile f(dir.filePath("csv_from_nextpage_EN.csv"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("NomProduit;CodeLang;FMID;FMName;FID;FName;PID;PName;AbregeLogiciel;DicoID_132\n" + lignes);
    // Closing flushes the buffer; without it the index could be built from a file that is still
    // incomplete.
    f.close();
    return std::make_unique<TProduitsNextPage>(2, dir.path() + "/");
}

TSelection Criteres(int position, int systeme, int mode)
{
    TSelection s;
    s.FPositionnement = position;
    s.FSysteme = systeme;
    s.FMode = mode;
    return s;
}

// The tree as text, one node per line, indented by depth: "tag:id text [id_nk photo]".
QString Decrit(const INoeudArbreProduits* n, int profondeur)
{
    QString s = QString(profondeur * 2, ' ') + QString("%1:%2 %3").arg(n->Tag()).arg(n->DataInteger()).arg(n->Text());
    // Only nodes that carry data get the bracketed part, so the text also shows that groups and
    // families have none.
    if (const TNodeData* d = n->DataObject())
        s += QString(" [%1 %2 %3 %4]").arg(d->id_nk).arg(d->nb_photo).arg(d->photos[0]).arg(d->visible ? "v" : "-");
    s += "\n";
    for (int i = 0; i < n->NbEnfants(); ++i)
        s += Decrit(n->Enfant(i), profondeur + 1);
    return s;
}

QString Decrit(const IArbreProduits& arbre)
{
    QString s;
    for (int i = 0; i < arbre.NbRacines(); ++i)
        s += Decrit(arbre.Racine(i), 0);
    return s;
}

// Points the globals the page form reads at the test's objects, and back at the end.
class GlobauxDuTest
{
public:
    // The old values are saved in the initialiser list, before the body overwrites the pointers.
    // ModeExecution is saved but not changed, so a test may set it freely.
    GlobauxDuTest(TSysteme* sys, TBaseTech* base, TProduitsNextPage* index)
        : FSys(SystemeCourant), FBase(BaseTechCourante), FIndex(ProduitsNextPageCourants), FMode(ModeExecution)
    {
        SystemeCourant = sys;
        BaseTechCourante = base;
        ProduitsNextPageCourants = index;
    }
    // Runs on an early return from a failed ASSERT too. The objects passed in must be declared
    // before the guard, so that they are destroyed only after the globals have stopped pointing at
    // them.
    ~GlobauxDuTest()
    {
        SystemeCourant = FSys;
        BaseTechCourante = FBase;
        ProduitsNextPageCourants = FIndex;
        ModeExecution = FMode;
    }

private:
    TSysteme* FSys;
    TBaseTech* FBase;
    TProduitsNextPage* FIndex;
    int FMode;
};

} // namespace

class ProductTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FAncienneTraduction = TranslationCourante;
        TranslationCourante = nullptr; // family names show their message ids
        ASSERT_TRUE(FDir.isValid());
        AjouteDiffuseur(FBase, 1, "QD4", 2, 2);       // ceiling, supply or extract
        AjouteDiffuseur(FBase, 2, "VTX", 2, 1);       // ceiling, supply
        AjouteDiffuseur(FBase, 3, "LDW", 1, 1);       // wall, supply
        AjouteDiffuseur(FBase, 9, "QD4", 5, 3);       // second article of the same short name
        TBaseDiffuseur* horsPays = AjouteDiffuseur(FBase, 4, "HLX", 2, 1);
        // Country 3 alone is switched off, so this article is missing from the country 3 tree but
        // present for country 1.
        horsPays->is_pays[3] = false;
        AjouteDiffuseur(FBase, 5, "DBG", 2, 1)->isdebugonly = true;
        AjouteDiffuseur(FBase, 6, "OFF", 2, 1)->isactive = false;
        // This box has an index entry, PLN, but none of the expected trees contains its group 500.
        // ZZZ is the reverse case of an entry with no article at all.
        auto plenum = std::make_unique<TBasePlenum>();
        plenum->AbregeLogiciel = "PLN";
        plenum->id_fam = 50;
        FBase.articles.Add(std::move(plenum));
        FIndex = Index(FDir, "Quadra;EN;100;Ceiling;110;Square;1001;Quadra;QD4;DP.q.jpg\n"
                             "Vortis;EN;100;Ceiling;120;Swirl;1002;Vortis;VTX;DP.v.jpg\n"
                             "Lumen;EN;300;Grilles;310;Supply grilles;1003;Lumen;LDW;GR.l.jpg\n"
                             "Helix;EN;100;Ceiling;130;Helicoidal;1004;Helix;HLX;DP.h.jpg\n"
                             "Debug;EN;400;Hidden;410;Hidden;1005;Debug;DBG;x.jpg\n"
                             "Off;EN;400;Hidden;420;Hidden;1006;Off;OFF;x.jpg\n"
                             "Plenum;EN;500;Boxes;510;Boxes;1007;Plenum;PLN;x.jpg\n"
                             "Unknown;EN;600;Nothing;610;Nothing;1008;Unknown;ZZZ;x.jpg\n"
                             // Same short name again, and a family already placed under group 100.
                             "Quadra bis;EN;300;Grilles;110;Square;1009;Quadra;QD4;DP.q2.jpg\n");
    }
    void TearDown() override { TranslationCourante = FAncienneTraduction; }

    QTemporaryDir FDir;
    TBaseTech FBase;
    std::unique_ptr<TProduitsNextPage> FIndex;
    TTranslation* FAncienneTraduction = nullptr;
};

TEST_F(ProductTree, AllCriteriaOpenInCountryThree)
{
    TArbreProduitsMemoire arbre;
    // QD4 has two index entries and two articles, hence four leaves. The entry with PID 1009 names
    // group 300 and family 110, but 110 already stands under group 100, so its leaves go there.
    // Groups 400, 500 and 600 have nothing to show and are not created.
    AfficheProduitsDansTree(arbre, Criteres(5, 4, 3), FIndex.get(), &FBase, 3);
    EXPECT_EQ(Decrit(arbre),
              "0:100 Ceiling\n"
              "  1:110 Square\n"
              "    2:1001 lb_idFam_1 [1 1 DP.q.jpg v]\n"
              "    2:1001 lb_idFam_9 [9 1 DP.q.jpg v]\n"
              "    2:1009 lb_idFam_1 [1 1 DP.q2.jpg v]\n"
              "    2:1009 lb_idFam_9 [9 1 DP.q2.jpg v]\n"
              "  1:120 Swirl\n"
              "    2:1002 lb_idFam_2 [2 1 DP.v.jpg v]\n"
              "0:300 Grilles\n"
              "  1:310 Supply grilles\n"
              "    2:1003 lb_idFam_3 [3 1 GR.l.jpg v]\n");
}

TEST_F(ProductTree, CountryAndCriteriaFilterTheArticles)
{
    struct Cas { const char* nom; TSelection sel; int pays; const char* arbre; };
    // FMode and Utilisation number things differently: mode 2 accepts Utilisation 1 and 2 but not
    // 3, and mode 1 accepts 3. Article 9, with Pose 5, fits the wall as well as the ceiling, so in
    // the ceiling case it is its use that excludes it. A country of -1 or a position of 0 matches
    // no article.
    const Cas cas[] = {
        {"helicoidal sold in country 1", Criteres(2, 4, 2), 1,
         "0:100 Ceiling\n"
         "  1:110 Square\n"
         "    2:1001 lb_idFam_1 [1 1 DP.q.jpg v]\n"
         "    2:1009 lb_idFam_1 [1 1 DP.q2.jpg v]\n"
         "  1:120 Swirl\n"
         "    2:1002 lb_idFam_2 [2 1 DP.v.jpg v]\n"
         "  1:130 Helicoidal\n"
         "    2:1004 lb_idFam_4 [4 1 DP.h.jpg v]\n"
         // The second Quadra entry brings its group, though its family sits under the first.
         "0:300 Grilles\n"},
        {"wall supply", Criteres(1, 4, 2), 1,
         "0:300 Grilles\n"
         "  1:310 Supply grilles\n"
         "    2:1003 lb_idFam_3 [3 1 GR.l.jpg v]\n"},
        {"extract on the wall: the wall-or-ceiling extract article only", Criteres(1, 1, 1), 1,
         "0:100 Ceiling\n"
         "  1:110 Square\n"
         "    2:1001 lb_idFam_9 [9 1 DP.q.jpg v]\n"
         "    2:1009 lb_idFam_9 [9 1 DP.q2.jpg v]\n"
         "0:300 Grilles\n"},
        {"no article fits the fan-coil system", Criteres(5, 2, 3), 1, ""},
        {"no country", Criteres(5, 4, 3), -1, ""},
        {"unknown criterion", Criteres(0, 4, 3), 1, ""},
    };
    for (const Cas& c : cas) {
        TArbreProduitsMemoire arbre;
        // The tree starts with a foreign node, so the cases that expect an empty text prove that
        // old content is removed even when nothing replaces it.
        arbre.AjouteNoeud(nullptr, 0, 999, "old node", std::make_unique<TNodeData>());
        AfficheProduitsDansTree(arbre, c.sel, FIndex.get(), &FBase, c.pays);
        EXPECT_EQ(Decrit(arbre).toStdString(), std::string(c.arbre)) << c.nom;
    }
}

TEST_F(ProductTree, GlobalFormReadsTheCurrentIndexBaseAndCountry)
{
    TSysteme sys;
    sys.SetCurrentCountry(1);
    GlobauxDuTest globaux(&sys, &FBase, FIndex.get());

    TArbreProduitsMemoire arbre;
    AfficheProduitsDansTree(arbre, Criteres(1, 4, 2));
    EXPECT_EQ(Decrit(arbre), "0:300 Grilles\n  1:310 Supply grilles\n    2:1003 lb_idFam_3 [3 1 GR.l.jpg v]\n");

    // The tree still holds the Grilles group from the call above, so a count of 0 shows that it
    // was emptied and not merely left unfilled. The guard restores the pointer at the end.
    BaseTechCourante = nullptr;
    AfficheProduitsDansTree(arbre, Criteres(1, 4, 2));
    EXPECT_EQ(arbre.NbRacines(), 0) << "without a base the tree is only emptied";
}

// Debug-only articles are hidden only in the client version, which the global form takes from the
// program's execution mode.
TEST_F(ProductTree, DebugOnlyArticlesFollowTheExecutionMode)
{
    TSysteme sys;
    sys.SetCurrentCountry(1);
    GlobauxDuTest globaux(&sys, &FBase, FIndex.get());

    // Article 5 is the only source of this branch: the other article listed in group 400 is
    // inactive.
    const QString hidden = "0:400 Hidden\n  1:410 Hidden\n    2:1005 lb_idFam_5 [5 1 x.jpg v]\n";
    struct Cas { int mode; bool montre; };
    // Mode 2 is the client version, where the branch must be absent; mode 0 must show it.
    for (const Cas& c : {Cas{2, false}, Cas{0, true}}) {
        ModeExecution = c.mode;
        TArbreProduitsMemoire arbre;
        AfficheProduitsDansTree(arbre, Criteres(2, 4, 2));
        EXPECT_EQ(Decrit(arbre).contains(hidden), c.montre) << "mode " << c.mode << "\n" << Decrit(arbre).toStdString();
        // The inactive article stays hidden whatever the mode.
        EXPECT_FALSE(Decrit(arbre).contains("lb_idFam_6")) << c.mode;
    }
    TArbreProduitsMemoire explicite;
    // The explicit form takes the choice as its last argument, and false shows debug-only
    // articles. The calls in the tests above leave it out and expect trees without them.
    AfficheProduitsDansTree(explicite, Criteres(2, 4, 2), FIndex.get(), &FBase, 1, false);
    EXPECT_TRUE(Decrit(explicite).contains(hidden));
}
