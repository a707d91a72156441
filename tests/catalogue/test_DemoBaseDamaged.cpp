// The shipped catalogue with one file damaged at a time: the load goes on and names the damage.

#include "BaseTechFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// The target path must end with a separator, since the names are appended straight to it.
void CopieDemo(const QString& vers)
{
    const QString de = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/");
    for (const QString& nom : QDir(de).entryList({"*.csv"}, QDir::Files))
        QFile::copy(de + nom, vers + nom);
}

// Cuts the last row of the file just after its first ';'; returns that row's line number.
int CoupeDerniereLigne(const QString& fichier)
{
    QFile f(fichier);
    f.open(QIODevice::ReadOnly);
    QByteArray data = f.readAll();
    f.close();
    // Trailing line breaks go first; otherwise the last '\n' would lead to an empty row instead of
    // the last real one.
    while (data.endsWith('\n') || data.endsWith('\r'))
        data.chop(1);
    const qsizetype debut = data.lastIndexOf('\n') + 1;
    const int ligne = static_cast<int>(data.left(debut).count('\n')) + 1;
    // Keeps the first cell and its ';', so B;2 becomes B; and the row is too short. The row needs
    // a ';': without one indexOf gives -1 and the whole content is dropped.
    data.truncate(data.indexOf(';', debut) + 1);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data + "\r\n");
    return ligne;
}

// Terminals add their lignes on top of GetNbLigne(), so the sum has meaning only against the same
// sum over another base.
int TotalLignes(const TBaseTech& b)
{
    int n = 0;
    for (const TBaseArticle* a : b.articles)
        n += a->GetNbLigne() + (dynamic_cast<const TBaseTerminal*>(a) ? static_cast<const TBaseTerminal*>(a)->lignes.Count() : 0);
    return n;
}

} // namespace

TEST(DemoBaseDamaged, ACutRowIsSkippedAndReportedWithItsLine)
{
    TBaseTech intact;
    intact.LoadBaseTech(QUILMO_SOURCE_DIR "Ressource/BaseTech/", QUILMO_SOURCE_DIR "Ressource/", 1, true);
    ASSERT_TRUE(intact.IsLoadComplete());

    const char* fichiers[] = {
        "BaseTech_Plenums_Dim.csv",      "BaseTech_Filtres_Dim.csv",   "BaseTech_Registres_Dim.csv",
        "BaseTech_Montages_Dim.csv",     "BaseTech_Terminaux.csv",     "BaseTech_Terminaux_Dim.csv",
        "BaseTech_Terminaux_Acoustique_Eq.csv", "BaseTech_Acoustique.csv", "BaseTech_Carac_Option_Id.csv",
        "BaseTech_Carac_Lib_FR.csv",     "BaseTech_Option_Lib_RU.csv", "BaseTech_Montages.csv",
    };
    for (const char* nom : fichiers)
    {
        // A new copy for each name keeps the damage to one file per pass.
        TempBaseFolder dir;
        CopieDemo(dir.Path());
        const int ligne = CoupeDerniereLigne(dir.Path() + nom);
        TBaseTech base;
        base.LoadBaseTech(dir.Path(), QUILMO_SOURCE_DIR "Ressource/", 1, true);
        ASSERT_GE(base.LoadReport().Problems().size(), 1) << nom;
        const BaseTechLoadProblem& p = base.LoadReport().Problems().first();
        // a lost article leaves its lines and references without a family: reported after it
        for (qsizetype i = 1; i < base.LoadReport().Problems().size(); ++i)
            EXPECT_EQ(base.LoadReport().Problems().at(i).kind, BaseTechProblemKind::UnknownFamily) << nom;
        const bool article = QString::fromLatin1(nom) == "BaseTech_Terminaux.csv"
                             || QString::fromLatin1(nom) == "BaseTech_Montages.csv";
        // Compares two booleans: a cut article row must bring follow-up problems, and a cut in one
        // of the other files must leave exactly one.
        EXPECT_EQ(base.LoadReport().Problems().size() > 1, article) << nom;
        EXPECT_EQ(p.kind, BaseTechProblemKind::ShortRow) << nom;
        EXPECT_EQ(p.fichier, QString::fromLatin1(nom));
        EXPECT_EQ(p.ligne, ligne) << nom;
        // everything else is there
        EXPECT_GE(base.articles.Count(), intact.articles.Count() - 1) << nom;
        // The allowance of ten is for a lost article, whose lines go with it; a cut dimension row
        // costs far less.
        EXPECT_GE(TotalLignes(base), TotalLignes(intact) - 10) << nom;
        EXPECT_GE(base.Acous.Count(), intact.Acous.Count() - 1) << nom;
        // No allowance here: none of these cuts may change the count.
        EXPECT_EQ(base.Matrice->lignes.Count(), intact.Matrice->lignes.Count()) << nom;
    }
}

TEST(DemoBaseDamaged, TextInNumberCellsReadZeroAndAreReported)
{
    TempBaseFolder dir;
    CopieDemo(dir.Path());
    // the first line's free area and the first set's first band
    for (const auto& [nom, colonne] : {std::pair{"BaseTech_Terminaux_Dim.csv", 15}, std::pair{"BaseTech_Acoustique.csv", 2}})
    {
        QFile f(dir.Path() + nom);
        f.open(QIODevice::ReadOnly);
        // Splitting on '\n' leaves any '\r' in the last cell of its row, so joining restores the
        // same line endings. Index 0 is the header and index 1 the first data row.
        QList<QByteArray> lignes = f.readAll().split('\n');
        f.close();
        QList<QByteArray> cells = lignes[1].split(';');
        cells[colonne] = "n/a";
        lignes[1] = cells.join(';');
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(lignes.join('\n'));
    }
    TBaseTech base;
    base.LoadBaseTech(dir.Path(), QUILMO_SOURCE_DIR "Ressource/", 1, true);
    EXPECT_EQ(base.LoadReport().Count(BaseTechProblemKind::NotANumber), 2);
    // The total equals the NotANumber count, so a bad cell must not set off a problem of another
    // kind.
    EXPECT_EQ(base.LoadReport().Problems().size(), 2);
    // The edited row is the first of its file and has to belong to family 1, or Items(0) below
    // would be a different line.
    const auto* t = dynamic_cast<const TBaseTerminal*>(base.GetArticleByIdFam(1));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->lignes.Items(0)->Ak_S, 0.0);
    // Cell 2 of the edited row lands in TabAc[1].
    EXPECT_EQ(base.Acous.Items(0)->TabAc[1], 0.0);
    EXPECT_EQ(base.LoadReport().Fichiers(),
              QStringList({"BaseTech_Terminaux_Dim.csv", "BaseTech_Acoustique.csv"}));
}
