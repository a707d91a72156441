// The example project shipped in examples/ is what a new user opens first: it imports with the real
// reader, computes against the demo catalogue, and is drawn as a designer would draw it. Every
// terminal runs within its product line's flow range, the flows placed are the rooms' flows, wall
// grilles hold their jets to the ceiling, no jet throws beyond the wall or the jet it meets, room
// types are the rooms' names, and the real residual-velocity search finds a draught-free room in
// both seasons.
#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "catalogue/u_selectionSimple.h"
#include "common/TestEnv.h"
#include "editing/TNavigateurProjets.h"
#include "model/FolderTree.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TStructureAccessoire.h"
#include "model/TStructureOption.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "platform/NumberRoutines.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The example imported and read again from the file the import wrote, as opening it would.
class ProjetExemple : public ::testing::Test
{
protected:
    void SetUp() override
    {
        systeme.SetCurrentCountry(1);
        base->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"),
                           QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1, true);
        oldBase = BaseTechCourante;
        oldSession = SessionCourante;
        oldSysteme = SystemeCourant;
        oldMode = ModeExecution;
        BaseTechCourante = base.get();
        SessionCourante = &session;
        SystemeCourant = &systeme;
        ModeExecution = 2;
        nav = std::make_unique<TNavigateurProjets>(arbre, &session, &module);
        TCompteRendu cr;
        p = nav->ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), &cr);
        ASSERT_NE(p, nullptr) << cr.details.toStdString();
        EXPECT_TRUE(cr.ok);
        p->ListeBatiments().Clear();
        ASSERT_TRUE(nav->OuvreProjet(p).ok);
        QString indisponibles;
        EXPECT_TRUE(p->RecalculDesUnitesApresOuvertureProjet(indisponibles));
        EXPECT_TRUE(indisponibles.isEmpty()) << indisponibles.toStdString();
    }

    void TearDown() override
    {
        nav.reset();
        BaseTechCourante = oldBase;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        ModeExecution = oldMode;
    }

    std::vector<TLocal*> Locaux() const
    {
        std::vector<TLocal*> r;
        for (TBatiment* b : p->ListeBatiments())
            for (TLocal* l : b->ListeLocaux())
                r.push_back(l);
        return r;
    }

    TLocal* Local(const QString& nom) const
    {
        for (TLocal* l : Locaux())
            if (l->NomLocal() == nom)
                return l;
        return nullptr;
    }

    TBaseDiffuseur* Diffuseur(const TUnite* u) const
    {
        return dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(u->IdFam()));
    }

    TempHome home;
    TSession session;
    TSysteme systeme;
    TDataModuleQuilmo module;
    FolderTree arbre;
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    std::unique_ptr<TNavigateurProjets> nav;
    TProjet* p = nullptr;
    TBaseTech* oldBase = nullptr;
    TSession* oldSession = nullptr;
    TSysteme* oldSysteme = nullptr;
    int oldMode = 0;
};

std::string Nom(const TLocal* l, const TUnite* u)
{
    return (l->NomLocal() + QStringLiteral(" terminal %1 family %2").arg(u->NumUnite()).arg(u->IdFam())).toStdString();
}

TEST_F(ProjetExemple, EveryJetShapeOfTheCatalogueComputesInIt)
{
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ListeBatiments().Count(), 2);
    EXPECT_GE(p->CombienDeLocauxDansLeProjet(), 4);
    QSet<int> formesCatalogue, formesProjet;
    for (TBaseArticle* a : base->articles)
        if (auto* d = dynamic_cast<TBaseDiffuseur*>(a))
            formesCatalogue.insert(d->FormeJetDair);
    int zones = 0;
    for (TLocal* l : Locaux()) {
        zones += l->ListeInterdits().Count();
        for (TUnite* u : l->ListeUnites()) {
            TBaseDiffuseur* d = Diffuseur(u);
            ASSERT_NE(d, nullptr) << u->IdFam();
            formesProjet.insert(d->FormeJetDair);
            ASSERT_NE(u->TerminalLigne()->indicateurs, nullptr);
            EXPECT_TRUE(u->TerminalLigne()->indicateurs->calculok) << Nom(l, u);
        }
    }
    EXPECT_EQ(formesProjet, formesCatalogue);
    EXPECT_GE(zones, 2);
    // The 3D page's road test opens the hall for its two helicoidal terminals.
    TLocal* hall = Local(QStringLiteral("Salle de sport"));
    ASSERT_NE(hall, nullptr);
    int helicoidaux = 0;
    for (TUnite* u : hall->ListeUnites())
        helicoidaux += Diffuseur(u)->FormeJetDair == 4;
    EXPECT_EQ(helicoidaux, 2);
}

