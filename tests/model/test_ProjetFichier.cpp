/*
 * Writes projects to XML and reads them back, then compares values, bytes and the session's
 * project list. RemplitProjet builds a project with more decimals than the file keeps, Serialise
 * turns a project into bytes in memory, and Environnement supplies the temporary home, session and
 * data module. Data goes through SaveXmlProjet, then either LoadXmlProjet followed by ReadXml, or
 * ImporteFichierEchange and OuvreProjet, which do the reading themselves. The current session,
 * catalogue and execution mode are globals, so the helper objects swap them in on construction and
 * put the previous values back on destruction.
 */
#include "common/Construit.h"
#include "catalogue/TBaseTech.h"
#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "platform/ProgramVersion.h"

#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Makes a new option on each call without looking for the same number in the list, so two calls
// with one number give two entries.
void AjouteOption(TObjectList<TStructureOption>& liste, const QString& num, const QString& id, bool checked)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = id;
    o->Checked = checked;
    liste.Add(o);
}

// A terminal whose every stored value differs from its default, with values of more decimals than
// the file keeps.
void RemplitUnite(TUnite* u, int k)
{
    // Keeps the family between 1 and 8 whatever k is: k = 15 gives 15 % 8 + 1 = 8.
    u->SetIdFam(k % 8 + 1);
    u->SetCentre(TPoint3DQuilmo(0.1234 * k, -1.5 + 0.01 * k, 1.35));
    u->SetDimXReele(0.6 + 0.001 * k);
    u->SetDimYReele(0.595);
    u->SetDimZReele(0.08);
    // The parity of k picks the axis: odd gives (0, 1, 0) and even gives (0, 0, -1), so
    // neighbouring terminals differ.
    u->SetNormale3D(TNormale3D(0, k % 2 ? 1.0 : 0.0, k % 2 ? 0.0 : -1.0)); // stored as given, not derived
    u->SetNumConfigFentesReglables(k % 3 + 1);
    u->SetNombreFentesReglables(k % 2 ? 8 : -1);
    u->SetFormeJetDAir(k % 7);
    u->SetPhoto(QString::fromUtf8("photo_%1_é.png").arg(k));
    // The 0.004 is below the two decimals of the file, so this angle reads back as exactly 180.
    u->SetRotation(TMyPoint3D{90.0, 180.004, 270.0 * (k % 2)});
    TBaseTerminalLigne& l = *u->TerminalLigne();
    l.NoOrdreFichier = k;
    l.D_mm = 0;
    l.L_mm = 600;
    l.H_mm = 600;
    l.DExt_mm = 0;
    l.LExt_mm = 620;
    l.HExt_mm = 620;
    l.nG = 2;
    l.nD = 3;
    l.debit_confort = 250.456;
    l.pourcent_DC = 20;
    l.Qmin = 100.5;
    l.Qmax = 500.25;
    l.plminAQmax = 1.111;
    l.Plmax = 2.5;
    // The areas need more than four decimals here to show the rounding: 0.012345 becomes 0.0123,
    // and Ak3 below, 0.00355, becomes 0.0036.
    l.Ak_S = 0.012345;
    l.Ak_R = 0.0111;
    l.Ak1 = 0.001;
    l.Ak2 = 0.002;
    l.Ak3 = 0.00355;
    l.Ak4 = 0.0041;
    l.AkV = 0.005;
    l.code_FERT = 1000 + k;
    l.code_KAMAT = 2000 + k;
    l.diffusion_a_voir = 1;
    // The three sets of indicators are separate objects holding the same fields, so each must be
    // filled; one left out would hold defaults and its reading would go unchecked.
    for (TBaseTerminalLigneIndicateurs* ind : {l.indicateurs.get(), l.indicateursReprise.get(), l.indicateursSoufflage.get()}) {
        ind->calculok = true;
        ind->is_dim_standard = k % 2 == 0;
        ind->Ak = 0.0123;
        ind->vk = 3.14159;
        ind->NR = 28.5;
        ind->dbA = 33.3333;
        ind->pdc = 12.345;
        ind->Dplenum1 = 200;
        ind->Dplenum2 = 250;
        ind->L = 1200;
        ind->lt = 4.5;
        ind->lt1 = 1.1;
        ind->lt2 = 2.2;
        ind->lt3 = 3.3;
        ind->lt4 = 4.4;
        ind->ltV = 0.5;
        ind->pAk1 = 0.01;
        ind->pAk2 = 0.02;
        ind->pAk3 = 0.03;
        ind->pAk4 = 0.04;
        ind->pAkV = 0.05;
        ind->vk1 = 2.1;
        ind->vk2 = 2.2;
        ind->vk3 = 2.3;
        ind->vk4 = 2.4;
        ind->vkV = 1.5;
        ind->kChute = 0.75;
        ind->code_article = 3000 + k;
        ind->code_configure = 4000;
        ind->code_configurable = 30010;
    }
    // A reference into the terminal, like the catalogue line above, so the assignments change the
    // terminal directly and nothing has to be set back.
    THypotheseCalcul& h = u->Hypotheses();
    h.pDebit = 321.987;
    h.pIsVkSup2ms = false;
    h.pIsTestAcoustique = true;
    h.pNR = 30;
    h.pDeltaNr = 3;
    h.pIsGammeStandard = true;
    h.psens_air = 8;
    h.pfiltre = 3;
    h.pregistre = 2;
    h.pDeflexionAilettesVert = 1;
    h.pDeflexionHFixe = 2;
    h.pDeflexionHReglable = 2;
    h.pIsJetVertical = true;
    h.ptemperature = -8;
    h.pautreAngle = 3;
    h.pVT = 0.25;
    h.pIsEffetParoi = false;
    h.ppose = 2;
    h.pLongueur_mm = 1500.5;
    h.pAngleBuseVerticalDeg = 15;
    h.pAngleBuseHorizontalDeg = -20;
    AjouteOption(u->ListeOptionsTerminal(), "101", "02", true);
    AjouteOption(u->ListeOptionsTerminal(), "900", "9016", false);
    // The two accessories cover both shapes of the nested list: this one is ticked and has one
    // option, the next has only a family and an empty option list.
    auto* a = new TStructureAccessoire;
    a->IdFam = "402";
    a->Checked = true;
    AjouteOption(a->ListeOptionsAccessoire, "204", "ALU", true);
    u->ListeAccessoires().Add(a);
    auto* b = new TStructureAccessoire;
    b->IdFam = "101";
    u->ListeAccessoires().Add(b);
}

