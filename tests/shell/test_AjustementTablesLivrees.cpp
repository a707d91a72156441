// Every page and panel the walk reaches, offscreen at 1280 x 800, in each of the 17 languages of the
// shipped tables, with the example project open: every label and button caption fits its widget.
// Among them the placement, no-go, room management and selection pages, the options page with each
// card selected, the tree's action menu and its panels, the print panel idle, printing, after a
// failure and after a report written, the mail panel, the quote's save dialog, the update question,
// the installer's download panel, and the message boxes met on the way.
#include "FenetreDemarree.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

namespace
{

// One test per language: each takes seconds, and they run side by side.
class AjustementTablesLivrees : public ::testing::TestWithParam<int>
{
};

TEST_P(AjustementTablesLivrees, EveryCaptionFits)
{
    const int langue = GetParam();
    ScopedEnv ressource("QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/"));
    // each language from a first start, as the command line does
    TempHome maison;
    QStringList misfits;
    QString erreur;
    ASSERT_TRUE(VerifieAjustement(langue, QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), misfits,
                                  erreur))
        << erreur.toStdString();
    EXPECT_TRUE(misfits.isEmpty()) << misfits.size() << " misfits\n" << misfits.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Langues, AjustementTablesLivrees, ::testing::Range(1, NbLangues + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CodesLangues[static_cast<size_t>(i.param)]);
                         });

} // namespace
