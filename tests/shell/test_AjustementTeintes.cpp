// The RAL shades of the options page carry their number before their name: in every language, each
// shade chosen shows whole in its combo, on the default tab of a project without terminals and in
// the panel of a selected terminal, and the window keeps its 1280 pixels.
#include "FenetreDemarree.h"

#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "selection/TfrmOptionsTerminaux.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace
{

// Chooses each shade of every shown shade combo in turn; the shades that do not show whole.
int EssaieTeintes(QWidget* page, QStringList& coupees)
{
    int essayees = 0;
    for (QComboBox* cb : page->findChildren<QComboBox*>()) {
        if (!cb->isVisibleTo(page) || cb->findText(QStringLiteral("RAL "), Qt::MatchStartsWith) < 0)
            continue;
        const QSignalBlocker bloque(cb);
        const int avant = cb->currentIndex();
        for (int i = 0; i < cb->count(); ++i) {
            if (!cb->itemText(i).startsWith(QStringLiteral("RAL ")))
                continue;
            cb->setCurrentIndex(i);
            ++essayees;
            for (const TMalAjuste& m : ControlesMalAjustes(page))
                if (m.texte.startsWith(QStringLiteral("RAL ")))
                    coupees << m.Ligne(19);
        }
        cb->setCurrentIndex(avant);
    }
    return essayees;
}

TEST(AjustementTeintes, EveryShadeShowsWholeInItsComboInEveryLanguage)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString pourquoi;
    TProjet* exemple = ImporteFichierEchange(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"),
                                             SessionCourante, -1, DataModuleQuilmo, &pourquoi);
    ASSERT_NE(exemple, nullptr) << pourquoi.toStdString();
    TProjet sansTerminal(SessionCourante);
    ASSERT_NE(frmOptionsTerminaux, nullptr);
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const char* code = CodesLangues[static_cast<size_t>(langue)];
        f.W->ChangeLangue(SystemeCourant->CurrentCountry(), langue);
        QStringList coupees;

        ProjetCourant = &sansTerminal;
        f.W->AfficheForm(19, false);
        QTest::qWait(50);
        EXPECT_GE(EssaieTeintes(frmOptionsTerminaux->lyParent(), coupees), 8) << code << " default tab";
        f.W->AfficheForm(1, false);

        ProjetCourant = exemple;
        f.W->AfficheForm(19, false);
        QTest::qWait(50);
        // A ceiling diffuser: its options include the shade.
        frmOptionsTerminaux->CarteClick(0);
        QTest::qWait(50);
        ASSERT_EQ(frmOptionsTerminaux->Panneau().NombreSelectionnes(), 1) << code;
        EXPECT_GE(EssaieTeintes(frmOptionsTerminaux->lyParent(), coupees), 8) << code << " panel";
        EXPECT_EQ(f.W->width(), 1280) << code;
        frmOptionsTerminaux->CarteClick(0);
        f.W->AfficheForm(1, false);

        for (const QString& c : coupees)
            ADD_FAILURE() << code << " " << c.toStdString();
    }
    ProjetCourant = nullptr;
}

} // namespace
