// What the room management page shows, without a window: the summary, the cards and the slot
// groups, against the demo catalogue and the page's own jet model.
#include "editing/TGestionLocal.h"

#include "airflow/PorteesJetsGraphique.h"
#include "airflow/TGraphique.h"
#include "catalogue/TBaseDiffuseur.h"
#include "BaseDemo.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "common/QStringLisible.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_units.h"
#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_jets.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// French messages, the catalogue as the current one, no session, for the life of the object.
class Contexte
{
public:
    Contexte()
    {
        for (const auto& e : MessagesTraduits::Liste())
            FMessages.push_back(*e.texte);
        TTranslation t;
        t.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
        t.TranslateLesMessages(1);
        FBase = BaseTechCourante;
        BaseTechCourante = &Base();
        FSession = SessionCourante;
        SessionCourante = nullptr;
    }
    ~Contexte()
    {
        size_t i = 0;
        for (const auto& e : MessagesTraduits::Liste())
            *e.texte = FMessages[i++];
        BaseTechCourante = FBase;
        SessionCourante = FSession;
    }

private:
    std::vector<QString> FMessages;
    TBaseTech* FBase = nullptr;
    TSession* FSession = nullptr;
};

// The matrix row of `fentes` slots in `groupes` groups (the first for any number below 0).
int Reglage(int fentes, int groupes)
{
    for (int i = 0; i < Base().Matrice->lignes.Count(); ++i) {
        const auto* r = Base().Matrice->lignes.Items(i);
        if (r->nb_fente == fentes && (groupes < 0 || r->config_count == groupes))
            return i + 1;
    }
    ADD_FAILURE() << fentes << " slots in " << groupes << " groups";
    return -1;
}

// A terminal placed as the program places it, its line computed at its inputs; ceiling terminals
// blow down from the ceiling, the others from the left wall.
TUnite* Pose(TLocal& l, int idFam, int D, int L, int H, double debit, bool plafond, int sens = 1)
{
    TBaseDiffuseur* d = Famille(idFam);
    TUnite* u = Construit::Unite(l, idFam);
    THypotheseCalcul h = InitHypotheseCalcul();
    h.psens_air = sens;
    h.ppose = plafond ? 2 : 1;
    h.pDebit = debit;
    h.pVT = 0.25;
    h.pIsEffetParoi = plafond;
    if (d->is_flag_lineaire)
        h.pLongueur_mm = L;
    d->CalculeIndicateurs(h, true);
    const TBaseTerminalLigne* c = d->GetLigneFromDim(D, d->is_flag_lineaire ? d->lignes.Items(0)->L_mm : L, H);
    EXPECT_NE(c, nullptr) << idFam << " " << D << " " << L << " " << H;
    u->TerminalLigne()->CopyFrom(c);
    if (d->is_flag_lineaire)
        u->TerminalLigne()->L_mm = u->TerminalLigne()->LExt_mm = L;
    u->SetHypotheses(h);
    u->SetFormeJetDAir(d->FormeJetDair);
    const double face1 = (D > 0 ? D : L) / 1000.0, face2 = (D > 0 ? D : (d->is_diffuseur_fentes_reglables ? 0.1 : H / 1000.0));
    if (plafond) {
        u->SetNormale3D(TNormale3D(0, 0, -1));
        u->SetCentre(TPoint3DQuilmo(0.5 * l.ListeUnites().Count() - 1.5, 0, l.Hauteur_Native() / 2 - 0.04));
        u->SetDimXReele(face1);
        u->SetDimYReele(face2);
        u->SetDimZReele(0.08);
    } else {
        u->SetNormale3D(TNormale3D(1, 0, 0));
        u->SetCentre(TPoint3DQuilmo(-l.Longueur_Native() / 2 + 0.04, 0, 0.5));
        u->SetDimXReele(0.08);
        u->SetDimYReele(face1);
        u->SetDimZReele(face2);
    }
    if (d->is_diffuseur_fentes_reglables) {
        u->SetNombreFentesReglables(c->H_mm);
        u->SetNumConfigFentesReglables(Reglage(c->H_mm, -1));
    }
    return u;
}

