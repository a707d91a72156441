/*
 * Checks that a catalogue can be maintained: written back to CSV, relabelled, given its hierarchy,
 * pictures and missing hints, and its load problems reported. The round trip loads the shipped
 * data, edits it in memory, writes it over a copy in a temporary folder, reloads that copy and
 * compares both bases, then writes again to compare bytes. The smaller tests build their objects
 * by hand, so each expected value follows from a few visible inputs.
 */
#include "BaseTechFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Returns raw bytes, so line endings and encoding count in a comparison. A file that cannot be
// opened reads as empty.
QByteArray Contenu(const QString& f)
{
    QFile file(f);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Names are appended straight to the paths, so both must end with a separator. QFile::copy does
// not overwrite, so the target must not hold these files yet.
void CopieDossier(const QString& de, const QString& vers)
{
    for (const QString& nom : QDir(de).entryList({"*.csv"}, QDir::Files))
        QFile::copy(de + nom, vers + nom);
}

} // namespace

TEST(BaseTechMaintenance, WrittenBaseReadsBackTheSame)
{
    TBaseTech demo;
    demo.LoadBaseTech(QUILMO_SOURCE_DIR "Ressource/BaseTech/", QUILMO_SOURCE_DIR "Ressource/", 1, true);
    ASSERT_TRUE(demo.IsLoadComplete());
    // a negative angle and code, and a name outside Windows-1252, must survive the trip
    auto* buse = dynamic_cast<TBaseDiffuseur*>(demo.GetArticleByIdFam(8));
    ASSERT_NE(buse, nullptr);
    ASSERT_EQ(buse->OrientableAngleMinDeg, -30);
    buse->lignes.Items(0)->diffusion_a_voir = -1;
    auto* plenum = demo.GetArticleByIdFam(101);
    plenum->nom = QStringLiteral("Пленум");

    TempBaseFolder a, b;
    // The copy comes before the writes: the label writers only rewrite files already there, and
    // the header line checked at the end comes from these copies.
    CopieDossier(QUILMO_SOURCE_DIR "Ressource/BaseTech/", a.Path());
    ASSERT_TRUE(demo.WriteBaseArticles(a.Path()));
    ASSERT_TRUE(demo.WritebaseCaracLib(a.Path()));
    ASSERT_TRUE(demo.WritebaseOptionLib(a.Path()));

    TBaseTech relu;
    relu.LoadBaseTech(a.Path(), QUILMO_SOURCE_DIR "Ressource/", 1, true);
    EXPECT_TRUE(relu.IsLoadComplete());
    // Fatal on a mismatch because the loop reads both lists at the same index, which also requires
    // the order of the articles to survive.
    ASSERT_EQ(relu.articles.Count(), demo.articles.Count());
    for (int i = 0; i < demo.articles.Count(); ++i)
    {
        const TBaseArticle* x = demo.articles.Items(i);
        const TBaseArticle* y = relu.articles.Items(i);
        EXPECT_EQ(x->ClassName(), y->ClassName());
        EXPECT_EQ(x->id_fam, y->id_fam);
        EXPECT_EQ(x->nom, y->nom);
        EXPECT_EQ(x->code_configurable, y->code_configurable);
        EXPECT_EQ(x->caracs.Count(), y->caracs.Count());
    }
    const auto* buse2 = dynamic_cast<TBaseDiffuseur*>(relu.GetArticleByIdFam(8));
    EXPECT_EQ(buse2->OrientableAngleMinDeg, -30);
    EXPECT_EQ(buse2->lignes.Items(0)->diffusion_a_voir, -1);
    EXPECT_EQ(buse2->K_Lt, buse->K_Lt);
    EXPECT_EQ(buse2->Hint_DE, buse->Hint_DE);
    EXPECT_EQ(buse2->Accessoires.Count(), buse->Accessoires.Count());
    EXPECT_EQ(buse2->lignes.Items(3)->Ak_S, buse->lignes.Items(3)->Ak_S);
    EXPECT_EQ(relu.GetArticleByIdFam(101)->nom, QStringLiteral("Пленум"));
    EXPECT_EQ(relu.Acous.Count(), demo.Acous.Count());
    EXPECT_EQ(relu.GetSpectreTiersOctaveFromAbrege("S_QD4"), demo.GetSpectreTiersOctaveFromAbrege("S_QD4"));
    EXPECT_EQ(relu.GetCaracById(103)->libelle[3], demo.GetCaracById(103)->libelle[3]);
    EXPECT_EQ(relu.GetOptionById("ISOL")->libelle[9], demo.GetOptionById("ISOL")->libelle[9]);

    // writing what was read gives the same files again
    CopieDossier(a.Path(), b.Path());
    ASSERT_TRUE(relu.WriteBaseArticles(b.Path()));
    // The second folder started as a copy of the first, so a difference can only come from what
    // this second write changed.
    for (const QString& nom : QDir(a.Path()).entryList({"BaseTech_*.csv"}, QDir::Files))
        EXPECT_EQ(Contenu(a.Path() + nom), Contenu(b.Path() + nom)) << nom.toStdString();
    // the header lines of the shipped files were kept
    EXPECT_TRUE(Contenu(a.Path() + "BaseTech_Terminaux_Dim.csv").startsWith("id_fam;D_mm;L_mm;H_mm;"));
}

