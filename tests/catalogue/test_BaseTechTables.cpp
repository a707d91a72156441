// The tables of columns that drive the loader and the writer: their names against the header lines
// of the shipped files, one member per column, and every cell of a row read into its member and
// written back into the same cell.

#include "BaseTechFixture.h"
#include "catalogue/BaseTechColonnes.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

namespace {

struct Table
{
    const char* fichier;
    std::span<const BaseTechCsv::Champ> colonnes;
    int premiere; // cells before the table's: the family of the row
    std::function<std::shared_ptr<void>()> objet;
};

// An object of class T seen as the class the table describes.
template <typename T, typename TTable = T>
std::shared_ptr<void> Nouveau()
{
    auto objet = std::make_shared<T>();
    return std::shared_ptr<void>(objet, static_cast<TTable*>(objet.get()));
}

std::vector<Table> Tables()
{
    return {
        {"BaseTech_Terminaux.csv", BaseTechColonnes::Terminal(), 0, Nouveau<TBaseDiffuseur>},
        {"BaseTech_Terminaux_Dim.csv", BaseTechColonnes::LigneTerminal(), 1, Nouveau<TBaseTerminalLigne>},
        {"BaseTech_Terminaux_Acoustique_Eq.csv", BaseTechColonnes::EquationAcoustique(), 1,
         Nouveau<TBaseTerminalKa>},
        {"BaseTech_Acoustique.csv", BaseTechColonnes::JeuAcoustique(), 0, Nouveau<TBaseJeuAc>},
        {"BaseTech_Plenums.csv", BaseTechColonnes::ArticleAccessoire(), 0, Nouveau<TBasePlenum, TBaseArticle>},
        {"BaseTech_Plenums_Dim.csv", BaseTechColonnes::LigneAccessoire(), 1,
         Nouveau<TBasePlenumLigne, AccessoryLineFields>},
    };
}

QStringList EnteteDuFichier(const QString& chemin)
{
    QStringList lignes;
    if (!ReadTextLines(chemin, lignes, TextEncoding::Auto) || lignes.isEmpty())
        return {};
    return lignes.first().split(QLatin1Char(';'));
}

} // namespace

TEST(BaseTechTables, TheShippedHeaderLinesNameTheColumnsInTableOrder)
{
    for (const Table& t : Tables()) {
        SCOPED_TRACE(t.fichier);
        const QStringList entete =
            EnteteDuFichier(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/") + QString::fromLatin1(t.fichier));
        QStringList attendu;
        if (t.premiere == 1)
            attendu << QStringLiteral("id_fam");
        for (const BaseTechCsv::Champ& c : t.colonnes)
            attendu << QString::fromLatin1(c.Nom);
        if (QString::fromLatin1(t.fichier) == QLatin1String("BaseTech_Terminaux.csv"))
            attendu << QStringLiteral("accessoires");
        EXPECT_EQ(entete, attendu);
    }
}

TEST(BaseTechTables, EveryColumnFillsItsOwnMember)
{
    for (const Table& t : Tables()) {
        SCOPED_TRACE(t.fichier);
        const std::shared_ptr<void> objet = t.objet();
        QSet<const void*> adresses;
        for (const BaseTechCsv::Champ& c : t.colonnes) {
            const void* a = c.Adresse(objet.get());
            EXPECT_FALSE(adresses.contains(a)) << c.Nom << " fills a member another column fills";
            adresses.insert(a);
        }
    }
}

namespace {

// What a column gets in the row below: a value no other cell of the row holds (texts, numbers),
// in the form the writer gives back. Integers alternate in sign: a negative is written in full.
QString Cellule(const BaseTechCsv::Champ& c, int colonne)
{
    switch (c.Fmt) {
    case BaseTechCsv::Format::Booleen:
        return colonne % 3 ? QStringLiteral("1") : QStringLiteral("0");
    case BaseTechCsv::Format::Entier:
        return QString::number(colonne % 2 ? -(100 + colonne) : 100 + colonne);
    case BaseTechCsv::Format::Reel:
        return QString::number(colonne) + QStringLiteral(",25");
    case BaseTechCsv::Format::Texte:
        return QStringLiteral("t") + QString::number(colonne);
    case BaseTechCsv::Format::TypeAcoustique:
        return QStringLiteral("REPRISE");
    }
    return QString();
}

QString Ligne(const Table& t, const QString& famille)
{
    QStringList cellules;
    if (t.premiere == 1)
        cellules << famille;
    int colonne = t.premiere;
    for (const BaseTechCsv::Champ& c : t.colonnes)
        cellules << Cellule(c, colonne++);
    return cellules.join(QLatin1Char(';'));
}

} // namespace

TEST(BaseTechTables, EveryCellReadsIntoItsMemberAndIsWrittenBackIntoTheSameCell)
{
    // The terminal's family is its column 2 (102): the rows of the other files name it. The
    // accessory files go to a base of their own, their article holding family 102 too.
    const QString famille = QStringLiteral("102");
    struct Charge
    {
        const char* fichier;
        void (TBaseTech::*charge)(const QString&);
        int base;
    };
    const Charge charges[] = {
        {"BaseTech_Terminaux.csv", &TBaseTech::LoadTerminalFromCsv, 0},
        {"BaseTech_Terminaux_Dim.csv", &TBaseTech::LoadTerminalDimFromCsv, 0},
        {"BaseTech_Terminaux_Acoustique_Eq.csv", &TBaseTech::LoadTerminalKaFromCsv, 0},
        {"BaseTech_Acoustique.csv", &TBaseTech::LoadAcoustiqueFromCsv, 0},
        {"BaseTech_Plenums.csv", &TBaseTech::LoadPlenumFromCsv, 1},
        {"BaseTech_Plenums_Dim.csv", &TBaseTech::LoadPlenumDimFromCsv, 1},
    };
    const std::vector<Table> tables = Tables();
    TempBaseFolder dossiers[2];
    TBaseTech bases[2];
    for (const Charge& c : charges)
        for (const Table& t : tables)
            if (QString::fromLatin1(t.fichier) == QLatin1String(c.fichier)) {
                dossiers[c.base].Write(c.fichier, {Ligne(t, famille)});
                (bases[c.base].*c.charge)(dossiers[c.base].Path() + c.fichier);
            }
    for (int b = 0; b < 2; ++b) {
        EXPECT_TRUE(bases[b].IsLoadComplete());
        ASSERT_TRUE(bases[b].WriteBaseArticles(dossiers[b].Path()));
    }
    ASSERT_EQ(bases[0].articles.Count(), 1);
    const auto* d = dynamic_cast<const TBaseDiffuseur*>(bases[0].articles.First());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lignes.Count(), 1);
    EXPECT_EQ(d->Kas.Count(), 1);
    EXPECT_EQ(bases[0].Acous.Count(), 1);

    for (const Charge& c : charges)
        for (const Table& t : tables)
            if (QString::fromLatin1(t.fichier) == QLatin1String(c.fichier)) {
                SCOPED_TRACE(c.fichier);
                QStringList lignes;
                ASSERT_TRUE(ReadTextLines(dossiers[c.base].Path() + c.fichier, lignes, TextEncoding::Auto));
                ASSERT_EQ(lignes.size(), 2);
                const QStringList ecrit = lignes[1].split(QLatin1Char(';'));
                const QStringList attendu = Ligne(t, famille).split(QLatin1Char(';'));
                ASSERT_EQ(ecrit.size(), attendu.size());
                for (int i = 0; i < attendu.size(); ++i)
                    EXPECT_EQ(ecrit[i], attendu[i]) << "column " << i;
            }
}