class GestionLocal : public ::testing::Test
{
protected:
    Contexte contexte;
    TProjet projet{nullptr};
    TLocal* local = Construit::LocalSeul(projet);
    TCartesUnites cartes;

    void SetUp() override
    {
        local->SetLongueur_Native(8);
        local->SetLargeur_Native(6);
        local->SetHauteur_Native(3);
        local->SetTemperatureInterieureHiver_Native(20);
        local->SetTemperatureSoufflageHiver_Native(30);
        local->SetTemperatureInterieureEte_Native(26);
        local->SetTemperatureSoufflageEte_Native(16);
    }
    const std::vector<TCarteUnite>& Remplit(TUnitesAffichage u = {})
    {
        cartes.Remplit(projet, *local, &Base(), u);
        return cartes.Cartes();
    }
};

TUnitesAffichage EnPieds()
{
    TUnitesAffichage u;
    u.longueur = 2;
    u.petiteLongueur = 2;
    u.surface = 2;
    u.vitesse = 2;
    u.debit = 4;
    return u;
}

// Throws of the single jet of terminal i, winter then summer, from a model of the test's own.
std::pair<double, double> PorteesModele(const TProjet& p, const TLocal& l, int i)
{
    TGraphique g(CreeSourceJetsCatalogue(&Base()));
    TPorteesJetsGraphique portees(g, p);
    portees.ChargeLocal(l);
    return {portees.PorteeJet(i, 0, 2), portees.PorteeJet(i, 0, 1)};
}

int PorteesJets(const TProjet& p, const TLocal& l)
{
    TGraphique g(CreeSourceJetsCatalogue(&Base()));
    TPorteesJetsGraphique portees(g, p);
    portees.ChargeLocal(l);
    return portees.NombreJets(0);
}

} // namespace

TEST_F(GestionLocal, SummaryOfAnEmptyRoomAndOfOneWithoutVolume)
{
    local->SetNomLocal(QStringLiteral("Salle A"));
    local->SetTypeLocal(3);
    local->SetNrdbA(35);
    local->SetCoefSabine(0.25);
    TResumeLocal r = ResumeLocal(*local, {});
    EXPECT_EQ(r.nom, QStringLiteral("Salle A"));
    EXPECT_EQ(r.description, MessagesTraduits::lb_typelocal + QStringLiteral(" : ") + MessagesTraduits::lb_bureaux);
    EXPECT_EQ(r.infos[5], MessagesTraduits::lb_debitsoufflage + QStringLiteral(" (") + MessagesTraduits::lb_ciblepose +
                              QStringLiteral(") = 0 / 0 m³/h").replace(QStringLiteral("m³/h"), LibelleDebit(2)));
    EXPECT_EQ(r.infos[10], MessagesTraduits::lb_tauxbrassage + QStringLiteral(" = 0,00 Vol/h"));
    EXPECT_EQ(r.infos[11], MessagesTraduits::lb_puissancecalo + QStringLiteral(" = 0,00 W"));
    EXPECT_EQ(r.infos[9], MessagesTraduits::lb_nr + QStringLiteral(" = 35 dB(A)"));
    EXPECT_EQ(r.infos[7], MessagesTraduits::lb_coefsabine + QStringLiteral(" = 0,25"));
    EXPECT_TRUE(r.infos[2].isEmpty());
    // No terminal: no level at the listening point.
    EXPECT_FALSE(r.acoustiqueDisponible);
    EXPECT_TRUE(r.global.isEmpty());

    local->SetTypeLocal(14);
    local->SetHauteur_Native(0);
    Pose(*local, 3, 0, 400, 150, 300, false);
    r = ResumeLocal(*local, {});
    EXPECT_EQ(r.description, MessagesTraduits::lb_typeinconnu);
    EXPECT_EQ(r.infos[10], MessagesTraduits::lb_tauxbrassage + QStringLiteral(" = - Vol/h"));
    // Powers from native temperatures whatever the unit; cooling is negative.
    TUnitesAffichage f;
    f.temperature = 2;
    r = ResumeLocal(*local, f);
    EXPECT_EQ(r.infos[11], MessagesTraduits::lb_puissancecalo + QStringLiteral(" = ") + FormatFixed(300 * 0.34 * 10, 2) +
                               QStringLiteral(" W"));
    EXPECT_EQ(r.infos[12], MessagesTraduits::lb_puissancefrigo + QStringLiteral(" = ") + FormatFixed(300 * 0.34 * -10, 2) +
                               QStringLiteral(" W"));
    EXPECT_TRUE(r.infos[3].contains(FormatFixed(ConvertTemperature(20.0, 1, 2), 2)));
}

