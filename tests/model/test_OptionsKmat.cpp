/*
 * Pins down how TLignesKmat reads its four CSV tables and answers look-ups on them. Most tests
 * pass the fixture folder to the constructor, then query by characteristic, by article or by
 * diffuser; one lets the constructor take the folder from the current system instead. The expected
 * lists follow the line order of the fixture files, so moving or adding a fixture line changes
 * several tests at once.
 */
#include "common/TestEnv.h"
#include "catalogue/TBaseDiffuseur.h"
#include "model/TLignesKmat.h"
#include "model/TSysteme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString DossierKmat()
{
    // Starts from a known fixture file and drops its name to get the folder; the final slash is
    // needed because file names are appended directly.
    return QFileInfo(FixturePath("model/kmat/kmatTerminaux.csv")).absolutePath() + "/";
}

QStringList Valeurs(const TLigneKmat* l)
{
    // Same order as the nine columns of the files, so a whole line can be compared at once.
    return {l->Num_Arti, l->Num_Classe, l->Num_Carac, l->Desig_Carac, l->Oblig,
            l->Libelle_Carac, l->Id_Cond, l->Desig_Cond, l->Defaut};
}

QStringList IdConds(const TListeLignesKmat& lignes)
{
    QStringList ids;
    for (const TLigneKmat* l : lignes)
        ids << l->Id_Cond;
    return ids;
}

} // namespace

TEST(OptionsKmat, LoadsTheFourTablesWithTheirColumns)
{
    TLignesKmat kmat(DossierKmat());
    const auto& t = kmat.LignesKmatTerminaux();
    // eight data lines and one blank line; the header is skipped
    ASSERT_EQ(t.Count(), 9);
    EXPECT_EQ(Valeurs(t[0]), QStringList({"700", "DIF", "12", "Z_FIXATION", "X", "Fixation", "01", "Vis apparentes", "X"}));
    // Windows-1252 without a byte-order mark
    EXPECT_EQ(t[1]->Desig_Cond, QString::fromUtf8("Clips cachés"));
    // three fields in a nine-column table: the third goes to the last column
    EXPECT_EQ(Valeurs(t[6]), QStringList({"701", "DIF", "", "", "", "", "", "", "12"}));
    // ten fields: the last two stay together in Defaut
    EXPECT_EQ(t[7]->Defaut, "X;en trop");
    EXPECT_EQ(Valeurs(t[8]), QStringList({"", "", "", "", "", "", "", "", ""}));
    // values are never trimmed
    EXPECT_EQ(t[4]->Id_Cond, " ");

    const auto& ral = kmat.LignesKmatRal();
    ASSERT_EQ(ral.Count(), 3);
    EXPECT_EQ(Valeurs(ral[0]), QStringList({"", "", "35", "Z_RAL", "", "Teinte", "9010", "Blanc RAL", ""}));
    const auto& corr = kmat.LignesKmatCorrespondanceRal();
    ASSERT_EQ(corr.Count(), 2);
    EXPECT_EQ(Valeurs(corr[1]), QStringList({"700", "DIF", "77", "", "", "", "", "", ""}));
    // UTF-8 with a byte-order mark
    const auto& acc = kmat.LignesKmatAccessoires();
    ASSERT_EQ(acc.Count(), 2);
    EXPECT_EQ(acc[0]->Num_Arti, "900");
    EXPECT_EQ(acc[0]->Desig_Cond, QString::fromUtf8("Isolé"));
}

TEST(OptionsKmat, MissingHeaderOnlyOrEmptyFilesGiveEmptyTables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + "/";
    QFile::copy(FixturePath("model/kmat_vide/kmatTerminaux.csv"), d + "kmatTerminaux.csv");
    QFile vide(d + "kmatRal.csv");
    ASSERT_TRUE(vide.open(QIODevice::WriteOnly));
    // Leaves a file of zero bytes, without even a header; the accessory and correspondence files
    // are not created at all.
    vide.close();
    TLignesKmat kmat(d);
    EXPECT_EQ(kmat.LignesKmatTerminaux().Count(), 0);
    EXPECT_EQ(kmat.LignesKmatAccessoires().Count(), 0);
    EXPECT_EQ(kmat.LignesKmatRal().Count(), 0);
    EXPECT_EQ(kmat.LignesKmatCorrespondanceRal().Count(), 0);
    EXPECT_EQ(kmat.FindTerminalDesiCaracWithNumCarac("12"), "");
    EXPECT_TRUE(kmat.LoadListeLignesKmatWithNumCarac("35").empty());
}

TEST(OptionsKmat, UsesTheResourceFolderOfTheSystem)
{
    TSysteme systeme;
    systeme.SetPathRessource(DossierKmat());
    TSysteme* ancien = SystemeCourant;
    SystemeCourant = &systeme;
    TLignesKmat kmat;
    // The global is put back before the check, so the count depends on the folder the constructor
    // picked up.
    SystemeCourant = ancien;
    EXPECT_EQ(kmat.LignesKmatTerminaux().Count(), 9);
}