// Builds two buildings of two rooms each. Room r gets 2 + r terminals and r zones, so a building
// has 5 terminals and 1 zone, and the project 10 and 2. Tests rely on these totals when they check
// the numbers given on reading, so a change here moves their expected values.
void RemplitProjet(TProjet& p)
{
    // Markup characters here, a line break in the address and quotes in the comments have to
    // survive being escaped and read again.
    p.SetNomProjet(QString::fromUtf8("École <Jules & Ferry>"));
    p.SetAdresse("1 rue des Lilas\n75000 Paris");
    p.SetReference("REF-42");
    p.SetCommentaires(QString::fromUtf8("Salle \"A\" ; accents éèà"));
    p.SetConfortSol(0.123);
    p.SetShowInfoRegistre(false);
    AjouteOption(p.ListeOptionsTerminal(), "101", "01", true);
    AjouteOption(p.ListeOptionsAccessoire(), "204", "GAL", false);
    for (int b = 0; b < 2; ++b) {
        TBatiment* bat = Construit::Batiment(p, QString("Bâtiment %1").arg(b));
        for (int r = 0; r < 2; ++r) {
            TLocal* l = Construit::Local(*bat, QString("Salle %1.%2").arg(b).arg(r));
            l->SetLongueur(8.456);
            l->SetLargeur(5.0);
            l->SetHauteur(3.0);
            l->SetTypeLocal(7);
            l->SetVt(0.1234);
            l->SetNrdbA(38);
            l->SetDebitExtraction(300.333);
            l->SetDebitSoufflage(450);
            l->SetDebitTransfert(12.5);
            l->SetTemperatureInterieureHiver(20.5);
            l->SetTemperatureInterieureEte(25);
            l->SetTemperatureSoufflageHiver(32);
            l->SetTemperatureSoufflageEte(17.25);
            l->SetCoefSabine(0.25);
            l->SetOreille(TPoint3DQuilmo(0.5, -0.25, -1.5 + 1.5));
            // Half of each room size, with X positive and Y and Z negative. A room read without an
            // origin gets three negative values, so a reader that ignored these elements would be
            // noticed through X.
            l->SetOrigine(TPoint3DQuilmo(8.456 / 2, -2.5, -1.5));
            // The index differs for every terminal of the project: rooms 0 and 1 take 0-1 and 3-5
            // in the first building, then 10-11 and 13-15 in the second. The last terminal
            // therefore has k = 10 + 3 + 2 = 15.
            for (int t = 0; t < 2 + r; ++t)
                RemplitUnite(Construit::Unite(*l), b * 10 + r * 3 + t);
            for (int z = 0; z < r; ++z) {
                TInterdit* i = Construit::Zone(*l);
                i->SetCentre(TPoint3DQuilmo(1.005, -0.5, 0.0));
                i->SetLongueur(1.5);
                i->SetLargeur(0.75);
                i->SetHauteur(3.0);
            }
        }
    }
}

// Gives the text of a project without touching the disk. Comparing two results compares everything
// that is written, the identifier included, so only projects sharing one can be equal.
QByteArray Serialise(const TProjet& p)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    p.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    return doc.SaveToData();
}

// Session, data module and a temporary per-user folder for one test.
struct Environnement
{
    // Declared first, so the temporary folder exists before the session and the module are built
    // and outlives them both.
    TempHome home;
    TSession session;
    TDataModuleQuilmo module;
    // Set before the constructor body runs, so it still holds the session that was current before
    // this object took over.
    TSession* ancienneSession = SessionCourante;
    Environnement() { SessionCourante = &session; }
    // The body of a destructor runs before the members are destroyed, so the global stops pointing
    // at this session while it is still alive.
    ~Environnement() { SessionCourante = ancienneSession; }
};

} // namespace