// The global level is compared unrounded with the target: a level that rounds to the target but
// lies above it is red.
TEST_F(GestionLocal, SoundTableAndTheTargetColour)
{
    Pose(*local, 3, 0, 400, 150, 450, false);
    Pose(*local, 1, 0, 300, 300, 400, true);
    const TBaseSpectreOctave niveaux = local->NiveauAcoustiqueAuPointDEcoute_dB();
    const TBaseSpectreOctave a = PondereOctavesA(niveaux);
    const double g = SommeNiveauxDb(a);
    ASSERT_TRUE(std::isfinite(g));
    double energie = 0;
    for (size_t b = 1; b <= 8; ++b)
        energie += std::pow(10.0, a[b] / 10);
    EXPECT_NEAR(g, 10 * std::log10(energie), 1e-9);
    ASSERT_GT(std::fabs(g - std::round(g)), 0.01);
    const struct
    {
        int nr;
        bool rouge;
    } cas[] = {{static_cast<int>(std::floor(g)), true}, {static_cast<int>(std::ceil(g)), false},
               {static_cast<int>(std::round(g)), g > std::round(g)}};
    for (const auto& c : cas) {
        local->SetNrdbA(c.nr);
        const TResumeLocal r = ResumeLocal(*local, {});
        EXPECT_TRUE(r.acoustiqueDisponible);
        EXPECT_EQ(r.globalAuDessusNr, c.rouge) << g << " against " << c.nr;
        EXPECT_EQ(r.global, FloatToStrArrondi(0, g));
        EXPECT_EQ(r.db[4], FloatToStrArrondi(0, niveaux[5]));
        EXPECT_EQ(r.dbA[0], FloatToStrArrondi(0, a[1]));
    }
}

TEST_F(GestionLocal, CardTextsByKindAndDirection)
{
    TUnite* grille = Pose(*local, 3, 0, 400, 150, 450, false);
    TUnite* rond = Pose(*local, 8, 160, 0, 0, 300, false);
    TUnite* reprise = Pose(*local, 7, 0, 400, 150, 300, false, 3);
    TUnite* fentes = Pose(*local, 5, 0, 300, 8, 150, true);
    grille->SetSelected(true);
    const auto& c = Remplit();
    ASSERT_EQ(c.size(), 4u);
    const QString mm = LibellePetiteLongueur(1);
    EXPECT_EQ(c[0].dimensions, QStringLiteral("%1=400 %3, %2=150 %3").arg(MessagesTraduits::lb_L, MessagesTraduits::lb_H, mm));
    EXPECT_EQ(c[1].dimensions, QStringLiteral("%1=160 %2").arg(MessagesTraduits::lb_diametre, mm));
    EXPECT_EQ(c[3].dimensions, QStringLiteral("%1=300 %4, %2=%5 %4, %3=8")
                                   .arg(MessagesTraduits::lb_L, MessagesTraduits::lb_H, MessagesTraduits::lb_nbfentes, mm)
                                   .arg(fentes->TerminalLigne()->HExt_mm));
    EXPECT_EQ(c[0].debit, QStringLiteral("%1 %2 = 450 %3").arg(MessagesTraduits::lb_debit, MessagesTraduits::lb_soufflage,
                                                                 LibelleDebit(2)));
    EXPECT_EQ(c[2].debit, QStringLiteral("%1 %2 = 300 %3").arg(MessagesTraduits::lb_debit, MessagesTraduits::lb_reprise,
                                                                 LibelleDebit(2)));
    EXPECT_EQ(c[0].pose, QStringLiteral("%1 : %2").arg(MessagesTraduits::lb_pose, MessagesTraduits::lb_pose_mur));
    EXPECT_EQ(c[3].pose, QStringLiteral("%1 : %2").arg(MessagesTraduits::lb_pose, MessagesTraduits::lb_pose_plafond));
    EXPECT_EQ(c[0].titre, GetLibelleFamille(3));
    EXPECT_TRUE(c[0].selectionnee);
    EXPECT_FALSE(c[1].selectionnee);
    EXPECT_TRUE(c[0].ligneValide);
    EXPECT_EQ(c[0].pdc, Format(QStringLiteral("%s=%.0f %s"), {MessagesTraduits::lb_pdc, grille->TerminalLigne()->indicateurs->pdc,
                                                              LibellePression(1)}));
    // Supply shows Ak, Vk, Lt and Tm; return none.
    EXPECT_EQ(c[0].ak, Format(QStringLiteral("%s=%.4f %s"), {MessagesTraduits::lb_Ak, grille->TerminalLigne()->indicateurs->Ak,
                                                             LibelleSurface(1)}));
    EXPECT_TRUE(c[0].lt.startsWith(QStringLiteral("Lt")));
    EXPECT_TRUE(c[0].tm.startsWith(MessagesTraduits::lb_tm));
    for (const QString* s : {&c[2].ak, &c[2].vk, &c[2].lt, &c[2].tm})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_FALSE(c[2].pdc.isEmpty());
    // Slot diffuser: the groups are read in the panel.
    EXPECT_TRUE(c[3].plusInfos);
    EXPECT_EQ(c[3].ak, MessagesTraduits::lb_Ak + u'=');
    EXPECT_TRUE(c[3].tm.isEmpty());
    EXPECT_FALSE(c[0].plusInfos);
    // Combined supply and return: both directions named, joined by one "&" as the label shows it.
    reprise->Hypotheses().psens_air = 8;
    EXPECT_EQ(cartes.Carte(*reprise, 2).debit,
              QStringLiteral("%1 %2 & %3 = 300 %4")
                  .arg(MessagesTraduits::lb_debit, MessagesTraduits::lb_soufflage, MessagesTraduits::lb_reprise, LibelleDebit(2)));
    (void)rond;
}

