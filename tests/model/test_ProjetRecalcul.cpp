/*
 * Checks how a project's terminals are recomputed against the technical base after opening, and
 * what is reported about those that cannot be. A test first builds a RecalculEnv, which makes the
 * demo base and the client mode current through the globals BaseTechCourante and ModeExecution,
 * then a project whose terminals copy a line of that base. The terminals start with vk at -1, so a
 * vk still at -1 after the call shows a line left alone. RecalculDesUnitesApresOuvertureProjet
 * answers twice: its bool turns false for a terminal that is not valid, and its string lists the
 * families that are not available.
 */
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "translation/TTranslation.h"

#include "test_SessionEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// QUILMO_SOURCE_DIR must be a string literal, as QStringLiteral requires, and must end with a
// slash because the folder name is joined to it directly.
QString Ressource()
{
    return QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");
}

// The demo technical base as BaseTechCourante, with the current country 1 and the client version.
class RecalculEnv
{
public:
    // The old globals are saved in the initialisers, before the body replaces them.
    RecalculEnv() : FOldBase(BaseTechCourante), FOldMode(ModeExecution)
    {
        FBase->LoadBaseTech(Ressource() + QStringLiteral("BaseTech/"), Ressource(), 1, true);
        BaseTechCourante = FBase.get();
        ModeExecution = 2;
        FSession.Systeme()->SetCurrentCountry(1);
    }
    // The globals are put back before the members are destroyed, so BaseTechCourante does not
    // point to the base that FBase is about to free.
    ~RecalculEnv()
    {
        BaseTechCourante = FOldBase;
        ModeExecution = FOldMode;
    }
    // A copy would put the globals back a second time, so copying is ruled out.
    RecalculEnv(const RecalculEnv&) = delete;
    RecalculEnv& operator=(const RecalculEnv&) = delete;

    // A non-linear diffuser of the base with at least two lines.
    TBaseDiffuseur* Diffuseur(int rang = 0) const
    {
        int n = 0;
        for (TBaseArticle* a : FBase->articles) {
            auto* d = dynamic_cast<TBaseDiffuseur*>(a);
            // The rank is tested last, so n advances only for articles that pass the other
            // conditions: rang 1 gives the second match, not the second article.
            if (d && !d->is_flag_lineaire && d->lignes.Count() >= 2 && d->isOkForPays(1, true) && n++ == rang)
                return d;
        }
        // Reached when the base has no more than rang matches, so callers assert on the result
        // before using it.
        return nullptr;
    }

private:
    ScopedSession FSession;
    std::unique_ptr<TBaseTech> FBase = std::make_unique<TBaseTech>();
    TBaseTech* FOldBase;
    int FOldMode;
};

// A terminal of the family on the given line, with the line's comfort flow.
TUnite* AjouteTerminal(TLocal& l, const TBaseDiffuseur* d, int ligne, double debit = -1)
{
    // A null d makes a terminal of a family the base does not have; it then gets no copied line
    // and no inputs.
    TUnite* u = Construit::Unite(l, d ? d->id_fam : 987654);
    if (d) {
        const TBaseTerminalLigne* source = d->lignes.Items(ligne);
        // Copying the line gives the terminal the dimensions it is matched on later; tests that
        // need a mismatch change them afterwards.
        u->TerminalLigne()->CopyFrom(source);
        THypotheseCalcul h = InitHypotheseCalcul();
        h.psens_air = d->Utilisation == 3 ? 3 : 1;
        // Pose 6 becomes 2, 5 becomes 1, and other values pass unchanged.
        h.ppose = d->Pose == 6 ? 2 : d->Pose == 5 ? 1 : d->Pose;
        // A negative debit means the line's comfort flow; 0 or 0.5 is taken as given.
        h.pDebit = debit >= 0 ? debit : source->debit_confort;
        u->SetHypotheses(h);
    }
    // What the file gave: figures that the recomputation must replace.
    u->TerminalLigne()->indicateurs->vk = -1;
    // These marks come after CopyFrom, so that figures copied from the base cannot pass for
    // recomputed ones.
    u->TerminalLigne()->indicateurs->calculok = false;
    return u;
}