TEST(ProjetFichier, WholeProjectRoundTripKeepsEveryElement)
{
    Environnement env;
    TProjet source(nullptr);
    RemplitProjet(source);
    ASSERT_TRUE(env.module.SaveXmlProjet(&source));
    const QString chemin = CheminFichierProjet(&source);
    ASSERT_TRUE(QFile::exists(chemin));

    // Loading only parses the file into the module's document; the project is filled by ReadXml
    // from the root found in it.
    ASSERT_TRUE(env.module.LoadXmlProjet(chemin));
    TProjet lu(nullptr);
    lu.ReadXml(env.module.XMLQuilmoProjet.FindRoot("projetquilmo_2"), true);

    // every value written is read back: writing the read project gives the same document
    EXPECT_EQ(Serialise(lu), Serialise(source));
    EXPECT_EQ(lu.GUID(), source.GUID());

    // the file keeps two decimals, four for the free areas, and renumbers in reading order
    ASSERT_EQ(lu.ListeBatiments().Count(), 2);
    // The last room of the last building. Room numbers run through the whole project instead of
    // restarting in each building, which makes it number 4.
    const TLocal* l = lu.ListeBatiments()[1]->ListeLocaux()[1];
    EXPECT_EQ(l->NumLocal(), 4);
    EXPECT_EQ(l->NomLocal(), "Salle 1.1");
    EXPECT_DOUBLE_EQ(l->Vt_Native(), 0.12);
    EXPECT_DOUBLE_EQ(l->Longueur_Native(), 8.46);
    EXPECT_DOUBLE_EQ(l->TemperatureSoufflageEte_Native(), 17.25);
    ASSERT_EQ(l->ListeUnites().Count(), 3);
    // The terminal filled with k = 15. It is the tenth in reading order: 5 in the first building,
    // 2 in the room before, then the third here.
    const TUnite* u = l->ListeUnites()[2];
    EXPECT_EQ(u->NumUnite(), 10);
    EXPECT_DOUBLE_EQ(u->Centre().X, 1.85); // 0.1234 x 15 = 1.851
    EXPECT_DOUBLE_EQ(u->Rotation().Y, 180.0);
    EXPECT_DOUBLE_EQ(u->TerminalLigne()->Ak_S, 0.0123);
    EXPECT_DOUBLE_EQ(u->TerminalLigne()->Ak3, 0.0036);
    EXPECT_DOUBLE_EQ(u->TerminalLigne()->indicateursReprise->pdc, 12.35);
    EXPECT_DOUBLE_EQ(u->Hypotheses().pLongueur_mm, 1500.5);
    EXPECT_EQ(u->Hypotheses().ptemperature, -8);
    EXPECT_EQ(u->Photo(), QString::fromUtf8("photo_15_é.png"));
    ASSERT_EQ(u->ListeAccessoires().Count(), 2);
    EXPECT_EQ(u->ListeAccessoires()[0]->ListeOptionsAccessoire[0]->ID_COND, "ALU");
    EXPECT_EQ(u->ListeAccessoires()[1]->ListeOptionsAccessoire.Count(), 0);
    ASSERT_EQ(l->ListeInterdits().Count(), 1);
    // Zones are numbered across the project as well: the first building holds zone 1, so this one
    // is 2.
    EXPECT_EQ(l->ListeInterdits()[0]->NumInterdit(), 2);
    // The double nearest to 1.005 lies slightly below it, so plain rounding of the binary value
    // would give 1.00. Getting 1.01 means that the decimal value is what gets rounded.
    EXPECT_DOUBLE_EQ(l->ListeInterdits()[0]->Centre().X, 1.01);
    EXPECT_EQ(lu.ListeBatiments()[0]->ListeLocaux()[0]->ListeInterdits().Count(), 0);
}

TEST(ProjetFichier, WrittenFileUsesTheProgramsConventions)
{
    Environnement env;
    TProjet source(nullptr);
    RemplitProjet(source);
    ASSERT_TRUE(env.module.SaveXmlProjet(&source));
    QFile f(CheminFichierProjet(&source));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texte.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Two spaces per level: a room lies four levels below the root, hence the eight spaces, and
    // its name comes first inside it.
    EXPECT_TRUE(texte.contains("\n        <local>\n          <nomlocal>Salle 0.0</nomlocal>\n"));
    // Decimals are written with a comma, always two of them here: 0.1234 becomes 0,12.
    EXPECT_TRUE(texte.contains("<vt>0,12</vt>"));
    EXPECT_TRUE(texte.contains("<temperatureSoufflageete>17,25</temperatureSoufflageete>"));
    EXPECT_TRUE(texte.contains("<originex>4,23</originex>"));
    // Booleans are not written in one way: true is -1 here, false is 0 for isvksup2ms, and
    // showinforegistre uses the word. A reader has to accept both forms.
    EXPECT_TRUE(texte.contains("<calculok>-1</calculok>"));
    EXPECT_TRUE(texte.contains("<isvksup2ms>0</isvksup2ms>"));
    EXPECT_TRUE(texte.contains("<ak_s>0,0123</ak_s>"));
    // The NR indicator is stored under the name "lw" and with four decimals, unlike the two of
    // most other values.
    EXPECT_TRUE(texte.contains("<lw>28,5000</lw>"));
    EXPECT_TRUE(texte.contains("<showinforegistre>false</showinforegistre>"));
    EXPECT_TRUE(texte.contains("<codearticle>402</codearticle>"));
    EXPECT_TRUE(texte.contains("<interdit>\n"));
    EXPECT_FALSE(texte.contains("plminaqmin"));
    EXPECT_FALSE(texte.contains("prendreAll"));
    // Terminal numbers are not stored; reading assigns them again from the order of the elements.
    EXPECT_FALSE(texte.contains("numunite"));
}

TEST(ProjetFichier, FileHoldsNativeUnitsWhateverTheDisplayUnits)
{
    Environnement env;
    // The units come before the values, because the setters without "_Native" take their argument
    // in the display unit in force at the time of the call.
    env.session.SetUniteLongueur(2);
    env.session.SetUniteTemperature(2);
    env.session.SetUniteDebit(4);
    env.session.SetUniteVitesse(2);
    TProjet p(nullptr);
    TLocal* l = Construit::LocalSeul(p);
    l->SetLongueur(10.0);                   // ft
    l->SetTemperatureInterieureHiver(68.0); // °F
    l->SetVt(1.0);                          // ft/s
    Construit::Zone(*l)->SetHauteur(5.0);   // ft
    // The text is produced while the display units are still foreign, so it shows that writing
    // goes by the native values.
    const QString texte = QString::fromUtf8(Serialise(p));
    // 10 ft is 3.048 m, 68 °F is 20 °C, 1 ft/s is 0.3048 m/s and 5 ft is 1.524 m, each then
    // rounded to two decimals.
    EXPECT_TRUE(texte.contains("<longueur>3,05</longueur>"));
    EXPECT_TRUE(texte.contains("<temperatureinterieurehiver>20,00</temperatureinterieurehiver>"));
    EXPECT_TRUE(texte.contains("<vt>0,30</vt>"));
    // This height belongs to the zone; the room's own was not set in this test.
    EXPECT_TRUE(texte.contains("<hauteur>1,52</hauteur>"));
}