// A card's texts in its information area: the size right of the name when both fit, else the
// first text under it; every figure at its own width, in order, a full row going on to the next;
// nothing ever past the area's width, so nothing is cut. Every character is 10 px wide here.
TEST(DisposeCarte, EveryFigureAtItsOwnWidthRowsWrapNothingCut)
{
    const auto mesure = [](const QString& t, bool gras) { return static_cast<int>(t.size()) * (gras ? 12 : 10); };
    TCarteUnite c;
    c.titre = QStringLiteral("Grille de soufflage");
    c.dimensions = QStringLiteral("L=400 mm, H=150 mm");  // 18 bold characters: 216 + 2
    c.debit = QStringLiteral("Débit soufflage = 450 m³/h");
    c.pose = QStringLiteral("Pose : mur");
    c.lw = QStringLiteral("Lw=31 dB(A)");
    c.pdc = QStringLiteral("Perte de charge=12 Pa");
    c.ak = QStringLiteral("Ak=0,0123 m²");
    c.vk = QStringLiteral("Vk=2,5 m/s");
    c.lt = QStringLiteral("Lt (W/S)=2,35/2,40 m");
    c.tm = QStringLiteral("Tm (W/S)=0,12/0,15");
    using T = TTexteCarte;
    struct Cas
    {
        int largeur;
        bool dimEnTitre;
        int lignes;
    };
    const Cas cas[] = {{2000, true, 3}, {600, true, 4}, {300, true, 8}, {250, false, 9}, {120, false, 10}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.largeur);
        const TDispositionCarte d = DisposeCarte(c, k.largeur, mesure);
        EXPECT_EQ(d.lignes, k.lignes);
        EXPECT_EQ(d.textes[static_cast<size_t>(T::Dimensions)].y() == 0, k.dimEnTitre);
        EXPECT_EQ(d.largeurNom, k.dimEnTitre ? k.largeur - 218 - 5 : k.largeur);
        const QString* textes[] = {&c.dimensions, &c.debit, &c.pose, &c.lw, &c.pdc, &c.ak, &c.vk, &c.lt, &c.tm};
        QRect avant;
        for (int t = 0; t < NB_TEXTES_CARTE; ++t) {
            const QRect r = d.textes[static_cast<size_t>(t)];
            EXPECT_EQ(r.width(), mesure(*textes[t], t == 0) + 2) << t;
            // Only a text wider than the whole area may pass its edge, on a row of its own.
            if (r.width() <= k.largeur) {
                EXPECT_LE(r.right() + 1, k.largeur) << t;
            } else {
                EXPECT_EQ(r.x(), 0) << t;
            }
            EXPECT_LT(r.bottom(), d.Hauteur()) << t;
            // In reading order, never over the one before.
            if (t > 1 || (t == 1 && !k.dimEnTitre)) {
                EXPECT_TRUE(r.y() > avant.y() || (r.y() == avant.y() && r.x() > avant.right())) << t;
            }
            if (t > 0 || !k.dimEnTitre)
                avant = r;
        }
        // The sound and jet figures start a row of their own.
        EXPECT_EQ(d.textes[static_cast<size_t>(T::Lw)].x(), 0);
    }
    // A slot diffuser's pictures follow Ak, Vk and Lt; empty texts take no room.
    c.plusInfos = true;
    c.tm.clear();
    const TDispositionCarte d = DisposeCarte(c, 2000, mesure);
    EXPECT_EQ(d.textes[static_cast<size_t>(T::Vk)].x(),
              d.textes[static_cast<size_t>(T::Ak)].right() + 1 + LARGEUR_PLUS_INFO_CARTE + 12);
    EXPECT_EQ(d.textes[static_cast<size_t>(T::Tm)].width(), 0);
}

