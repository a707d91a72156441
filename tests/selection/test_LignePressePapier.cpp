// The clipboard line of a product line: its text and the keys that copy it.
#include "selection/LignePressePapier.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/uf_utilit_acoustique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include "common/TestEnv.h"

namespace {


// Checks the clipboard text of a product line at three levels: which key events copy it, how one
// level is rounded, and the whole text for an article, a line and an air direction. The fixture
// puts a small catalogue in the global BaseTechCourante and restores the previous one afterwards.
// A test first adds acoustic sets with Jeu, whose names must match the abbreviations set on the
// line, then compares the result of LignePressePapier with the expected text.
TEST(LignePressePapier, KeysThatCopy)
{
    struct Cas
    {
        int touche;
        QChar caractere;
        Qt::KeyboardModifiers mods;
        bool copie;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Ctrl+C counts whether it comes as the key code with control character 3 or as the letter
    // alone with key 0. The keypad modifier is tolerated; Shift or Alt beside Ctrl prevents the
    // copy.
    const std::vector<Cas> cas = {
        {Qt::Key_C, QChar(3), ctrl, true},
        {0, QLatin1Char('c'), ctrl, true},
        {0, QLatin1Char('C'), ctrl | Qt::KeypadModifier, true},
        {Qt::Key_C, QChar(3), ctrl | Qt::ShiftModifier, false},
        {Qt::Key_C, QChar(3), ctrl | Qt::AltModifier, false},
        {Qt::Key_C, QLatin1Char('c'), Qt::AltModifier, false},
        {Qt::Key_C, QLatin1Char('c'), Qt::NoModifier, false},
        {Qt::Key_V, QChar(22), ctrl, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EstCopieLignePressePapier(c.touche, c.caractere, c.mods), c.copie) << c.touche << " " << c.mods.toInt();
}

TEST(LignePressePapier, HalvesGoToTheEvenNeighbour)
{
    struct Cas
    {
        double niveau, arrondi;
    };
    // Only exact halves go to the even side: 44.5 gives 44 and 45.5 gives 46, while 44.51 gives
    // 45. Halves are exact in binary, so these are true ties.
    for (const Cas& c : {Cas{44.5, 44}, Cas{45.5, 46}, Cas{-2.4, -2}, Cas{-2.5, -2}, Cas{-3.5, -4}, Cas{0.5, 0},
                         Cas{44.49, 44}, Cas{44.51, 45}, Cas{41, 41}})
        EXPECT_EQ(ArrondiPair(c.niveau), c.arrondi) << c.niveau;
}

// A catalogue whose acoustic sets put one chosen level in each octave band (the band's first third
// octave; the other two are far below).
class Acoustique : public ::testing::Test
{
protected:
    TBaseTech base;
    // Read while the fixture is constructed, before SetUp replaces the global. TearDown must put
    // it back, since base dies with the fixture.
    TBaseTech* ancienne = BaseTechCourante;
    TBaseDiffuseur article;
    TBaseTerminalLigne ligne;

    void SetUp() override
    {
        BaseTechCourante = &base;
        article.can_calcul_acoustic_in_QM3D = true;
        ligne.AbregeKoctSoufflage = "S";
        ligne.AbregeKoctReprise = "R";
        ligne.AbregeKoctApport = "A";
        // With 0 here the bands come out at the values given to Jeu; another figure shifts them
        // all.
        ligne.indicateurs->dbA = 0;
        ligne.indicateursReprise->dbA = 0;
        ligne.indicateurs->Ak = 0.045;
    }
    void TearDown() override { BaseTechCourante = ancienne; }

    void Jeu(const QString& abrege, const std::vector<double>& bandes)
    {
        auto jeu = std::make_unique<TBaseJeuAc>();
        jeu->abrege = abrege;
        // At -300 the other thirds are too small to change a double, so a band's level is exactly
        // its first third. TabAc is filled from index 1.
        for (size_t k = 1; k < jeu->TabAc.size(); ++k)
            jeu->TabAc[k] = -300;
        // Band b, counted from 0, starts at 3 * b + 1: entries 1, 4, 7, up to 22 for eight bands.
        for (size_t b = 0; b < bandes.size(); ++b)
            jeu->TabAc[3 * b + 1] = bandes[b];
        base.Acous.Add(std::move(jeu));
    }
};

TEST_F(Acoustique, TextOfTheLineByAirDirection)
{
    Jeu("S", {41.2, 43.7, 46.1, 42.8, 39.3, 35, 30.4, -2.4});
    Jeu("R", {50, 50, 50, 50, 50, 50, 50, 50});
    Jeu("A", {10, 20, 30, 40, 50, 60, 70, 80.2});
    EXPECT_EQ(LignePressePapier(&article, &ligne, 1), "Clpbrd_Quilmo3D;0,0450;41;44;46;43;39;35;30;-2");
    EXPECT_EQ(LignePressePapier(&article, &ligne, 3), "Clpbrd_Quilmo3D;0,0450;50;50;50;50;50;50;50;50");
    EXPECT_EQ(LignePressePapier(&article, &ligne, 5), "Clpbrd_Quilmo3D;0,0450;10;20;30;40;50;60;70;80");

    // Supply and extract: the two spectra summed band by band.
    const TBaseSpectreOctave somme = GetSpectreOctaveTerminal(8, &ligne);
    // The expected text is built from the computed spectrum; nearbyint in the default rounding
    // mode also sends halves to the even neighbour.
    QString attendu = QStringLiteral("Clpbrd_Quilmo3D;0,0450");
    for (size_t b = 1; b <= 8; ++b)
        attendu += ";" + QString::number(static_cast<int>(std::nearbyint(somme[b])));
    EXPECT_EQ(LignePressePapier(&article, &ligne, 8), attendu);

    // A fifth decimal shows that the area is rounded to four.
    ligne.indicateurs->Ak = 0.12345;
    EXPECT_TRUE(LignePressePapier(&article, &ligne, 3).startsWith("Clpbrd_Quilmo3D;0,1235;")) << "',' whatever the locale";
}

TEST_F(Acoustique, BandsOnAHalfGoToTheEvenNeighbour)
{
    // Each value is added to the 44.5 below: 0 gives 44.5, -47 gives -2.5.
    Jeu("S", {0, 1, -47, -48, 2, -1, 0, 1});
    ligne.indicateurs->dbA = 44.5;
    const TBaseSpectreOctave s = GetSpectreOctaveTerminal(1, &ligne);
    const std::vector<double> moities = {44.5, 45.5, -2.5, -3.5, 46.5, 43.5, 44.5, 45.5};
    // Guards the premise: off an exact half, the text below would not test ties.
    for (size_t b = 1; b <= 8; ++b)
        ASSERT_EQ(s[b], moities[b - 1]) << "band " << b << " is not on a half here";
    EXPECT_EQ(LignePressePapier(&article, &ligne, 1), "Clpbrd_Quilmo3D;0,0450;44;46;-2;-4;46;44;44;46");
}

// Without an article or a line nothing is copied; a figure that cannot be given is written "-"
// and the line is copied all the same.
TEST_F(Acoustique, AFigureThatCannotBeGivenIsADash)
{
    Jeu("S", {41, 43, 46, 42, 39, 35, 30, 22});
    // Reference text, so that later dashes come from the changed input alone.
    ASSERT_EQ(LignePressePapier(&article, &ligne, 1), "Clpbrd_Quilmo3D;0,0450;41;43;46;42;39;35;30;22");

    EXPECT_TRUE(LignePressePapier(nullptr, &ligne, 1).isEmpty());
    EXPECT_TRUE(LignePressePapier(&article, nullptr, 1).isEmpty());

    const QString sansNiveaux = QStringLiteral("Clpbrd_Quilmo3D;0,0450;-;-;-;-;-;-;-;-");
    struct Cas
    {
        const char* nom;
        bool acoustique;
        double ak, dbA;
        int sens;
        QString attendu;
    };
    // Area and levels fail separately: a bad dbA turns all eight levels into dashes but keeps
    // 0,0450, and a bad area keeps the levels.
    const Cas cas[] = {
        {"article without acoustic data", false, 0.045, 0, 1, sansNiveaux},
        {"levels not numbers", true, 0.045, NaN, 1, sansNiveaux},
        {"levels infinite", true, 0.045, std::numeric_limits<double>::infinity(), 1, sansNiveaux},
        {"area not a number", true, NaN, 0, 1, QStringLiteral("Clpbrd_Quilmo3D;-;41;43;46;42;39;35;30;22")},
    };
    // Each case sets all three inputs, so the infinite dbA does not leak into the area case.
    for (const Cas& c : cas) {
        article.can_calcul_acoustic_in_QM3D = c.acoustique;
        ligne.indicateurs->Ak = c.ak;
        ligne.indicateurs->dbA = c.dbA;
        EXPECT_EQ(LignePressePapier(&article, &ligne, c.sens), c.attendu) << c.nom;
    }
}

} // namespace