TEST(OptionsKmat, DesignationLookUpsCompareTextExactly)
{
    TLignesKmat kmat(DossierKmat());
    struct Cas
    {
        QString numCarac;
        QString terminal;
        QString accessoire;
    };
    // Terminal and accessory look-ups are separate: 12 is unknown among accessories and 50 among
    // terminals, and an unknown number gives an empty text.
    const Cas cas[] = {
        {"12", "Z_FIXATION", ""},
        {"012", "Z_FIXATION0", ""}, // a leading zero is another number
        {"35", "Z_RAL", ""},
        {"50", "", "Z_PLENUM_ISOL"},
        {"99", "", ""},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(kmat.FindTerminalDesiCaracWithNumCarac(c.numCarac), c.terminal) << c.numCarac.toStdString();
        EXPECT_EQ(kmat.FindAccessoireDesiCaracWithNumCarac(c.numCarac), c.accessoire) << c.numCarac.toStdString();
    }
}

TEST(OptionsKmat, CharacteristicsOfAnArticleAreAppendedWithoutRepeats)
{
    TLignesKmat kmat(DossierKmat());
    // An entry already present shows that the method adds to the list without clearing it.
    QStringList liste{"déjà"};
    kmat.LoadListeNumCaracTerminalFromCodeArticle("700", liste);
    // terminal lines first (12, 35, 41 — the blank value line still names its characteristic),
    // then the RAL correspondence (35 already there, 77 new); the caller's entry stays
    EXPECT_EQ(liste, QStringList({"déjà", "12", "35", "41", "77"}));

    QStringList l701;
    kmat.LoadListeNumCaracTerminalFromCodeArticle("701", l701);
    EXPECT_EQ(l701, QStringList({"012", "", "12"}));

    QStringList acc;
    kmat.LoadListeNumCaracAccessoireFromCodeArticle("900", acc);
    EXPECT_EQ(acc, QStringList({"50"}));
    // Article 700 has terminal lines but no accessory line, so the list keeps what article 900 put
    // there.
    kmat.LoadListeNumCaracAccessoireFromCodeArticle("700", acc);
    EXPECT_EQ(acc, QStringList({"50"}));
}

TEST(OptionsKmat, ValuesOfACharacteristicOnePerConditionTerminalLinesFirst)
{
    TLignesKmat kmat(DossierKmat());
    const TListeLignesKmat ral = kmat.LoadListeLignesKmatWithNumCarac("35");
    // 9010 comes from the terminal table, the RAL table's 9010 is left out, its blank line too
    ASSERT_EQ(IdConds(ral), QStringList({"9010", "9005"}));
    EXPECT_EQ(ral[0]->Desig_Cond, "Blanc pur");
    // Compares pointers: the result refers to the table's own line, not to a copy, and must not be
    // used after the tables are gone.
    EXPECT_EQ(ral[0], kmat.LignesKmatTerminaux()[2]);

    EXPECT_EQ(IdConds(kmat.LoadListeLignesKmatWithNumCarac("12")), QStringList({"01", "02", "03", "04"}));
    // The one value of 41 is blank and is left out, although 41 itself is still listed among the
    // characteristics of article 700.
    EXPECT_TRUE(kmat.LoadListeLignesKmatWithNumCarac("41").empty());
    EXPECT_EQ(IdConds(kmat.LoadListeLignesAccessoireWithNumCarac("50")), QStringList({"1", "2"}));
    EXPECT_TRUE(kmat.LoadListeLignesAccessoireWithNumCarac("12").empty());
}

TEST(OptionsKmat, AccessoryReferencesOfOneKindInOrderWithRepeats)
{
    TBaseDiffuseur d;
    auto ajoute = [&](TBaseAccessoire* a, int fam) {
        a->id_fam = fam;
        d.Accessoires.Add(a);
    };
    ajoute(new TBaseAccPlenum, 101);
    ajoute(new TBaseAccRegistre, 201);
    ajoute(new TBaseAccFiltre, 301);
    ajoute(new TBaseAccPlenum, 105);
    ajoute(new TBaseAccMontage, 401);
    ajoute(new TBaseAccPlenum, 101);
    // An accessory of the plain base class belongs to none of the four kinds and must appear in no
    // list.
    ajoute(new TBaseAccessoire, 999);
    // No table can be loaded from this folder: the four methods work from the diffuser's
    // references alone.
    TLignesKmat kmat(QStringLiteral("/nonexistent/"));
    struct Cas
    {
        void (TLignesKmat::*charge)(const TBaseDiffuseur*, QStringList&) const;
        QStringList attendu;
    };
    // Plenum 101 was added twice and comes out twice, around 105: here, unlike in the
    // characteristic lists, repeats are kept. The leading "x" is the caller's entry.
    const Cas cas[] = {
        {&TLignesKmat::LoadListePlenumTerminalFromTerminal, {"x", "101", "105", "101"}},
        {&TLignesKmat::LoadListeRegistreTerminalFromTerminal, {"x", "201"}},
        {&TLignesKmat::LoadListeFiltreTerminalFromTerminal, {"x", "301"}},
        {&TLignesKmat::LoadListeMontageTerminalFromTerminal, {"x", "401"}},
    };
    for (const Cas& c : cas) {
        QStringList liste{"x"};
        (kmat.*c.charge)(&d, liste);
        EXPECT_EQ(liste, c.attendu);
    }
}