// A summary line wraps between the words of its caption only: "= value", a figure and its unit,
// "value / value" and the slash of a unit hold together (no-break spaces, a word joiner).
TEST(ValeursInsecables, AFigureAndItsUnitStayOnOneLine)
{
    const QString n = QString(QChar(0x00A0)), j = QString(QChar(0x2060));
    const struct
    {
        QString ligne, attendu;
    } cas[] = {
        {QStringLiteral("Débit de soufflage (cible / posé) = 2400 / 2400 m³/h"),
         QStringLiteral("Débit de soufflage (cible / posé)") + n + "=" + n + "2400" + n + "/" + n + "2400" + n + "m³/" + j + "h"},
        {QStringLiteral("Température intérieure Hiver = 19,00°C, Été = 26,00°C"),
         QStringLiteral("Température intérieure Hiver") + n + "=" + n + "19,00°C, Été" + n + "=" + n + "26,00°C"},
        {QStringLiteral("Taux de brassage = - Vol/h"), QStringLiteral("Taux de brassage") + n + "=" + n + "- Vol/" + j + "h"},
        {QStringLiteral("Puissance frigorifique = -7344,00 W"),
         QStringLiteral("Puissance frigorifique") + n + "=" + n + "-7344,00" + n + "W"},
        {QStringLiteral("Coefficient de Sabine = 0,15"), QStringLiteral("Coefficient de Sabine") + n + "=" + n + "0,15"},
        {QString(), QString()},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ValeursInsecables(c.ligne), c.attendu) << c.ligne.toStdString();
}

// Ticks made through the cards reach their terminals, and a refill reads them back from there.
TEST_F(GestionLocal, SelectionLivesInTheTerminalsAndTheirCards)
{
    for (int i = 0; i < 3; ++i)
        Pose(*local, 3, 0, 400, 150, 450, false);
    Remplit();
    cartes.SelectionneTout(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(local->ListeUnites().Items(i)->Selected()) << i;
        EXPECT_TRUE(cartes.Cartes()[static_cast<size_t>(i)].selectionnee) << i;
    }
    cartes.Selectionne(1, false);
    cartes.Selectionne(3, false); // past the end: nothing
    cartes.Selectionne(-1, false);
    EXPECT_FALSE(local->ListeUnites().Items(1)->Selected());
    EXPECT_FALSE(cartes.Cartes()[1].selectionnee);
    const auto& c = Remplit();
    EXPECT_TRUE(c[0].selectionnee);
    EXPECT_FALSE(c[1].selectionnee);
    EXPECT_TRUE(c[2].selectionnee);
}