TLocal* AjouteLocal(TProjet& p)
{
    return Construit::LocalSeul(p);
}

} // namespace

TEST(ProjetRecalcul, ProjectWithoutTerminalsIsFine)
{
    RecalculEnv env;
    TProjet p;
    AjouteLocal(p);
    // Starts with text in it, to show that the call empties the list instead of adding to it.
    QString liste = QStringLiteral("left over");
    EXPECT_TRUE(p.RecalculDesUnitesApresOuvertureProjet(liste));
    EXPECT_TRUE(liste.isEmpty());
}

TEST(ProjetRecalcul, AvailableFamilyGetsItsLineRecomputed)
{
    RecalculEnv env;
    TBaseDiffuseur* d = env.Diffuseur();
    ASSERT_NE(d, nullptr);
    TProjet p;
    TLocal* l = AjouteLocal(p);
    TUnite* u = AjouteTerminal(*l, d, 1);
    QString liste;
    const bool ok = p.RecalculDesUnitesApresOuvertureProjet(liste);
    EXPECT_TRUE(liste.isEmpty());
    // The terminal's line now holds the base line's figures under the terminal's own inputs.
    const TBaseTerminalLigne* ligne = d->lignes.Items(1);
    EXPECT_EQ(u->TerminalLigne()->D_mm, ligne->D_mm);
    EXPECT_EQ(u->TerminalLigne()->L_mm, ligne->L_mm);
    EXPECT_EQ(u->TerminalLigne()->H_mm, ligne->H_mm);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, ligne->indicateurs->vk);
    // Equality alone would also hold if both figures were zero.
    EXPECT_GT(u->TerminalLigne()->indicateurs->vk, 0.0);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->calculok, ligne->indicateurs->calculok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(u->TerminalLigne()->indicateurs->calculok);
}

TEST(ProjetRecalcul, AnInvalidLineMakesTheResultFalse)
{
    RecalculEnv env;
    TBaseDiffuseur* d = env.Diffuseur();
    ASSERT_NE(d, nullptr);
    TProjet p;
    TLocal* l = AjouteLocal(p);
    // A flow of hardly anything fails the user's criteria.
    TUnite* u = AjouteTerminal(*l, d, 0, 0.5);
    // This one is valid at its comfort flow, so a single bad terminal is enough to make the whole
    // result false.
    AjouteTerminal(*l, d, 1);
    QString liste;
    EXPECT_FALSE(p.RecalculDesUnitesApresOuvertureProjet(liste));
    EXPECT_FALSE(u->TerminalLigne()->indicateurs->calculok);
    EXPECT_TRUE(liste.isEmpty());
}

TEST(ProjetRecalcul, FamiliesNotSoldOrGoneAreListed)
{
    RecalculEnv env;
    // Fixes the label of the missing families, so the expected text does not depend on the
    // language.
    ScopedMessage autre(MessagesTraduits::lb_Autre, QStringLiteral("Other"));
    TBaseDiffuseur* vendu = env.Diffuseur(0);
    TBaseDiffuseur* nonVendu = env.Diffuseur(1);
    ASSERT_NE(vendu, nullptr);
    ASSERT_NE(nonVendu, nullptr);
    // Changed only after both lookups: Diffuseur skips articles not sold in country 1, so rank 1
    // would otherwise name another article.
    nonVendu->is_pays[1] = false;
    TProjet p;
    TLocal* l1 = AjouteLocal(p);
    TLocal* l2 = AjouteLocal(p);
    TUnite* garde = AjouteTerminal(*l1, nonVendu, 0);
    AjouteTerminal(*l1, nullptr, 0); // family no longer in the base
    AjouteTerminal(*l1, nonVendu, 1);
    AjouteTerminal(*l2, vendu, 0);
    AjouteTerminal(*l2, nonVendu, 0);
    AjouteTerminal(*l2, nullptr, 0);
    const int dAvant = garde->TerminalLigne()->D_mm;
    QString liste;
    p.RecalculDesUnitesApresOuvertureProjet(liste);
    // The family once however many terminals, the missing ones once at the end, LF CR between.
    EXPECT_EQ(liste, QStringLiteral("- ") + GetLibelleFamille(nonVendu->id_fam) + QStringLiteral("\n\r- Other"));
    // Those terminals keep their line.
    EXPECT_EQ(garde->TerminalLigne()->indicateurs->vk, -1);
    EXPECT_EQ(garde->TerminalLigne()->D_mm, dAvant);
    // A debug-only article counts as not sold in the client version only.
    nonVendu->is_pays[1] = true;
    nonVendu->isdebugonly = true;
    p.RecalculDesUnitesApresOuvertureProjet(liste);
    EXPECT_TRUE(liste.startsWith(QStringLiteral("- ") + GetLibelleFamille(nonVendu->id_fam)));
    // Outside the client version the debug-only article counts as sold, which leaves only the
    // missing family. The destructor of env restores the mode.
    ModeExecution = 0;
    p.RecalculDesUnitesApresOuvertureProjet(liste);
    EXPECT_EQ(liste, QStringLiteral("- Other"));
}