TEST(ProjetFichier, ReadsBothSeparatorsBothBooleanFormsAndMissingElements)
{
    Environnement env;
    ASSERT_TRUE(env.module.LoadXmlProjet(FixturePath("model/projet_tolerant.xml")));
    TProjet p(nullptr);
    p.ReadXml(env.module.XMLQuilmoProjet.FindRoot("projetquilmo_2"), true);
    ASSERT_EQ(p.ListeBatiments().Count(), 1);
    const TBatiment* b = p.ListeBatiments()[0];
    ASSERT_EQ(b->ListeLocaux().Count(), 2);

    const TLocal* l = b->ListeLocaux()[0];
    EXPECT_EQ(l->NomLocal(), "Atelier");
    EXPECT_DOUBLE_EQ(l->Longueur_Native(), 12.5); // "12,5"
    EXPECT_DOUBLE_EQ(l->Largeur_Native(), 7.25);  // "7.25"
    EXPECT_DOUBLE_EQ(l->Hauteur_Native(), 2.7);   // missing: default
    EXPECT_EQ(l->TypeLocal(), 0);                 // "bureau" is no number
    EXPECT_DOUBLE_EQ(l->CoefSabine(), 0.15);
    // no origin children: the corner of negative signs
    EXPECT_DOUBLE_EQ(l->Origine().X, -6.25);
    EXPECT_DOUBLE_EQ(l->Origine().Y, -3.625);
    EXPECT_DOUBLE_EQ(l->Origine().Z, -1.35);
    // the empty "unite" is no terminal; the one of another name is
    ASSERT_EQ(l->ListeUnites().Count(), 3);

    const TUnite* u0 = l->ListeUnites()[0];
    EXPECT_EQ(u0->NumUnite(), 1);
    EXPECT_EQ(u0->IdFam(), 3);
    EXPECT_DOUBLE_EQ(u0->Centre().X, 12.5);
    // A missing coordinate reads as NaN, meaning not placed, whereas text that is no number reads
    // as 0, as the next terminal shows. Mixing the two up would put unplaced terminals on the
    // room's centre.
    EXPECT_TRUE(std::isnan(u0->Centre().Y));
    EXPECT_TRUE(std::isnan(u0->Centre().Z));
    EXPECT_EQ(u0->DimXReele(), 0.0);
    EXPECT_TRUE(u0->Normale3D_Stockee().isNulle());
    EXPECT_EQ(u0->Hypotheses().pNR, 35);
    EXPECT_TRUE(u0->Hypotheses().pIsVkSup2ms);
    EXPECT_EQ(u0->TerminalLigne()->L_mm, -1);
    EXPECT_EQ(u0->ListeOptionsTerminal().Count(), 0);
    EXPECT_EQ(u0->ListeAccessoires().Count(), 0);

    const TUnite* u1 = l->ListeUnites()[1];
    EXPECT_EQ(u1->NumUnite(), 2);
    EXPECT_DOUBLE_EQ(u1->Centre().X, 12.5); // "12.5"
    EXPECT_EQ(u1->Centre().Y, 0.0);         // "abc"
    EXPECT_DOUBLE_EQ(u1->Normale3D_Stockee().X, -1.0);
    const auto& ind = *u1->TerminalLigne()->indicateurs;
    EXPECT_TRUE(ind.calculok);         // "-1"
    EXPECT_TRUE(ind.is_dim_standard);  // "True"
    EXPECT_DOUBLE_EQ(ind.NR, 31.5);    // under "lw"
    EXPECT_DOUBLE_EQ(u1->TerminalLigne()->plminAQmax, 4.5);
    EXPECT_DOUBLE_EQ(u1->TerminalLigne()->plminAQmin, 0.0);
    EXPECT_FALSE(u1->TerminalLigne()->indicateursReprise->calculok); // "0"
    EXPECT_FALSE(u1->TerminalLigne()->indicateursSoufflage->calculok); // "vrai" is no Boolean
    EXPECT_TRUE(u1->Hypotheses().pIsJetVertical);    // "true"
    EXPECT_FALSE(u1->Hypotheses().pIsEffetParoi);    // "false"
    EXPECT_DOUBLE_EQ(u1->Hypotheses().pDebit, 250.75);
    // three options and one child of another name: four options
    ASSERT_EQ(u1->ListeOptionsTerminal().Count(), 4);
    EXPECT_EQ(u1->ListeOptionsTerminal()[0]->NUM_CARAC, "101");
    EXPECT_EQ(u1->ListeOptionsTerminal()[1]->NUM_CARAC, "101"); // the same number twice: two options
    EXPECT_TRUE(u1->ListeOptionsTerminal()[2]->Checked);        // "True"
    EXPECT_EQ(u1->ListeOptionsTerminal()[3]->NUM_CARAC, "");
    EXPECT_EQ(u1->ListeOptionsTerminal()[3]->ID_COND, "X9");
    ASSERT_EQ(u1->ListeAccessoires().Count(), 1);
    EXPECT_EQ(u1->ListeAccessoires()[0]->IdFam, "201");
    EXPECT_EQ(u1->ListeAccessoires()[0]->ListeOptionsAccessoire.Count(), 0); // no option list

    EXPECT_EQ(l->ListeUnites()[2]->IdFam(), 7);

    ASSERT_EQ(l->ListeInterdits().Count(), 1);
    const TInterdit* z = l->ListeInterdits()[0];
    EXPECT_DOUBLE_EQ(z->Centre().X, 1.5);
    EXPECT_TRUE(std::isnan(z->Centre().Y)); // missing
    EXPECT_DOUBLE_EQ(z->Longueur_Native(), 2.0);
    EXPECT_EQ(z->Largeur_Native(), 0.0);

    // a room without "unites" and "interdits"; its origin read as given, then put on the corner
    const TLocal* l2 = b->ListeLocaux()[1];
    EXPECT_EQ(l2->ListeUnites().Count(), 0);
    EXPECT_EQ(l2->ListeInterdits().Count(), 0);
    // X stays positive here, so the side given by the file is kept; without an origin it would be
    // negative as in the first room.
    EXPECT_DOUBLE_EQ(l2->Origine().X, 3.0);
    EXPECT_DOUBLE_EQ(l2->Origine().Y, -2.0);
    EXPECT_EQ(l2->NumLocal(), 2);
}