// One throw when both seasons agree within a millimetre, both otherwise, winter first; Tm from the
// native throw and area whatever the display units.
TEST_F(GestionLocal, ThrowsPerSeasonAndTmTheSameInFeet)
{
    // Coefficients whose powers do not cancel in another length unit, as a maker's may be.
    struct Coefficient
    {
        TBaseDiffuseur* A = Famille(3);
        double avant = A->K_TMA;
        Coefficient() { A->K_TMA = 0.7; }
        ~Coefficient() { A->K_TMA = avant; }
    } coefficient;
    Pose(*local, 3, 0, 400, 150, 450, false); // wall grille: the seasons differ
    Pose(*local, 8, 160, 0, 0, 60, false);
    const auto& c = Remplit();
    const TBaseDiffuseur* A = Famille(3);
    const TUnite* g = local->ListeUnites().Items(0);
    const auto [ltH, ltE] = PorteesModele(projet, *local, 0);
    ASSERT_FALSE(std::fabs(ltH - ltE) < 0.001) << "the fixture needs two seasons";
    const double ak = g->TerminalLigne()->indicateurs->Ak;
    const double tmH = TemperatureRatioTM(ltH, ak, 0.25, *A), tmE = TemperatureRatioTM(ltE, ak, 0.25, *A);
    EXPECT_EQ(c[0].lt, Format(QStringLiteral("Lt (%s/%s)=%.2f/%.2f %s"),
                              {MessagesTraduits::lb_smallhiver, MessagesTraduits::lb_smallete, ltH, ltE, LibelleLongueur(1)}));
    EXPECT_EQ(c[0].tm, Format(QStringLiteral("%s (%s/%s)=%.2f/%.2f"),
                              {MessagesTraduits::lb_tm, MessagesTraduits::lb_smallhiver, MessagesTraduits::lb_smallete, tmH, tmE}));
    const QString tmMetres = c[0].tm;
    const auto& f = Remplit(EnPieds());
    EXPECT_EQ(f[0].tm, tmMetres);
    EXPECT_TRUE(f[0].lt.contains(FormatFixed(ConvertLongueur(ltH, 1, 2), 2))) << f[0].lt.toStdString();
    EXPECT_TRUE(f[0].ak.contains(LibelleSurface(2)));

    // The same throw in both seasons: one Lt and one Tm; a throw of 0.01 m or less gives Tm 0.
    TCarteUnite une = cartes.Carte(*local->ListeUnites().Items(1), 1);
    const auto [h1, e1] = PorteesModele(projet, *local, 1);
    if (std::fabs(h1 - e1) < 0.001) {
        EXPECT_FALSE(une.lt.contains(MessagesTraduits::lb_smallete)) << une.lt.toStdString();
    }
    EXPECT_DOUBLE_EQ(TemperatureRatioTM(0.01, ak, 0.25, *A), 0.0);
    // A terminal the model knows no jet for reads the line's throw, the same for both seasons.
    TUnite* ajout = Pose(*local, 3, 0, 400, 150, 450, false);
    TCarteUnite seule = cartes.Carte(*ajout, 2);
    EXPECT_EQ(seule.lt, Format(QStringLiteral("Lt=%.2f %s"), {ConvertLongueur(ajout->TerminalLigne()->indicateurs->lt, 1, 2),
                                                             LibelleLongueur(2)}));
    EXPECT_EQ(seule.tm, Format(QStringLiteral("%s=%.2f"),
                               {MessagesTraduits::lb_tm, TemperatureRatioTM(ajout->TerminalLigne()->indicateurs->lt,
                                                                            ajout->TerminalLigne()->indicateurs->Ak, 0.25, *A)}));
}

