// The example project shipped in examples/ imports with the real reader and computes against the
// demo catalogue: two buildings, terminals of every jet shape, eight plain-jet grilles in one room,
// two helicoidal diffusers in the gymnasium, a forbidden zone.
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "common/TestEnv.h"
#include "editing/TNavigateurProjets.h"
#include "model/FolderTree.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ProjetExemple, ImportsAndEveryTerminalComputesWithTheDemoCatalogue)
{
    TempHome home;
    TSession session;
    TSysteme systeme;
    systeme.SetCurrentCountry(1);
    TDataModuleQuilmo module;
    FolderTree arbre;
    auto base = std::make_unique<TBaseTech>();
    base->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"),
                       QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1, true);
    TBaseTech* oldBase = BaseTechCourante;
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    const int oldMode = ModeExecution;
    BaseTechCourante = base.get();
    SessionCourante = &session;
    SystemeCourant = &systeme;
    ModeExecution = 2;

    TNavigateurProjets nav(arbre, &session, &module);
    TCompteRendu cr;
    TProjet* p = nav.ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), &cr);
    ASSERT_NE(p, nullptr) << cr.details.toStdString();
    EXPECT_TRUE(cr.ok);

    // Read again from the file the import wrote, as opening it would.
    p->ListeBatiments().Clear();
    ASSERT_TRUE(nav.OuvreProjet(p).ok);
    EXPECT_EQ(p->ListeBatiments().Count(), 2);
    EXPECT_GE(p->CombienDeLocauxDansLeProjet(), 4);

    QString indisponibles;
    EXPECT_TRUE(p->RecalculDesUnitesApresOuvertureProjet(indisponibles));
    EXPECT_TRUE(indisponibles.isEmpty()) << indisponibles.toStdString();

    QSet<int> formesCatalogue, formesProjet;
    for (TBaseArticle* a : base->articles)
        if (auto* d = dynamic_cast<TBaseDiffuseur*>(a))
            formesCatalogue.insert(d->FormeJetDair);
    int zones = 0;
    bool huitJetsPlans = false, deuxHelicoidaux = false;
    for (TBatiment* b : p->ListeBatiments())
        for (TLocal* l : b->ListeLocaux()) {
            zones += l->ListeInterdits().Count();
            QMap<int, int> parFamille;
            for (TUnite* u : l->ListeUnites()) {
                auto* d = dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(u->IdFam()));
                ASSERT_NE(d, nullptr) << u->IdFam();
                formesProjet.insert(d->FormeJetDair);
                ++parFamille[u->IdFam()];
                ASSERT_NE(u->TerminalLigne()->indicateurs, nullptr);
                EXPECT_TRUE(u->TerminalLigne()->indicateurs->calculok)
                    << l->NomLocal().toStdString() << " family " << u->IdFam();
            }
            if (l->ListeUnites().Count() == 8 && parFamille.size() == 1)
                huitJetsPlans = true;
            if (parFamille.value(4) == 2)
                deuxHelicoidaux = true;
        }
    EXPECT_EQ(formesProjet, formesCatalogue);
    EXPECT_TRUE(huitJetsPlans);
    EXPECT_TRUE(deuxHelicoidaux);
    EXPECT_GE(zones, 1);

    BaseTechCourante = oldBase;
    SessionCourante = oldSession;
    SystemeCourant = oldSysteme;
    ModeExecution = oldMode;
}

} // namespace
