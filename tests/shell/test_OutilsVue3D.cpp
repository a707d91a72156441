// The 3D page's tools column has a fixed width beside the view: whatever the language, each tool's
// caption fits its button, and the residual-velocity search's caption its label.
#include "model/MessagesTraduits.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"
#include "vue3d/TfrmVue3D.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSet>
#include <QToolButton>

#include <vector>

namespace
{

// The shipped tables in one language while it lives; the messages as they were afterwards.
class Langue
{
public:
    explicit Langue(int langue)
    {
        for (const auto& e : MessagesTraduits::Liste())
            FAnciens.push_back(*e.texte);
        FTraduction.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
        FTraduction.TranslateLesMessages(langue);
    }
    ~Langue()
    {
        size_t k = 0;
        for (const auto& e : MessagesTraduits::Liste())
            *e.texte = FAnciens[k++];
    }
    TTranslation& Traduction() { return FTraduction; }

private:
    TTranslation FTraduction;
    std::vector<QString> FAnciens;
};

TEST(OutilsVue3D, EveryCaptionFitsTheColumnInEveryLanguage)
{
    QWidget fond; // the main window's page area; it outlives the page, as there
    TfrmVue3D page;
    fond.resize(1280, 800);
    page.lyParent()->setParent(&fond);
    page.lyParent()->setGeometry(0, 0, 1280, 800);
    fond.show();
    auto* outils = page.lyParent()->findChild<QWidget*>(QStringLiteral("TabControl1"));
    auto* retour = page.lyParent()->findChild<QToolButton*>(QStringLiteral("img2d3d"));
    auto* labelVr = page.lyParent()->findChild<QLabel*>(QStringLiteral("LabelVR"));
    ASSERT_TRUE(outils && retour && labelVr);
    QSet<QString> textes;
    for (int l = 1; l <= NbLangues; ++l) {
        Langue langue(l);
        langue.Traduction().SetTextesDesComponents(page.lyParent(), QStringLiteral("frmVue3D"));
        textes.insert(retour->text());
        // The search's caption, idle and while it runs, as the page shows it.
        for (const QString& vr : {MessagesTraduits::lb_rechercherVr, MessagesTraduits::lb_Calcul_VR}) {
            labelVr->setText(vr);
            QCoreApplication::processEvents();
            for (const TMalAjuste& m : ControlesMalAjustes(outils))
                ADD_FAILURE() << CodesLangues[static_cast<size_t>(l)] << " " << m.Ligne(10).toStdString();
        }
    }
    EXPECT_GE(textes.size(), 10) << "the captions were not translated";
}

} // namespace