TEST(ProjetRecalcul, LineOfOtherDimensionsIsLeftAlone)
{
    RecalculEnv env;
    TBaseDiffuseur* d = env.Diffuseur();
    ASSERT_NE(d, nullptr);
    TProjet p;
    TLocal* l = AjouteLocal(p);
    TUnite* u = AjouteTerminal(*l, d, 0);
    // No line is expected to have this D_mm. Finding no line of the same dimensions does not make
    // the result false here, unlike the linear lengths that no int holds.
    u->TerminalLigne()->D_mm = 77777;
    QString liste;
    EXPECT_TRUE(p.RecalculDesUnitesApresOuvertureProjet(liste));
    EXPECT_EQ(u->TerminalLigne()->D_mm, 77777);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, -1);
}

TEST(ProjetRecalcul, LinearProductMatchesOnTheTerminalsOwnLength)
{
    RecalculEnv env;
    TBaseDiffuseur* d = env.Diffuseur();
    ASSERT_NE(d, nullptr);
    // Taken as a linear product: the catalogue lengths no longer count, the terminal's does.
    d->is_flag_lineaire = true;
    TProjet p;
    TLocal* l = AjouteLocal(p);
    TUnite* u = AjouteTerminal(*l, d, 1);
    THypotheseCalcul h = u->Hypotheses();
    // 1234.9 gives 1234, which matches the L_mm set below; rounding would give 1235 and no match.
    h.pLongueur_mm = 1234.9; // truncated, not rounded
    u->SetHypotheses(h);
    u->TerminalLigne()->L_mm = 1234;
    // A wrong value on purpose: the recomputation must replace it with the length, 1234.
    u->TerminalLigne()->LExt_mm = 5;
    TUnite* autre = AjouteTerminal(*l, d, 1);
    autre->SetHypotheses(h);
    autre->TerminalLigne()->L_mm = 1500; // another length than the terminal's: no line matches

    // The last line of the terminal's section wins.
    const TBaseTerminalLigne* derniere = nullptr;
    // There is no break, so a later match replaces an earlier one. L_mm is not compared, since the
    // catalogue length does not count for a linear product.
    for (const TBaseTerminalLigne* ligne : d->lignes)
        if (ligne->D_mm == u->TerminalLigne()->D_mm && ligne->H_mm == u->TerminalLigne()->H_mm)
            derniere = ligne;
    ASSERT_NE(derniere, nullptr);

    QString liste;
    p.RecalculDesUnitesApresOuvertureProjet(liste);
    EXPECT_TRUE(liste.isEmpty());
    EXPECT_EQ(u->TerminalLigne()->L_mm, 1234);
    EXPECT_EQ(u->TerminalLigne()->LExt_mm, 1234);
    EXPECT_EQ(u->TerminalLigne()->D_mm, derniere->D_mm);
    EXPECT_EQ(u->TerminalLigne()->H_mm, derniere->H_mm);
    EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, derniere->indicateurs->vk);
    EXPECT_NE(u->TerminalLigne()->indicateurs->vk, -1);
    EXPECT_EQ(autre->TerminalLigne()->L_mm, 1500);
    EXPECT_EQ(autre->TerminalLigne()->indicateurs->vk, -1);
}