TEST_F(GestionLocal, AFamilyGoneAndABrokenCardLeaveTheOthersBuilt)
{
    Pose(*local, 3, 0, 400, 150, 450, false);
    TUnite* casse = Pose(*local, 3, 0, 400, 150, 450, false);
    TUnite* parti = Pose(*local, 3, 0, 400, 150, 450, false);
    Pose(*local, 8, 160, 0, 0, 300, false);
    parti->SetIdFam(987654);
    parti->SetSelected(true);
    casse->TerminalLigne()->indicateurs.reset(); // a damaged line
    const auto& c = Remplit();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_TRUE(c[1].enErreur);
    EXPECT_FALSE(c[0].enErreur);
    EXPECT_FALSE(c[3].enErreur);
    EXPECT_FALSE(c[3].ak.isEmpty());
    EXPECT_EQ(c[2].titre, MessagesTraduits::lb_Autre);
    EXPECT_FALSE(c[2].familleConnue);
    EXPECT_TRUE(c[2].abrege.isEmpty());
    EXPECT_TRUE(c[2].selectionnee);
    EXPECT_EQ(c[2].lw, MessagesTraduits::lb_Lw + QStringLiteral("= - "));
    EXPECT_EQ(c[2].pdc, MessagesTraduits::lb_pdc + QStringLiteral("= - "));
    EXPECT_EQ(c[2].lt, QStringLiteral("Lt= - "));
    EXPECT_FALSE(c[2].dimensions.isEmpty());
}

// Slot groups for the terminal's own inputs, one column per group; the terminal's line and air
// direction are left as they were, and a catalogue line another terminal computed last is no input.
TEST_F(GestionLocal, SlotGroupsReadWithoutWritingTheTerminal)
{
    const struct
    {
        int fentes, groupes;
        int L;
        double debit;
    } cas[] = {{8, 1, 300, 150}, {8, 2, 300, 150}, {12, 3, 450, 260}};
    for (const auto& k : cas) {
        TProjet p(nullptr);
        TLocal* l = Construit::LocalSeul(p);
        l->SetHauteur_Native(3);
        TUnite* t = Pose(*l, 5, 0, k.L, k.fentes, k.debit, true, 8);
        t->SetNumConfigFentesReglables(Reglage(k.fentes, k.groupes));
        // Another terminal of the family at another flow computed last.
        TUnite* autre = Pose(*l, 5, 0, k.L, k.fentes, k.debit + 90, true);
        autre->SetNumConfigFentesReglables(Reglage(k.fentes, 2));
        const auto avant = std::make_unique<TBaseTerminalLigne>();
        avant->CopyFrom(t->TerminalLigne());
        cartes.Remplit(p, *l, &Base(), {});
        const std::optional<TGroupesFentes> g = cartes.GroupesFentes(0);
        ASSERT_TRUE(g) << k.groupes << " jets " << PorteesJets(p, *l) << " row " << t->NumConfigFentesReglables();
        ASSERT_EQ(static_cast<int>(g->groupes.size()), k.groupes);
        const auto* M = Base().Matrice->lignes.Items(t->NumConfigFentesReglables() - 1);
        EXPECT_EQ(g->schema, M->nom_schema);
        // The figures the recalculation at opening gives for t.
        TBaseDiffuseur* A = Famille(5);
        A->CalculeIndicateurs(t->Hypotheses(), true);
        const int n = A->lignes.IndexOf(A->GetLigneFromDim(0, k.L, k.fentes)) + 1;
        Base().CalculePorteeEtLwDiffuseurReglable(A, n, t->NumConfigFentesReglables(), t->Hypotheses());
        for (int i = 1; i <= k.groupes; ++i) {
            double pAk = -1, vk = 0, lt = -1;
            GetLtAkVkDeLigne(A->lignes.Items(n - 1), i, pAk, vk, lt);
            const QString lettre = M->config[static_cast<size_t>(i)].lettre;
            EXPECT_EQ(g->groupes[i - 1].lettre, lettre);
            // The texts show the letter in the current language (R/L outside French).
            EXPECT_EQ(g->groupes[i - 1].ak,
                      Format(QStringLiteral("%s%s=%.4f %s"), {MessagesTraduits::lb_Ak, LettresFentes(lettre),
                                                              DimensionMmVersMetres(false, pAk, 1000.0), LibelleSurface(1)}));
            EXPECT_EQ(g->groupes[i - 1].vk,
                      Format(QStringLiteral("%s%s=%.1f %s"), {MessagesTraduits::lb_Vk, LettresFentes(lettre), vk, LibelleVitesse(1)}));
            EXPECT_FALSE(g->groupes[i - 1].tm.isEmpty());
        }
        // Make the catalogue line hold the other terminal's results: the panel is not fooled.
        A->CalculeIndicateurs(autre->Hypotheses(), true);
        Base().CalculePorteeEtLwDiffuseurReglable(A, n, autre->NumConfigFentesReglables(), autre->Hypotheses());
        const std::optional<TGroupesFentes> encore = cartes.GroupesFentes(0);
        ASSERT_TRUE(encore);
        EXPECT_EQ(encore->groupes[0].vk, g->groupes[0].vk);
        EXPECT_EQ(t->Hypotheses().psens_air, 8);
        EXPECT_EQ(t->TerminalLigne()->indicateurs->vk, avant->indicateurs->vk);
        EXPECT_EQ(t->TerminalLigne()->indicateurs->pdc, avant->indicateurs->pdc);
        EXPECT_EQ(t->TerminalLigne()->indicateurs->calculok, avant->indicateurs->calculok);
        EXPECT_EQ(t->TerminalLigne()->indicateurs->pAk1, avant->indicateurs->pAk1);
    }
}