TEST_F(ProjetExemple, EveryTerminalRunsWithinItsLineAndRoomsGetTheirFlows)
{
    ASSERT_NE(p, nullptr);
    for (TLocal* l : Locaux()) {
        double soufflage = 0, reprise = 0;
        for (TUnite* u : l->ListeUnites()) {
            TBaseDiffuseur* d = Diffuseur(u);
            ASSERT_NE(d, nullptr);
            const THypotheseCalcul& h = u->Hypotheses();
            TBaseTerminalLigne* ligne = d->GetLigneFromDim(u->TerminalLigne()->D_mm, u->TerminalLigne()->L_mm,
                                                           u->TerminalLigne()->H_mm);
            ASSERT_NE(ligne, nullptr) << Nom(l, u);
            // A linear product's range is per metre.
            const double q = d->GetQParM(h.pDebit, h.pLongueur_mm);
            EXPECT_GE(q, ligne->Qmin) << Nom(l, u);
            EXPECT_LE(q, ligne->Qmax) << Nom(l, u);
            (h.psens_air == 3 ? reprise : soufflage) += h.pDebit;
        }
        EXPECT_DOUBLE_EQ(soufflage, l->DebitSoufflage_Native()) << l->NomLocal().toStdString();
        EXPECT_DOUBLE_EQ(reprise, l->DebitExtraction_Native()) << l->NomLocal().toStdString();
    }
}