// A linear terminal whose length is no whole number of millimetres an int holds (a damaged file)
// matches no line: reported as not valid, its stored length and line left as they were.
TEST(ProjetRecalcul, LinearLengthBeyondAnyLineIsReportedAndKept)
{
    RecalculEnv env;
    TBaseDiffuseur* d = env.Diffuseur();
    ASSERT_NE(d, nullptr);
    d->is_flag_lineaire = true;
    // 2147483648 and -2147483649 lie one beyond each end of a 32-bit int, and 4294967296 would
    // wrap to 0. Converting such values or NaN to int is undefined in C++, so the range has to be
    // checked before the conversion.
    for (double longueur : {4294967296.0, 2147483648.0, -2147483649.0, 1e308, -1e308, std::nan("")}) {
        TProjet p;
        TLocal* l = AjouteLocal(p);
        TUnite* u = AjouteTerminal(*l, d, 1);
        THypotheseCalcul h = u->Hypotheses();
        h.pLongueur_mm = longueur;
        u->SetHypotheses(h);
        const int lu = u->TerminalLigne()->L_mm;
        QString liste;
        // Starts true, so that a call that throws before assigning also fails the check below.
        bool ok = true;
        EXPECT_NO_THROW(ok = p.RecalculDesUnitesApresOuvertureProjet(liste)) << longueur;
        EXPECT_FALSE(ok) << longueur;
        EXPECT_TRUE(liste.isEmpty()) << longueur;
        EXPECT_EQ(u->TerminalLigne()->L_mm, lu) << longueur;
        EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, -1) << longueur;
        // NaN differs from itself, so an equality check could not show that it was kept.
        if (std::isnan(longueur))
            EXPECT_TRUE(std::isnan(u->Hypotheses().pLongueur_mm));
        else
            EXPECT_EQ(u->Hypotheses().pLongueur_mm, longueur);
    }
}

TEST(ProjetRecalcul, SlotSettingOutsideTheMatrixIsReportedNotThrown)
{
    RecalculEnv env;
    TBaseDiffuseur* fentes = nullptr;
    // Searched by hand because Diffuseur does not select on adjustable slots.
    for (TBaseArticle* a : BaseTechCourante->articles) {
        auto* d = dynamic_cast<TBaseDiffuseur*>(a);
        if (d && d->is_diffuseur_fentes_reglables && d->isOkForPays(1, true)) {
            fentes = d;
            break;
        }
    }
    ASSERT_NE(fentes, nullptr) << "the demo base has an adjustable-slot diffuser";
    ASSERT_NE(BaseTechCourante->Matrice, nullptr);
    const int rows = BaseTechCourante->Matrice->lignes.Count();
    // Settings count from 1, so 0 and rows + 1 are the nearest values outside: with 8 rows, 1 to 8
    // are inside and 9 is not.
    for (int config : {0, -3, rows + 1, 100000}) {
        TProjet p;
        TLocal* l = AjouteLocal(p);
        TUnite* u = AjouteTerminal(*l, fentes, 0);
        u->SetNumConfigFentesReglables(config);
        QString liste;
        bool ok = true;
        EXPECT_NO_THROW(ok = p.RecalculDesUnitesApresOuvertureProjet(liste)) << config;
        EXPECT_FALSE(ok) << config;
        EXPECT_TRUE(liste.isEmpty()) << config;
    }
    // A setting the matrix holds computes as before.
    TProjet p;
    TLocal* l = AjouteLocal(p);
    TUnite* u = AjouteTerminal(*l, fentes, 0);
    u->SetNumConfigFentesReglables(1);
    QString liste;
    EXPECT_NO_THROW(p.RecalculDesUnitesApresOuvertureProjet(liste));
    // Only the figure is checked, not the bool, because the point is that a computation took
    // place.
    EXPECT_GT(u->TerminalLigne()->indicateurs->vk, 0.0);
}