TEST(ProjetFichier, ImportOfAnExchangeFileTakesANewIdentifier)
{
    Environnement env;
    auto* origine = new TProjet(&env.session);
    env.session.ListeProjets().Add(origine);
    RemplitProjet(*origine);
    ASSERT_TRUE(env.module.SaveXmlProjet(origine));
    const QString fichierOrigine = CheminFichierProjet(origine);
    QFile fo(fichierOrigine);
    ASSERT_TRUE(fo.open(QIODevice::ReadOnly));
    // Kept from before the import, so that the end of the test can tell whether the original's
    // file was written to.
    const QByteArray octetsOrigine = fo.readAll();
    fo.close();
    const QString echange = env.home.Path() + "partage.qm3d";
    ASSERT_TRUE(QFile::copy(fichierOrigine, echange));
    // the session's defaults are not taken by an import
    AjouteOption(env.session.ListeOptionsTerminal(), "555", "S", true);

    QString erreur;
    TProjet* importe = ImporteFichierEchange(echange, &env.session, 7, &env.module, &erreur);
    ASSERT_NE(importe, nullptr) << erreur.toStdString();
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(env.session.ListeProjets().Count(), 2);
    EXPECT_EQ(env.session.ListeProjets()[1], importe);
    EXPECT_EQ(importe->NumProjet(), 2);
    // The original is still in the session, so keeping its identifier would leave two projects
    // sharing one.
    EXPECT_NE(importe->GUID(), origine->GUID());
    EXPECT_TRUE(IsGuidValide(importe->GUID()));
    EXPECT_EQ(importe->DossierParent(), 7);
    EXPECT_EQ(importe->NomProjet(), origine->NomProjet());
    EXPECT_EQ(importe->ListeOptionsTerminal().Count(), 1);
    EXPECT_EQ(importe->ListeBatiments().Count(), 2);

    // its own file exists and holds its own identifier, never the original's
    QFile fi(CheminFichierProjet(importe));
    ASSERT_TRUE(fi.open(QIODevice::ReadOnly));
    const QByteArray octets = fi.readAll();
    EXPECT_TRUE(octets.contains(("<guid>" + importe->GUID() + "</guid>").toUtf8()));
    EXPECT_FALSE(octets.contains(origine->GUID().toUtf8()));
    // the original's file is untouched
    QFile fo2(fichierOrigine);
    ASSERT_TRUE(fo2.open(QIODevice::ReadOnly));
    EXPECT_EQ(fo2.readAll(), octetsOrigine);

    // the imported project opens from its own file, with its own identifier (opening takes the
    // session's defaults first: none here)
    env.session.ListeOptionsTerminal().Clear();
    // Taken before the project is emptied and read again, so equal bytes mean that the import's
    // file holds everything the project had in memory.
    const QByteArray avant = Serialise(*importe);
    ASSERT_TRUE(OuvreProjet(importe, &env.module));
    EXPECT_EQ(Serialise(*importe), avant);
    // a project whose file was never written does not open
    TProjet* sansFichier = new TProjet(&env.session);
    env.session.ListeProjets().Add(sansFichier);
    QString pourquoi;
    EXPECT_FALSE(OuvreProjet(sansFichier, &env.module, &pourquoi));
    EXPECT_FALSE(pourquoi.isEmpty());
    EXPECT_EQ(sansFichier->ListeBatiments().Count(), 0);
}

TEST(ProjetFichier, ImportOfAFileThatIsNoProjectAddsNothing)
{
    Environnement env;
    struct Cas
    {
        const char* nom;
        QByteArray contenu;
    };
    // Three different ways to fail: XML cut off inside a tag, well-formed XML with another root,
    // and a file of zero bytes.
    const Cas cas[] = {
        {"damaged.qm3d", "<projetquilmo_2><nomprojet>x</nom"},
        {"other.qm3d", "<?xml version=\"1.0\"?><quilmo_2><version>5</version></quilmo_2>"},
        {"empty.qm3d", ""},
    };
    for (const Cas& c : cas) {
        const QString chemin = env.home.Path() + c.nom;
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenu);
        f.close();
        QString erreur;
        // One session serves all the cases, so a project added by a failed import would still be
        // there and break the count in each later case too.
        EXPECT_EQ(ImporteFichierEchange(chemin, &env.session, 1, &env.module, &erreur), nullptr) << c.nom;
        EXPECT_FALSE(erreur.isEmpty()) << c.nom;
        EXPECT_EQ(env.session.ListeProjets().Count(), 0) << c.nom;
    }
    // The error text is optional: this call leaves it out, and the import must still return null
    // for a file that does not exist.
    EXPECT_EQ(ImporteFichierEchange(env.home.Path() + "missing.qm3d", &env.session, 1, &env.module), nullptr);
    EXPECT_EQ(env.session.ListeProjets().Count(), 0);
}

