// The shipped tables in all 17 languages: every cell filled, the patterns intact, every character
// drawable by the window's font and by the report's.
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminal.h"
#include "model/MessagesTraduits.h"
#include "platform/PdfCm.h"
#include "translation/VerificationTables.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QMap>
#include <QRawFont>
#include <QSet>

namespace
{

const QString kRessource = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/");

// The list whole would drown the log: the count per language, then the first faults.
void Signale(const char* verification, const QList<TDefautTraduction>& defauts)
{
    if (defauts.isEmpty())
        return;
    QMap<int, int> parLangue;
    for (const TDefautTraduction& d : defauts)
        ++parLangue[d.langue];
    QString resume;
    for (auto it = parLangue.cbegin(); it != parLangue.cend(); ++it)
        resume += QStringLiteral(" %1:%2").arg(CodesLangues[static_cast<size_t>(it.key())]).arg(it.value());
    QStringList premiers;
    for (qsizetype i = 0; i < defauts.size() && i < 40; ++i)
        premiers << defauts[i].Ligne();
    ADD_FAILURE() << verification << ": " << defauts.size() << " faults," << resume.toStdString() << "\n"
                  << premiers.join(u'\n').toStdString();
}

class TablesLivrees : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FTables.LoadCsv(kRessource + QStringLiteral("Traduction/"));
        ASSERT_TRUE(FTables.ErreursChargement().isEmpty()) << FTables.ErreursChargement().join(u'\n').toStdString();
        ASSERT_FALSE(FTables.Messages.IsEmpty());
    }
    TTranslation FTables;
};

TEST_F(TablesLivrees, EveryMessageControlAndFamilyIsWrittenInEveryLanguage)
{
    QStringList ids;
    for (const auto& e : MessagesTraduits::Liste())
        ids << e.id;
    TBaseTech base;
    base.LoadBaseTech(kRessource + QStringLiteral("BaseTech/"), kRessource, 1, true);
    QSet<int> vues;
    QList<int> familles;
    // Terminals are named by their family; accessories (plenums...) by their own name.
    for (const TBaseArticle* a : base.articles)
        if (dynamic_cast<const TBaseTerminal*>(a) && a->id_fam > 0 && !vues.contains(a->id_fam)) {
            vues.insert(a->id_fam);
            familles << a->id_fam;
        }
    ASSERT_FALSE(familles.isEmpty()) << "the demo catalogue gave no family";
    Signale("empty cells", CellulesVides(FTables, ids, familles));
}

TEST_F(TablesLivrees, EveryTextKeepsTheDirectivesTagsAndBreaksOfItsFrenchText)
{
    Signale("forms", FormesDifferentes(FTables));
}

TEST_F(TablesLivrees, EveryCharacterIsInTheWindowFontAndTheReportFont)
{
    const QRawFont fenetre = QRawFont::fromFont(QGuiApplication::font());
    ASSERT_TRUE(fenetre.isValid());
    QFont rapport(QString::fromLatin1(PoliceRapport));
    const QRawFont brut = QRawFont::fromFont(rapport);
    ASSERT_TRUE(brut.isValid());
    ASSERT_EQ(brut.familyName(), QString::fromLatin1(PoliceRapport)) << "the report font is not installed";
    Signale("window font", CaracteresAbsents(FTables, fenetre));
    Signale("report font", CaracteresAbsents(FTables, brut));
}

// The room's sound figure is in dB(A): its English label is a level, not a noise rating (NR has no unit).
TEST_F(TablesLivrees, TheRoomSoundLevelIsNotCalledANoiseRating)
{
    for (int i = 0; i < FTables.Messages.Count(); ++i)
        if (const TTranslationLigne* l = FTables.Messages.Items(i); l->id == QLatin1String("lb_nr")) {
            EXPECT_EQ(l->tabtexte[LangueAnglais], QStringLiteral("Sound level"));
            return;
        }
    ADD_FAILURE() << "no lb_nr row";
}

} // namespace