TEST_F(ProjetExemple, RoomTypesAreTheRoomsNames)
{
    ASSERT_NE(p, nullptr);
    TApplicationsVentil applications;
    ASSERT_TRUE(applications.LoadFromCsvApplications(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/")));
    for (TLocal* l : Locaux()) {
        const TApplicationVentil* a = applications.FindApplication(l->TypeLocal());
        ASSERT_NE(a, nullptr) << l->NomLocal().toStdString();
        const QString type = a->GetLibelleLangue(1);
        EXPECT_TRUE(l->NomLocal().contains(type, Qt::CaseInsensitive))
            << l->NomLocal().toStdString() << " has the type " << type.toStdString();
    }
}

// The room's limit is in dB(A): its type's recommended level in dB(A), not the NR figure beside it.
TEST_F(ProjetExemple, SoundLimitIsTheRoomTypesLevelInDbA)
{
    ASSERT_NE(p, nullptr);
    TApplicationsVentil applications;
    ASSERT_TRUE(applications.LoadFromCsvApplications(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/")));
    for (TLocal* l : Locaux()) {
        const TApplicationVentil* a = applications.FindApplication(l->TypeLocal());
        ASSERT_NE(a, nullptr) << l->NomLocal().toStdString();
        EXPECT_GT(a->NiveaudBA(), 0) << l->NomLocal().toStdString();
        EXPECT_EQ(l->NrdbA(), a->NiveaudBA()) << l->NomLocal().toStdString() << " (NR " << a->Nr() << ")";
    }
}

// What the option tables offer for one characteristic of one article.
struct OffreCarac
{
    bool obligatoire = false;
    QSet<QString> valeurs;
};

// The characteristics of article `code`: the terminal table and the RAL shades its colour
// characteristic names, or the accessory table.
QMap<QString, OffreCarac> OffresArticle(const TLignesKmat& kmat, int code, bool terminal)
{
    QMap<QString, OffreCarac> offres;
    if (code <= 0)
        return offres;
    const QString article = QString::number(code);
    QStringList nums;
    if (terminal)
        kmat.LoadListeNumCaracTerminalFromCodeArticle(article, nums);
    else
        kmat.LoadListeNumCaracAccessoireFromCodeArticle(article, nums);
    for (const QString& num : nums) {
        OffreCarac& o = offres[num];
        bool premiere = true;
        auto ajoute = [&](const TLigneKmat* l) {
            if (premiere)
                o.obligatoire = l->Oblig == QLatin1String("X");
            premiere = false;
            o.valeurs.insert(l->Id_Cond);
        };
        for (const TLigneKmat* l : terminal ? kmat.LignesKmatTerminaux() : kmat.LignesKmatAccessoires())
            if (l->Num_Arti == article && l->Num_Carac == num)
                ajoute(l);
        if (terminal)
            for (const TLigneKmat* l : kmat.LignesKmatRal())
                if (l->Num_Carac == num)
                    ajoute(l);
    }
    return offres;
}

// An option list against its article's characteristics: exactly one option each, a value offered,
// an obligatory one ticked (an unticked option is not ordered).
void VerifieListeOptions(const QMap<QString, OffreCarac>& offres, const TObjectList<TStructureOption>& options,
                         const std::string& qui)
{
    QSet<QString> vues;
    for (const TStructureOption* o : options) {
        const std::string carac = o->NUM_CARAC.toStdString();
        EXPECT_TRUE(offres.contains(o->NUM_CARAC)) << qui << ": characteristic " << carac << " is not the article's";
        EXPECT_FALSE(vues.contains(o->NUM_CARAC)) << qui << ": characteristic " << carac << " twice";
        vues.insert(o->NUM_CARAC);
        if (!offres.contains(o->NUM_CARAC))
            continue;
        const OffreCarac& offre = offres[o->NUM_CARAC];
        EXPECT_TRUE(offre.valeurs.contains(o->ID_COND))
            << qui << ": characteristic " << carac << " = \"" << o->ID_COND.toStdString()
            << "\", a value no table offers";
        EXPECT_TRUE(o->Checked || !offre.obligatoire)
            << qui << ": obligatory characteristic " << carac << " not ticked";
    }
    for (auto it = offres.cbegin(); it != offres.cend(); ++it)
        EXPECT_TRUE(vues.contains(it.key())) << qui << ": characteristic " << it.key().toStdString() << " missing"
                                             << (it->obligatoire ? " (obligatory)" : "");
}

// Every terminal and every accessory of every room, ticked or not, against the shipped option tables.
TEST_F(ProjetExemple, OptionsAreExactlyWhatTheTablesOfferTheirArticles)
{
    ASSERT_NE(p, nullptr);
    const TLignesKmat kmat(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    ASSERT_GT(kmat.LignesKmatTerminaux().Count(), 0);
    ASSERT_GT(kmat.LignesKmatAccessoires().Count(), 0);
    int configurables = 0, accessoires = 0;
    for (TLocal* l : Locaux())
        for (TUnite* u : l->ListeUnites()) {
            const TBaseDiffuseur* d = Diffuseur(u);
            ASSERT_NE(d, nullptr) << Nom(l, u);
            // ordered as its configurable code, or as its size's own code when it names no X and Y
            int code = 0;
            if (!u->Hypotheses().pIsGammeStandard && d->code_configurable > 0) {
                code = d->code_configurable;
                if (d->Id_Carac_X.isEmpty() && d->Id_Carac_Y.isEmpty() && u->TerminalLigne()->code_KAMAT > 0)
                    code = u->TerminalLigne()->code_KAMAT;
            }
            const QMap<QString, OffreCarac> offres = OffresArticle(kmat, code, true);
            configurables += !offres.isEmpty();
            VerifieListeOptions(offres, u->ListeOptionsTerminal(), Nom(l, u));
            for (const TStructureAccessoire* acc : u->ListeAccessoires()) {
                const std::string qui = Nom(l, u) + " accessory " + acc->IdFam.toStdString();
                const TBaseArticle* a = base->GetArticleByIdFam(StrToIntSecurise(acc->IdFam));
                ASSERT_NE(a, nullptr) << qui;
                ++accessoires;
                VerifieListeOptions(OffresArticle(kmat, a->code_configurable, false), acc->ListeOptionsAccessoire, qui);
            }
        }
    EXPECT_GE(configurables, 30);
    EXPECT_GE(accessoires, 30);
}

// A terminal placed later in the example takes the project's default options: no value there that the
// tables do not offer for its characteristic, and every obligatory characteristic of the example's
// articles ticked there.
TEST_F(ProjetExemple, DefaultOptionsOfTheProjectAreOnesTheTablesOffer)
{
    ASSERT_NE(p, nullptr);
    const TLignesKmat kmat(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    struct Liste
    {
        const char* nom;
        const TObjectList<TStructureOption>& options;
        std::vector<const TObjectList<TLigneKmat>*> tables;
    };
    const Liste listes[] = {
        {"terminal", p->ListeOptionsTerminal(), {&kmat.LignesKmatTerminaux(), &kmat.LignesKmatRal()}},
        {"accessory", p->ListeOptionsAccessoire(), {&kmat.LignesKmatAccessoires()}},
    };
    for (const Liste& liste : listes) {
        QSet<QString> vues;
        for (const TStructureOption* o : liste.options) {
            const std::string quoi = std::string(liste.nom) + " default " + o->NUM_CARAC.toStdString();
            EXPECT_FALSE(vues.contains(o->NUM_CARAC)) << quoi << " twice";
            vues.insert(o->NUM_CARAC);
            bool offerte = false;
            for (const TObjectList<TLigneKmat>* table : liste.tables)
                for (const TLigneKmat* l : *table)
                    offerte = offerte || (l->Num_Carac == o->NUM_CARAC && l->Id_Cond == o->ID_COND);
            EXPECT_TRUE(offerte) << quoi << " = \"" << o->ID_COND.toStdString() << "\", a value no table offers";
        }
    }
    auto cochee = [](const TObjectList<TStructureOption>& options, const QString& num) {
        for (const TStructureOption* o : options)
            if (o->NUM_CARAC == num)
                return o->Checked;
        return false;
    };
    int obligatoires = 0;
    for (TLocal* l : Locaux())
        for (TUnite* u : l->ListeUnites()) {
            const TBaseDiffuseur* d = Diffuseur(u);
            ASSERT_NE(d, nullptr) << Nom(l, u);
            const int code = d->Id_Carac_X.isEmpty() && d->Id_Carac_Y.isEmpty() && u->TerminalLigne()->code_KAMAT > 0
                                 ? u->TerminalLigne()->code_KAMAT
                                 : d->code_configurable;
            const QMap<QString, OffreCarac> offres = OffresArticle(kmat, code, true);
            for (auto it = offres.cbegin(); it != offres.cend(); ++it)
                if (it->obligatoire) {
                    ++obligatoires;
                    EXPECT_TRUE(cochee(p->ListeOptionsTerminal(), it.key()))
                        << Nom(l, u) << ": obligatory " << it.key().toStdString() << " not among the ticked defaults";
                }
            for (const TStructureAccessoire* acc : u->ListeAccessoires()) {
                const TBaseArticle* a = base->GetArticleByIdFam(StrToIntSecurise(acc->IdFam));
                ASSERT_NE(a, nullptr) << Nom(l, u);
                const QMap<QString, OffreCarac> offresAcc = OffresArticle(kmat, a->code_configurable, false);
                for (auto it = offresAcc.cbegin(); it != offresAcc.cend(); ++it)
                    if (it->obligatoire) {
                        ++obligatoires;
                        EXPECT_TRUE(cochee(p->ListeOptionsAccessoire(), it.key()))
                            << Nom(l, u) << " accessory " << acc->IdFam.toStdString() << ": obligatory "
                            << it.key().toStdString() << " not among the ticked defaults";
                    }
            }
        }
    EXPECT_GT(obligatoires, 0);
}

// Jets of a wall grille hold to the ceiling only when the grille's top is within 0.3 m of it.
TEST_F(ProjetExemple, WallGrillesHoldTheirJetsToTheCeiling)
{
    ASSERT_NE(p, nullptr);
    int grilles = 0;
    for (TLocal* l : Locaux())
        for (TUnite* u : l->ListeUnites())
            if (Diffuseur(u)->AbregeLogiciel == QLatin1String("LDW")) {
                ++grilles;
                const double sousPlafond = l->Hauteur_Native() / 2 - (u->Centre().Z + u->DimZReele() / 2);
                EXPECT_LE(sousPlafond, 0.3) << Nom(l, u);
                EXPECT_GE(sousPlafond, 0.0) << Nom(l, u);
            }
    EXPECT_GE(grilles, 1);
}

// Horizontal directions a supply terminal blows in: a wall terminal along its normal; on the
// ceiling, slot diffusers across their slots, the others all round (the four axes).
std::vector<TMyPoint3D> Directions(TUnite* u, const TBaseDiffuseur* d)
{
    const TNormale3D n = u->Normale3D();
    if (std::abs(n.Z) < 0.5)
        return {TMyPoint3D{n.X, n.Y, 0}};
    if (d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes) {
        if (u->DimXReele() >= u->DimYReele())
            return {{0, 1, 0}, {0, -1, 0}};
        return {{1, 0, 0}, {-1, 0, 0}};
    }
    return {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
}

// A jet's throw (to 0.25 m/s) stops before the wall ahead and before the middle of the distance to
// a terminal ahead blowing back at it.
TEST_F(ProjetExemple, NoThrowRunsBeyondTheWallOrTheJetItMeets)
{
    ASSERT_NE(p, nullptr);
    for (TLocal* l : Locaux()) {
        const double demiX = l->Longueur_Native() / 2, demiY = l->Largeur_Native() / 2;
        for (TUnite* u : l->ListeUnites()) {
            TBaseDiffuseur* d = Diffuseur(u);
            if (u->Hypotheses().psens_air != 1)
                continue;
            // A slot diffuser blows one jet per group of slots.
            const TBaseTerminalLigneIndicateurs& ind = *u->TerminalLigne()->indicateurs;
            double lt = ind.lt;
            if (d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes)
                lt = std::max({ind.lt1, ind.lt2, ind.lt3, ind.lt4});
            ASSERT_GT(lt, 0.0) << Nom(l, u);
            const TPoint3DQuilmo& c = u->Centre();
            for (const TMyPoint3D& dir : Directions(u, d)) {
                double libre = dir.X != 0 ? demiX - c.X * dir.X : demiY - c.Y * dir.Y;
                for (TUnite* v : l->ListeUnites()) {
                    if (v == u || v->Hypotheses().psens_air != 1)
                        continue;
                    const double dx = v->Centre().X - c.X, dy = v->Centre().Y - c.Y;
                    const double devant = dx * dir.X + dy * dir.Y;
                    const double travers = std::abs(dx * dir.Y - dy * dir.X);
                    if (devant <= 0 || travers > 1.0)
                        continue;
                    for (const TMyPoint3D& w : Directions(v, Diffuseur(v)))
                        if (w.X == -dir.X && w.Y == -dir.Y)
                            libre = std::min(libre, devant / 2);
                }
                EXPECT_LE(lt, libre) << Nom(l, u) << " towards " << dir.X << "," << dir.Y;
            }
        }
    }
}

// The real residual-velocity search on the model, winter and summer.
TEST_F(ProjetExemple, ResidualVelocityIsDraughtFreeInBothSeasons)
{
    ASSERT_NE(p, nullptr);
    struct Cas
    {
        const char* local;
        double vrMax; // m/s
    };
    // A room's Vr is never below what its own target Vt gives: the restaurant's 0.25 m/s reads 0.27 in
    // summer.
    const Cas cas[] = {
        {"Salle de classe 1", 0.25},
        {"Restaurant scolaire", 0.30},
        {"Plateau de bureaux", 0.25},
        {"Salle de sport", 0.40},
    };
    for (const Cas& c : cas) {
        TLocal* l = Local(QString::fromUtf8(c.local));
        ASSERT_NE(l, nullptr) << c.local;
        TGraphique g(CreeSourceJetsCatalogue(base.get()));
        const std::vector<TResultatRechercheVr> r = CalcVrPourImpressionLocal(g, *p, *l);
        ASSERT_EQ(r.size(), 2u) << c.local;
        for (const TResultatRechercheVr& x : r) {
            const char* saison = x.Saison == 2 ? "winter" : "summer";
            EXPECT_EQ(x.Issue, TIssueRechercheVr::Stockee) << c.local << " " << saison;
            EXPECT_LE(x.Vr, c.vrMax) << c.local << " " << saison;
            RecordProperty(std::string(c.local) + " " + saison, QString::number(x.Vr, 'f', 3).toStdString());
        }
        EXPECT_FALSE(l->VrHiverIncorrecte()) << c.local;
        EXPECT_FALSE(l->VrEteIncorrecte()) << c.local;
    }
}

} // namespace