TEST_F(GestionLocal, SlotGroupsOfACombinedDiffuserHaveHalfTheArea)
{
    TUnite* t = Pose(*local, 5, 0, 300, 8, 150, true);
    Remplit();
    const std::optional<TGroupesFentes> simple = cartes.GroupesFentes(0);
    TBaseDiffuseur* A = Famille(5);
    A->IsCombined = true;
    const std::optional<TGroupesFentes> combine = cartes.GroupesFentes(0);
    A->IsCombined = false;
    ASSERT_TRUE(simple && combine);
    auto valeur = [](const QString& s) {
        return s.section(u'=', 1).section(u' ', 0, 0).replace(u',', u'.').toDouble();
    };
    EXPECT_NEAR(valeur(combine->groupes[0].ak), valeur(simple->groupes[0].ak) / 2, 0.0001);
    (void)t;
}

// A setting outside the matrix, a size the catalogue lacks, or fewer model jets than groups: "-"
// on the card, no more-info picture, and the panel stays closed.
TEST_F(GestionLocal, SlotSettingsThatCannotBeRead)
{
    TUnite* horsMatrice = Pose(*local, 5, 0, 300, 8, 150, true);
    horsMatrice->SetNumConfigFentesReglables(99999);
    TUnite* sansLigne = Pose(*local, 5, 0, 300, 8, 150, true);
    sansLigne->TerminalLigne()->L_mm = 313;
    TUnite* bon = Pose(*local, 5, 0, 300, 8, 150, true);
    const auto& c = Remplit();
    for (int i : {0, 1}) {
        EXPECT_FALSE(c[i].plusInfos) << i;
        EXPECT_EQ(c[i].lt, QStringLiteral("Lt= - ")) << i;
        EXPECT_FALSE(cartes.GroupesFentes(i)) << i;
    }
    EXPECT_TRUE(c[2].plusInfos);
    EXPECT_TRUE(cartes.GroupesFentes(2));
    EXPECT_FALSE(cartes.GroupesFentes(7));
    // Two groups asked of a model loaded with one.
    bon->SetNumConfigFentesReglables(Reglage(8, 2));
    EXPECT_FALSE(cartes.Carte(*bon, 2).plusInfos);
    EXPECT_FALSE(cartes.GroupesFentes(2));
}

// The room's flows, target and placed, keep the decimals of the flow unit.
TEST_F(GestionLocal, SummaryFlowsKeepTheDecimalsOfTheirUnit)
{
    struct Cas
    {
        int unite;
        const char* texte; // 1440 m³/h target, nothing placed
    };
    const Cas cas[] = {{1, "400 / 0"}, {2, "1440 / 0"}, {3, "0,400 / 0,000"}, {4, "848 / 0"}};
    local->SetDebitSoufflage_Native(1440);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite);
        TUnitesAffichage u;
        u.debit = c.unite;
        const TResumeLocal r = ResumeLocal(*local, u);
        EXPECT_EQ(r.infos[5], MessagesTraduits::lb_debitsoufflage + QStringLiteral(" (") + MessagesTraduits::lb_ciblepose +
                                  QStringLiteral(") = ") + QString::fromLatin1(c.texte) + u' ' + LibelleDebit(c.unite));
    }
}