TEST(BaseTechMaintenance, LabelWritersOnlyRewriteExistingFiles)
{
    TBaseTech base;
    auto lib = std::make_unique<TBaseCaracLib>();
    lib->Id_carac = 5;
    lib->designation = "D";
    lib->libelle[1] = "fr";
    base.CaracLibs.Add(std::move(lib));
    TempBaseFolder dir;
    dir.Write("BaseTech_Carac_Lib_FR.csv", {});
    // True although the EN file is absent: a missing label file is neither an error nor created.
    EXPECT_TRUE(base.WritebaseCaracLib(dir.Path()));
    EXPECT_EQ(Contenu(dir.Path() + "BaseTech_Carac_Lib_FR.csv"), QByteArray("h\r\n5;D;;fr\r\n"));
    EXPECT_FALSE(QFile::exists(dir.Path() + "BaseTech_Carac_Lib_EN.csv"));
}

TEST(BaseTechMaintenance, HierarchyAndPictures)
{
    TempBaseFolder dir;
    QFile f(dir.Path() + "hierarchie.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The three levels sit in cells 0, 1 and 4, the key in cell 5, the pictures in cells 6 and 8.
    // Byte E9 is é in Windows-1252, and the literal text CRLF after it must not reach the label.
    f.write("N1;N2;x;y;N3;id_nk;PhotoA;Autre;PhotoB;Fin\r\n"
            "Diffusion;Plafond;;;Carr\xe9sCRLF;11;C:\\photos\\qd4.png;z;qd4_b.bmp;end\r\n"
            "Murale;Grilles;;;Doubles;13;ldw.png;z;;end\r\n");
    f.close();
    TBaseTech base;
    auto* d1 = new TBaseDiffuseur;
    d1->id_nk = 11;
    d1->id_photo_nk = 1;
    base.articles.Add(d1);
    auto* d2 = new TBaseDiffuseur;
    d2->id_nk = 11;
    d2->id_photo_nk = 2;
    base.articles.Add(d2);
    auto* d3 = new TBaseDiffuseur;
    d3->id_nk = 13;
    d3->id_photo_nk = 3; // no third picture column
    base.articles.Add(d3);
    auto* p = new TBasePlenum;
    p->id_nk = 11;
    base.articles.Add(p);
    base.LoadHierarchieFromCsv(dir.Path() + "hierarchie.csv");
    EXPECT_EQ(d1->hierarchie[1], "Diffusion");
    EXPECT_EQ(d1->hierarchie[2], "Plafond");
    EXPECT_EQ(d1->hierarchie[3], QStringLiteral("Carrés"));
    // id_photo_nk 1 picks cell 6; the folder is dropped and the extension becomes jpg, so
    // C:\photos\qd4.png gives qd4.jpg.
    EXPECT_EQ(d1->photo, "qd4.jpg");
    EXPECT_EQ(d2->photo, "qd4_b.jpg");
    EXPECT_EQ(d3->hierarchie[3], "Doubles");
    EXPECT_TRUE(d3->photo.isEmpty());
    EXPECT_TRUE(p->photo.isEmpty());
}

TEST(BaseTechMaintenance, FillEmptyHints)
{
    TBaseTech base;
    auto* d = new TBaseDiffuseur;
    d->Hint_FR = "fr";
    d->Hint_GB = "en";
    d->Hint_DE = "de";
    base.articles.Add(d);
    base.FillEmptyHints();
    EXPECT_EQ(d->Hint_DE, "de");
    // Empty NL and RO hints take the English text, QU and BE the French; DE was already set and
    // stays.
    EXPECT_EQ(d->Hint_NL, "en");
    EXPECT_EQ(d->Hint_RO, "en");
    EXPECT_EQ(d->Hint_QU, "fr");
    EXPECT_EQ(d->Hint_BE, "fr");
}

TEST(BaseTechMaintenance, ReportNamesEachFileOnce)
{
    BaseTechLoadReport r;
    r.Add(BaseTechProblemKind::ShortRow, "a.csv", 3);
    r.Add(BaseTechProblemKind::NotANumber, "b.csv", 4, 2, "x");
    r.Add(BaseTechProblemKind::ShortRow, "a.csv", 9);
    // Files come in order of first report without repeats, while Count still counts both ShortRow
    // entries of a.csv.
    EXPECT_EQ(r.Fichiers(), QStringList({"a.csv", "b.csv"}));
    EXPECT_EQ(r.Count(BaseTechProblemKind::ShortRow), 2);
    r.Clear();
    EXPECT_TRUE(r.IsEmpty());
}