TEST(ProjetFichier, OpeningAKnownProjectMergesTheSessionDefaults)
{
    Environnement env;
    auto* p = new TProjet(&env.session);
    env.session.ListeProjets().Add(p);
    RemplitProjet(*p);
    ASSERT_TRUE(env.module.SaveXmlProjet(p));

    // Number 101 is also in the project's file, with "01", while 900 is not. The result is
    // therefore 101 with "01" from the file, followed by 900 with "9010" from the session.
    AjouteOption(env.session.ListeOptionsTerminal(), "101", "03", false);
    AjouteOption(env.session.ListeOptionsTerminal(), "900", "9010", true);
    // reopening: the buildings are emptied and read again, the file's options win over the
    // session's of the same number, the others are kept after them
    ASSERT_TRUE(OuvreProjet(p, &env.module));
    // The second opening catches what adds up: without emptying first there would be four
    // buildings, and options merged again would exceed two.
    ASSERT_TRUE(OuvreProjet(p, &env.module));
    EXPECT_EQ(p->ListeBatiments().Count(), 2);
    // Numbering starts again at 1 on each reading instead of going on after the rooms that were
    // there before.
    EXPECT_EQ(p->ListeBatiments()[0]->ListeLocaux()[0]->NumLocal(), 1);
    ASSERT_EQ(p->ListeOptionsTerminal().Count(), 2);
    EXPECT_EQ(p->ListeOptionsTerminal()[0]->NUM_CARAC, "101");
    EXPECT_EQ(p->ListeOptionsTerminal()[0]->ID_COND, "01");
    EXPECT_EQ(p->ListeOptionsTerminal()[1]->ID_COND, "9010");

    // a damaged file leaves the project as it is
    const QString chemin = CheminFichierProjet(p);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<projetquilmo_2><batiments>");
    f.close();
    QString erreur;
    // The two buildings must survive this failure, so the project may be emptied only once the
    // file has been parsed successfully.
    EXPECT_FALSE(OuvreProjet(p, &env.module, &erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_EQ(p->ListeBatiments().Count(), 2);
}

TEST(ProjetFichier, ValuesNotSetReadBackNotSet)
{
    // A terminal not placed yet and a zone without centre keep "not placed" through the file,
    // instead of landing on the room's centre.
    TLocal source(nullptr);
    TUnite* u = Construit::Unite(source);
    // Only X is known, which shows that each coordinate is kept or marked as not set on its own.
    u->SetCentre(TPoint3DQuilmo(1.25, std::nan(""), std::nan("")));
    Construit::Zone(source);
    XmlDocument doc(XmlIndent::TwoSpaces);
    const pugi::xml_node n = doc.CreateRoot("local");
    source.SaveToXml(n);
    const pugi::xml_node un = n.child("unites").child("unite");
    // The marker is exactly "NAN" in capitals. Other spellings, such as "nan" or "NaN ?" further
    // down, are treated as ordinary unreadable text and give 0.
    EXPECT_STREQ(un.child_value("centrey"), "NAN");

    TLocal lu(nullptr);
    lu.ReadXml(n);
    ASSERT_EQ(lu.ListeUnites().Count(), 1);
    EXPECT_DOUBLE_EQ(lu.ListeUnites()[0]->Centre().X, 1.25);
    EXPECT_TRUE(std::isnan(lu.ListeUnites()[0]->Centre().Y));
    EXPECT_TRUE(std::isnan(lu.ListeUnites()[0]->Centre().Z));
    ASSERT_EQ(lu.ListeInterdits().Count(), 1);
    EXPECT_TRUE(std::isnan(lu.ListeInterdits()[0]->Centre().X));
    EXPECT_TRUE(std::isnan(lu.ListeInterdits()[0]->Centre().Z));
    // any other text that is no number still reads as 0
    pugi::xml_document autre;
    autre.load_string("<unite><centrex>nan</centrex><centrey>NaN ?</centrey></unite>");
    TUnite v(nullptr);
    v.ReadXml(autre.first_child());
    EXPECT_EQ(v.Centre().X, 0.0);
    EXPECT_EQ(v.Centre().Y, 0.0);
}

namespace {
// Gives an empty array when the file cannot be opened. Two unreadable files would therefore
// compare equal, so a caller has to make sure that its first result is not empty.
QByteArray OctetsDe(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(ProjetFichier, RoomSizesNotAboveZeroAreReportedAndKeptAsRead)
{
    Environnement env;
    const QString fichier = FixturePath(QStringLiteral("model/projet_longueur_negative.qm3d"));
    QString erreur;
    QStringList horsPlage;
    TProjet* p = ImporteFichierEchange(fichier, &env.session, 1, &env.module, &erreur, &horsPlage);
    ASSERT_NE(p, nullptr) << erreur.toStdString();
    EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    // One bad dimension is enough to report a room, and zero counts as bad just like a negative
    // value. Each entry gives the building, the room and all three sizes with decimal commas.
    const QStringList attendu = {
        QString::fromUtf8("Aile nord / Bureau (-4,00 × 3,00 × 2,50 m)"),
        QString::fromUtf8("Aile nord / Salle (6,00 × 0,00 × 3,00 m)"),
        QString::fromUtf8("Aile nord / Hall (20,00 × 10,00 × -6,00 m)"),
    };
    EXPECT_EQ(horsPlage, attendu);
    // Kept as read, origin included: the user corrects them, the reader does not guess.
    ASSERT_EQ(p->ListeBatiments().Count(), 1);
    const TLocal* bureau = p->ListeBatiments()[0]->ListeLocaux()[0];
    EXPECT_DOUBLE_EQ(bureau->Longueur_Native(), -4.0);
    EXPECT_DOUBLE_EQ(bureau->Origine().X, -2.0);
    // Hall is third in the report but has index 3 in the building: the room before it that is not
    // listed has sizes above zero.
    const TLocal* hall = p->ListeBatiments()[0]->ListeLocaux()[3];
    EXPECT_DOUBLE_EQ(hall->Hauteur_Native(), -6.0);
    // Half of -6 is -3, yet Z stays at 3: the origin keeps its own sign and does not take that of
    // the size.
    EXPECT_DOUBLE_EQ(hall->Origine().Z, 3.0);

    // Opening the project's own file says the same.
    QStringList aLOuverture;
    ASSERT_TRUE(OuvreProjet(p, &env.module, &erreur, &aLOuverture));
    EXPECT_EQ(aLOuverture, attendu);

    // A size of NaN is no size either; sound rooms say nothing.
    TProjet sain(nullptr);
    TBatiment* b = Construit::Batiment(sain, QStringLiteral("B"));
    TLocal* l = Construit::Local(*b, QStringLiteral("L"));
    l->SetLongueur(5.0);
    l->SetLargeur(4.0);
    l->SetHauteur(2.5);
    EXPECT_TRUE(ValeursHorsPlage(sain).isEmpty());
    // Every comparison with NaN is false, so a check written only as "size <= 0" would let this
    // value through; it needs to be caught as well.
    l->SetLargeur_Native(std::nan(""));
    EXPECT_EQ(ValeursHorsPlage(sain).size(), 1);
}

TEST(ProjetFichier, SavingAProjectReadUnchangedGivesTheSameFile)
{
    // Read, save, read, save: the two files are byte for byte the same, for the shipped example,
    // the fixtures, and a file whose rooms have negative sizes (whose origins once changed side at
    // every save).
    const QString fichiers[] = {
        FixturePath(QStringLiteral("model/projet_longueur_negative.qm3d")),
        FixturePath(QStringLiteral("model/projet_demo.xml")),
        FixturePath(QStringLiteral("model/projet_college.xml")),
        FixturePath(QStringLiteral("model/projet_tolerant.xml")),
        QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"),
    };
    for (const QString& fichier : fichiers) {
        // A new home and session for each file, so no project or saved file carries over from one
        // to the next.
        Environnement env;
        QString erreur;
        TProjet* p = ImporteFichierEchange(fichier, &env.session, 1, &env.module, &erreur);
        ASSERT_NE(p, nullptr) << fichier.toStdString() << ": " << erreur.toStdString();
        const QString chemin = CheminFichierProjet(p);
        // The import already saves the project, so this is the first save and not the source file,
        // whose layout and decimals may differ.
        const QByteArray premier = OctetsDe(chemin);
        ASSERT_FALSE(premier.isEmpty()) << fichier.toStdString();
        // These are saves 2 and 3, as the message says with tour + 2. A value that changed at each
        // save would already differ at the first of them.
        for (int tour = 0; tour < 2; ++tour) {
            ASSERT_TRUE(OuvreProjet(p, &env.module, &erreur)) << fichier.toStdString() << ": " << erreur.toStdString();
            ASSERT_TRUE(env.module.SaveXmlProjet(p)) << fichier.toStdString();
            EXPECT_EQ(OctetsDe(chemin), premier) << fichier.toStdString() << ", save " << tour + 2;
        }
    }
}

namespace {

// The identifier, the program's version and the dates of a project imported from a file that has
// none change from one run to the next: markers stand for them.
QByteArray SansMarquesDuTour(QByteArray octets, const TProjet& p)
{
    octets.replace(p.GUID().toLatin1(), "GUID");
    // The version is replaced together with its tags, so the same digits in another element stay
    // as they are.
    octets.replace("<versionQuilmoProjet>" + GetVersionLogiciel(4).toUtf8() + "</versionQuilmoProjet>",
                   "<versionQuilmoProjet>VERSION</versionQuilmoProjet>");
    for (const char* date : {"datecreation", "datemodification"}) {
        // The line break and exactly two spaces tie the search to direct children of the root, so
        // an element of the same name deeper in the document is not touched.
        const QByteArray debut = QByteArray("\n  <") + date + ">";
        const qsizetype i = octets.indexOf(debut);
        // The end is the "<" that opens the closing tag, so only the text between the tags is
        // replaced. If the element is absent the result is -1 and the bytes stay unchanged.
        const qsizetype fin = i < 0 ? -1 : octets.indexOf('<', i + debut.size());
        if (fin > 0)
            octets.replace(i + debut.size(), fin - i - debut.size(), "DATE");
    }
    return octets;
}

// The demo catalogue, current in country 1 of the client version, for the life of the object.
class CatalogueDemo
{
public:
    CatalogueDemo()
    {
        FSysteme.SetCurrentCountry(1);
        SystemeCourant = &FSysteme;
        ModeExecution = 2;
        FBase.LoadBaseTech(kDemoRessource + QStringLiteral("BaseTech/"), kDemoRessource, 1, true);
        // Made current only after loading, so the global never points at a base that is still
        // empty.
        BaseTechCourante = &FBase;
    }
    ~CatalogueDemo()
    {
        // Done in the destructor body, while FBase and FSysteme still exist; after it no global
        // refers to them.
        BaseTechCourante = FAncienneBase;
        SystemeCourant = FAncienSysteme;
        ModeExecution = FAncienMode;
    }
    // A copy would restore the globals a second time when it is destroyed, possibly while the
    // first object is still in use.
    CatalogueDemo(const CatalogueDemo&) = delete;
    CatalogueDemo& operator=(const CatalogueDemo&) = delete;

private:
    // The three previous values are declared ahead of FSysteme and FBase, so they are saved before
    // either is constructed and before the constructor body changes the globals.
    TBaseTech* FAncienneBase = BaseTechCourante;
    TSysteme* FAncienSysteme = SystemeCourant;
    int FAncienMode = ModeExecution;
    TSysteme FSysteme;
    TBaseTech FBase;
};

} // namespace

TEST(ProjetFichier, WrittenFilesKeepTheBytesTheyAlwaysHad)
{
    // The files that the import wrote for these exchange files, with the terminals computed against
    // the demo catalogue, and the file of a project made in memory, as the program wrote them before
    // a project file was written a terminal at a time (model/ecrits/). Opening the imported file
    // and saving it gives its bytes again.
    struct Cas
    {
        QString source; // empty: a project made in memory, filled or left as created
        const char* ecrit;
        bool rempli = true;
    };
    const Cas cas[] = {
        {FixturePath(QStringLiteral("model/projet_demo.xml")), "projet_demo.xml"},
        {FixturePath(QStringLiteral("model/projet_college.xml")), "projet_college.xml"},
        {FixturePath(QStringLiteral("model/projet_tolerant.xml")), "projet_tolerant.xml"},
        {FixturePath(QStringLiteral("model/projet_longueur_negative.qm3d")), "projet_longueur_negative.xml"},
        {QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), "projet_exemple.xml"},
        {QString(), "projet_en_memoire.xml"},
        {QString(), "projet_vide.xml", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecrit);
        Environnement env;
        // Has to exist before the import, which computes the terminals against it. Being declared
        // after env, it is also destroyed before it.
        const CatalogueDemo catalogue;
        TProjet enMemoire(&env.session);
        // Points at the project on the stack or, for an exchange file, at the one the import
        // creates, so the checks below serve both.
        TProjet* p = &enMemoire;
        QString erreur;
        if (c.source.isEmpty()) {
            if (c.rempli)
                RemplitProjet(enMemoire);
            enMemoire.SetDateCreation(46000.25);
            enMemoire.SetDateModification(46001.5);
            ASSERT_TRUE(env.module.SaveXmlProjet(p)) << env.module.Erreurs().join('\n').toStdString();
        } else {
            p = ImporteFichierEchange(c.source, &env.session, 1, &env.module, &erreur);
            ASSERT_NE(p, nullptr) << erreur.toStdString();
            ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        }
        const QString chemin = CheminFichierProjet(p);
        const QByteArray ecrit = OctetsDe(chemin);
        // Only the comparison with the stored file uses markers. The later one uses the raw bytes,
        // since opening and saving must keep even the identifier and the dates.
        EXPECT_EQ(SansMarquesDuTour(ecrit, *p),
                  OctetsDe(FixturePath(QStringLiteral("model/ecrits/") + QString::fromLatin1(c.ecrit))));
        if (c.source.isEmpty())
            continue;
        ASSERT_TRUE(OuvreProjet(p, &env.module, &erreur)) << erreur.toStdString();
        ASSERT_TRUE(env.module.SaveXmlProjet(p));
        EXPECT_EQ(OctetsDe(chemin), ecrit);
    }
}

TEST(ProjetFichier, ATerminalWrittenAsTextIsWhatItsTreePrints)
{
    // A large project's terminals go straight to the file's text: the same bytes as their tree,
    // texts that need escaping, empty lists and values not set included.
    Environnement env;
    TProjet p(nullptr);
    TBatiment* b = Construit::Batiment(p, QStringLiteral("B"));
    TLocal* l = Construit::Local(*b, QStringLiteral("L"));
    TUnite* plein = Construit::Unite(*l);
    RemplitUnite(plein, 3);
    // Covers each kind of character: &, < and > are escaped, quotes stay as they are, control
    // characters become two-digit references such as &#01;, and tab, carriage return and line feed
    // are written raw.
    plein->SetPhoto(QString::fromUtf8("a&b<c>\"d'\x01\x1f\t\r\né.jpg"));
    plein->ListeOptionsTerminal()[0]->ID_COND = QStringLiteral("x & <y>");
    TUnite* vide = Construit::Unite(*l); // centre not set, no options, no accessories
    for (const TUnite* u : {static_cast<const TUnite*>(plein), static_cast<const TUnite*>(vide)}) {
        pugi::xml_document doc;
        const pugi::xml_node noeud = doc.append_child("unite");
        u->SaveToXml(noeud);
        // pugixml may hand over its output in several pieces, so each call appends to what is
        // already there.
        struct Ecrit : pugi::xml_writer
        {
            QByteArray octets;
            void write(const void* data, size_t size) override { octets.append(static_cast<const char*>(data), qsizetype(size)); }
        } arbre;
        // Depth 6 is where a terminal lies in a project file, which puts its tag behind 12 spaces
        // and its children behind 14. The direct writer below gets the same indent and depth, or
        // the bytes could not match.
        noeud.print(arbre, "  ", pugi::format_indent, pugi::encoding_utf8, 6);

        QByteArray texte;
        {
            ProjetXml::TSortieTexte sortie(texte, "  ", 6);
            // Ecrit writes only what is inside the terminal, just as SaveToXml fills a node it is
            // given, so the caller opens and closes the element.
            sortie.Ouvre("unite");
            u->Ecrit(sortie);
            sortie.Ferme();
        }
        EXPECT_EQ(texte.toStdString(), arbre.octets.toStdString());
        if (u == plein) {
            EXPECT_TRUE(arbre.octets.contains("<photo>a&amp;b&lt;c&gt;\"d'&#01;&#31;\t\r\n\xC3\xA9.jpg</photo>"));
            EXPECT_TRUE(arbre.octets.contains("<idcond>x &amp; &lt;y&gt;</idcond>"));
        } else {
            EXPECT_TRUE(arbre.octets.contains("<centrex>NAN</centrex>"));
            // An empty list is still written, as a self-closing tag with a space before the slash,
            // and the direct writer has to produce that same form.
            EXPECT_TRUE(arbre.octets.contains("\n              <listeoptionsterminal />\n"));
        }
    }
}
