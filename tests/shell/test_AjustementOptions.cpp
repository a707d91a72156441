// The options page of the example project in every language: with a terminal selected, the panel
// beside the cards keeps the window at its 1280 pixels and no caption of the page is cut.
#include "FenetreDemarree.h"

#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "selection/TfrmOptionsTerminaux.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace
{

TEST(AjustementOptions, ASelectedTerminalsPanelFitsThePageInEveryLanguage)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString pourquoi;
    TProjet* projet = ImporteFichierEchange(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"),
                                            SessionCourante, -1, DataModuleQuilmo, &pourquoi);
    ASSERT_NE(projet, nullptr) << pourquoi.toStdString();
    ProjetCourant = projet;
    f.W->AfficheProjetDansTree(projet);
    ASSERT_NE(frmOptionsTerminaux, nullptr);
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const char* code = CodesLangues[static_cast<size_t>(langue)];
        f.W->ChangeLangue(SystemeCourant->CurrentCountry(), langue);
        f.W->AfficheForm(19, false);
        QTest::qWait(50);
        // The slot diffuser: it has a plenum box to offer, with long names in some languages.
        frmOptionsTerminaux->CarteClick(5);
        QTest::qWait(50);
        ASSERT_EQ(frmOptionsTerminaux->Panneau().NombreSelectionnes(), 1) << code;
        EXPECT_EQ(f.W->width(), 1280) << code;
        for (const TMalAjuste& m : ControlesMalAjustes(frmOptionsTerminaux->lyParent()))
            ADD_FAILURE() << code << " " << m.Ligne(19).toStdString();
        frmOptionsTerminaux->CarteClick(5);
        f.W->AfficheForm(1, false);
    }
}

} // namespace
