#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_ficheTerminal.h"
#include "model/TSysteme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each description column holds its own code, so a wrong column shows at once.
std::unique_ptr<TBaseDiffuseur> Diffuseur(const QString& abrege)
{
    auto d = std::make_unique<TBaseDiffuseur>();
    d->AbregeLogiciel = abrege;
    d->Hint_FR = "fr";
    d->Hint_GB = "gb";
    d->Hint_DE = "de";
    d->Hint_NL = "nl";
    d->Hint_ES = "es";
    d->Hint_IT = "it";
    d->Hint_QU = "qu";
    d->Hint_BE = "be";
    d->Hint_RU = "ru";
    d->Hint_DK = "dk";
    d->Hint_NO = "no";
    d->Hint_SE = "se";
    d->Hint_FI = "fi";
    d->Hint_PL = "pl";
    d->Hint_PT = "pt";
    d->Hint_CS = "cs";
    d->Hint_RO = "ro";
    return d;
}

void Touche(const QString& chemin)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
}

} // namespace

TEST(FicheTerminal, DescriptionAndSheetOfEachLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/";
    for (const char* n : {"QD4FR.pdf", "QD4EN.pdf", "QD4DE.pdf", "QD4RU.pdf"})
        Touche(pdf + n);
    const auto d = Diffuseur("QD4");

    struct Cas
    {
        int langue;
        const char* description;
        const char* fiche; // file name, "" for none
    };
    const Cas cas[] = {
        {1, "fr", "QD4FR.pdf"}, {2, "gb", "QD4EN.pdf"}, {3, "de", "QD4DE.pdf"}, {4, "nl", "QD4EN.pdf"},
        {5, "es", "QD4EN.pdf"}, {6, "it", "QD4EN.pdf"}, {7, "qu", "QD4EN.pdf"}, {8, "fr", "QD4FR.pdf"},
        {9, "ru", "QD4RU.pdf"}, {10, "dk", "QD4EN.pdf"}, {11, "no", "QD4EN.pdf"}, {12, "se", "QD4EN.pdf"},
        {13, "fi", "QD4EN.pdf"}, {14, "pl", "QD4EN.pdf"}, {15, "gb", "QD4EN.pdf"}, {16, "gb", "QD4EN.pdf"}, {17, "gb", "QD4EN.pdf"},
        {0, "", ""}, {-1, "", ""}, {18, "", ""},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(GetCommentaireTerminal(d.get(), c.langue), QString::fromLatin1(c.description)) << c.langue;
        const QString attendu = *c.fiche ? pdf + c.fiche : QString();
        EXPECT_EQ(GetPdfTerminal(d.get(), c.langue, pdf), attendu) << c.langue;
    }
}

TEST(FicheTerminal, SheetPathEdgeCases)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touche(dir.path() + "/ftrfr.PDF");
    Touche(dir.path() + "/VTXEN.pdf");
    QDir(dir.path()).mkdir("LDWFR.pdf"); // a folder by that name is no sheet
    const auto ftr = Diffuseur("FTR");
    const auto vtx = Diffuseur("VTX");
    const auto ldw = Diffuseur("LDW");
    const auto sans = Diffuseur("");

    // Folder without a final separator, and a file name in another casing.
    EXPECT_EQ(GetPdfTerminal(ftr.get(), 1, dir.path()), dir.path() + "/ftrfr.PDF");
    // Only the sheet of the asked language counts: no French sheet of VTX.
    EXPECT_EQ(GetPdfTerminal(vtx.get(), 1, dir.path()), QString());
    EXPECT_EQ(GetPdfTerminal(vtx.get(), 12, dir.path()), dir.path() + "/VTXEN.pdf");
    EXPECT_EQ(GetPdfTerminal(ldw.get(), 1, dir.path()), QString());
    // No abbreviation would name ".pdf"-like files: nothing.
    Touche(dir.path() + "/FR.pdf");
    EXPECT_EQ(GetPdfTerminal(sans.get(), 1, dir.path()), QString());
    EXPECT_EQ(GetPdfTerminal(nullptr, 1, dir.path()), QString());
    EXPECT_EQ(GetCommentaireTerminal(nullptr, 1), QString());
    EXPECT_EQ(GetPdfTerminal(ftr.get(), 1, QString()), QString());

    // Any article kind may be asked (the report passes the article of a family).
    TBasePlenum plenum;
    plenum.AbregeLogiciel = "VTX";
    EXPECT_EQ(GetPdfTerminal(&plenum, 2, dir.path()), dir.path() + "/VTXEN.pdf");
}

TEST(FicheTerminal, CurrentLanguageAndFolderOfTheSystem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touche(dir.path() + "/JTOEN.pdf");
    Touche(dir.path() + "/JTOFR.pdf");
    const auto d = Diffuseur("JTO");
    TSysteme* ancien = SystemeCourant;
    TSysteme systeme;
    systeme.SetPathPdf(dir.path() + "/");
    systeme.SetCurrentLanguage(7);
    SystemeCourant = &systeme;
    EXPECT_EQ(GetCommentaireTerminal(d.get()), "qu");
    EXPECT_EQ(GetPdfTerminal(d.get()), dir.path() + "/JTOEN.pdf");
    // Belgian French: the French description and sheet.
    systeme.SetCurrentLanguage(8);
    EXPECT_EQ(GetCommentaireTerminal(d.get()), "fr");
    EXPECT_EQ(GetPdfTerminal(d.get()), dir.path() + "/JTOFR.pdf");
    SystemeCourant = nullptr;
    EXPECT_EQ(GetPdfTerminal(d.get()), QString());
    EXPECT_EQ(GetCommentaireTerminal(d.get()), QString());
    SystemeCourant = ancien;
}

// The demo catalogue ships a sheet of every product for every language that looks for sheets, so
// that no language's report silently loses them.
TEST(FicheTerminal, EveryLanguageWithSheetsFindsOneForEveryDemoProduct)
{
    TBaseTech demo;
    demo.LoadBaseTech(QUILMO_SOURCE_DIR "Ressource/BaseTech/", QUILMO_SOURCE_DIR "Ressource/", 1, true);
    ASSERT_TRUE(demo.IsLoadComplete());
    const QString pdf = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/");
    int produits = 0;
    for (int i = 0; i < demo.articles.Count(); ++i) {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(demo.articles.Items(i));
        if (!d || !d->isactive || d->lignes.Count() == 0)
            continue;
        ++produits;
        for (int langue = 1; langue <= 17; ++langue) {
            if (SuffixePdfLangue(langue).isEmpty())
                continue;
            EXPECT_FALSE(GetPdfTerminal(d, langue, pdf).isEmpty()) << d->AbregeLogiciel.toStdString() << " language " << langue;
            EXPECT_FALSE(GetCommentaireTerminal(d, langue).isEmpty()) << d->AbregeLogiciel.toStdString() << " language " << langue;
        }
    }
    EXPECT_GE(produits, 8);
}
