// The user's files (settings, folder tree, projects and exchange files) damaged at random with
// fixed seeds and read by the real readers, then used as the program does right after: nothing
// escapes, a file that cannot be read is reported and kept, what is read stays usable.

#include "catalogue/TBaseTech.h"
#include "common/Mutations.h"
#include "common/TestEnv.h"
#include "common/UtiliseProjet.h"
#include "model/FolderTree.h"
#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "platform/FileRoutines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <memory>

namespace {


TBaseTech* BaseDemoFichiers()
{
    static TBaseTech* base = [] {
        auto* b = new TBaseTech();
        b->LoadBaseTech(kDemoRessource + QStringLiteral("BaseTech/"), kDemoRessource, 1, true);
        return b;
    }();
    return base;
}

// The globals a session needs, with the demo base, for the life of the object.
struct EnvironnementFichiers
{
    TempHome home;
    TSession session;
    TSysteme systeme;
    TDataModuleQuilmo module;
    TSession* ancienneSession = SessionCourante;
    TSysteme* ancienSysteme = SystemeCourant;
    TBaseTech* ancienneBase = BaseTechCourante;
    int ancienMode = ModeExecution;
    EnvironnementFichiers()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        BaseTechCourante = BaseDemoFichiers();
        ModeExecution = 2;
        systeme.SetCurrentCountry(1);
        systeme.SetCurrentLanguage(1);
    }
    ~EnvironnementFichiers()
    {
        SessionCourante = ancienneSession;
        SystemeCourant = ancienSysteme;
        BaseTechCourante = ancienneBase;
        ModeExecution = ancienMode;
    }
};

// Files beside `chemin` kept as damaged copies.
int CopiesAbimees(const QString& chemin)
{
    const QFileInfo info(chemin);
    return static_cast<int>(
        QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files).size());
}

// Folders of the tree, at every level (projects are placed again at each start, never saved).
int NbDossiers(const FolderNode* n)
{
    int total = 0;
    for (int i = 0; i < n->Count(); ++i)
        if (n->Child(i)->IsFolder())
            total += 1 + NbDossiers(n->Child(i));
    return total;
}

} // namespace

// A damaged exchange file is imported, recomputed against the base, saved, opened again and
// recomputed again; or it is refused with a reason and nothing is added to the session.
TEST(RobustesseFichiersUtilisateur, DamagedProjectsImportSaveAndReopen)
{
    const QByteArray demo = LitOctets(FixturePath(QStringLiteral("model/projet_demo.xml")));
    const QByteArray college = LitOctets(FixturePath(QStringLiteral("model/projet_college.xml")));
    ASSERT_FALSE(demo.isEmpty());
    ASSERT_FALSE(college.isEmpty());
    int refuses = 0;
    for (uint32_t graine = 1; graine <= 80; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        EnvironnementFichiers env;
        Mutateur m(graine);
        const QString chemin = env.home.Path() + QStringLiteral("echange.qm3d");
        const QByteArray abime = m.MuteXml(graine % 4 == 0 ? college : demo);
        ASSERT_TRUE(EcritOctets(chemin, abime));

        QString erreur;
        TProjet* p = nullptr;
        EXPECT_NO_THROW(p = ImporteFichierEchange(chemin, &env.session, 1, &env.module, &erreur));
        if (!p) {
            ++refuses;
            EXPECT_FALSE(erreur.isEmpty());
            EXPECT_EQ(env.session.ListeProjets().Count(), 0);
            // the file the user gave is left as it was
            EXPECT_EQ(LitOctets(chemin), abime);
            continue;
        }
        EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        EXPECT_NO_THROW(UtiliseProjet(*p));
        // a second recomputation finds nothing left to change
        XmlDocument recalcule;
        p->SaveToXml(recalcule.CreateRoot("projetquilmo_2"));
        EXPECT_NO_THROW(UtiliseProjet(*p));
        XmlDocument encore;
        p->SaveToXml(encore.CreateRoot("projetquilmo_2"));
        EXPECT_EQ(recalcule.SaveToData(), encore.SaveToData());
        ASSERT_TRUE(env.module.SaveXmlProjet(p)) << env.module.Erreurs().join('\n').toStdString();
        QString pourquoi;
        ASSERT_TRUE(OuvreProjet(p, &env.module, &pourquoi)) << pourquoi.toStdString();
        EXPECT_NO_THROW(UtiliseProjet(*p));
        // saved again, the file reads back to the same project
        XmlDocument premier;
        p->SaveToXml(premier.CreateRoot("projetquilmo_2"));
        ASSERT_TRUE(env.module.SaveXmlProjet(p)) << env.module.Erreurs().join('\n').toStdString();
        ASSERT_TRUE(OuvreProjet(p, &env.module, &pourquoi));
        XmlDocument second;
        p->SaveToXml(second.CreateRoot("projetquilmo_2"));
        EXPECT_EQ(premier.SaveToData(), second.SaveToData());
    }
    // the damage is not all harmless: some files are refused, most are not
    EXPECT_GT(refuses, 0);
    EXPECT_LT(refuses, 80);
}

// A damaged "session.xml" or "directories.xml" loads what it can, and a file that cannot be read is
// reported and kept under another name before anything is saved over it.
TEST(RobustesseFichiersUtilisateur, DamagedSettingsAndFolderTreeAreReportedAndKept)
{
    const QByteArray session = LitOctets(FixturePath(QStringLiteral("model/session_v4.xml")));
    const QByteArray repertoires = LitOctets(FixturePath(QStringLiteral("model/directories_main.xml")));
    for (uint32_t graine = 1; graine <= 30; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        EnvironnementFichiers env;
        Mutateur m(graine);
        const QString cheminSession = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
        const QString cheminRepertoires = GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"));
        ASSERT_FALSE(cheminSession.isEmpty());
        const QByteArray s = m.MuteXml(session);
        const QByteArray r = m.MuteXml(repertoires);
        ASSERT_TRUE(EcritOctets(cheminSession, s));
        ASSERT_TRUE(EcritOctets(cheminRepertoires, r));

        bool ok = false;
        EXPECT_NO_THROW(ok = env.module.LoadXml());
        XmlDocument lecture;
        const bool sessionLisible = lecture.LoadFromData(s) && lecture.FindRoot("quilmo_2");
        const bool repertoiresLisibles = lecture.LoadFromData(r) && lecture.FindRoot("directories");
        EXPECT_EQ(ok, sessionLisible && repertoiresLisibles);
        EXPECT_EQ(ok, env.module.Erreurs().isEmpty());
        EXPECT_EQ(CopiesAbimees(cheminSession), sessionLisible ? 0 : 1);
        EXPECT_EQ(CopiesAbimees(cheminRepertoires), repertoiresLisibles ? 0 : 1);

        env.session.ReadXml(env.module.XMLQuilmo.FindRoot("quilmo_2"));
        env.session.SettleCountryAndLanguage();
        env.session.SortProjetsParTypeDeTri();
        FolderTree arbre;
        env.module.IterateNodes(env.module.XMLRepertoire.FindRoot("directories"), nullptr, arbre);
        arbre.FindDossier(m.Entre(-3, 20));
        for (const TProjet* p : env.session.ListeProjets())
            CheminFichierProjet(p);

        // saved and read back: the same settings and tree
        ASSERT_TRUE(env.module.SaveXml(&env.session));
        ASSERT_TRUE(env.module.SaveRepertoiresToXml(arbre));
        TDataModuleQuilmo relecture;
        ASSERT_TRUE(relecture.LoadXml()) << relecture.Erreurs().join('\n').toStdString();
        TSession s2;
        s2.ReadXml(relecture.XMLQuilmo.FindRoot("quilmo_2"));
        EXPECT_EQ(s2.ListeProjets().Count(), env.session.ListeProjets().Count());
        FolderTree arbre2;
        relecture.IterateNodes(relecture.XMLRepertoire.FindRoot("directories"), nullptr, arbre2);
        EXPECT_EQ(NbDossiers(arbre2.Root()), NbDossiers(arbre.Root()));
    }
}

// Extreme numbers in the fields that later pick a family, a line, a slot setting, a face, a unit
// or a direction: every occurrence of one field replaced at a time.
TEST(RobustesseFichiersUtilisateur, ExtremeNumbersInIndexFieldsOpenAndRecompute)
{
    pugi::xml_document modele;
    ASSERT_TRUE(modele.load_file(FixturePath(QStringLiteral("model/projet_demo.xml")).toUtf8().constData()));
    // the option lists play no part here and make each round slow
    for (const char* liste : {"listeoptionsterminal", "listeoptionsaccessoire"})
        for (pugi::xpath_node n : modele.select_nodes((std::string("//") + liste).c_str()))
            while (n.node().first_child())
                n.node().remove_child(n.node().first_child());
    const char* const champs[] = {
        "idfam",     "numconfigfentesreglables", "nombrefentesreglables", "formejetdair", "noordrefichier",
        "ng",        "nd",                       "d_mm",                  "l_mm",         "h_mm",
        "sensair",   "pose",                     "filtre",                "registre",     "temperature",
        "autreangle", "nr",                      "deltanr",               "longueurmm",   "deflexionhreglable",
        "deflexionhfixe", "deflexionailettesvert", "anglebuseverticaldeg", "anglebusehorizontaldeg",
        "code_kamat", "code_configurable",      "dplenum1",              "l",            "typelocal",
        "longueur",  "largeur",                  "hauteur",               "centrex",      "normalez",
        "dimx",      "rotationz",                "debit",                 "vt",           "coefsabine",
        "numcarac",  "codearticle",
    };
    const char* const valeurs[] = {"2147483647", "-2147483648", "99999999999", "-1", "0", "NAN", "1e308", "-1e308", "abc"};
    constexpr int nv = static_cast<int>(sizeof valeurs / sizeof valeurs[0]);
    int i = 0;
    for (const char* champ : champs) {
        for (int k = 0; k < 2; ++k) {
            const char* valeur = valeurs[(i + 4 * k) % nv];
            SCOPED_TRACE(::testing::Message() << champ << " = " << valeur);
            pugi::xml_document doc;
            doc.reset(modele);
            for (pugi::xpath_node n : doc.select_nodes((std::string("//") + champ).c_str())) {
                while (n.node().first_child())
                    n.node().remove_child(n.node().first_child());
                n.node().append_child(pugi::node_pcdata).set_value(valeur);
            }
            std::ostringstream texte;
            doc.save(texte);
            EnvironnementFichiers env;
            const QString chemin = env.home.Path() + QStringLiteral("echange.qm3d");
            ASSERT_TRUE(EcritOctets(chemin, QByteArray::fromStdString(texte.str())));
            QString erreur;
            TProjet* p = ImporteFichierEchange(chemin, &env.session, 1, &env.module, &erreur);
            ASSERT_NE(p, nullptr) << erreur.toStdString();
            EXPECT_NO_THROW(UtiliseProjet(*p));
            ASSERT_TRUE(OuvreProjet(p, &env.module, &erreur)) << erreur.toStdString();
            EXPECT_NO_THROW(UtiliseProjet(*p));
        }
        ++i;
    }
}

// Unit numbers pick a conversion and a label. The file's value is kept as read (text reads as 0),
// but a number no unit has converts nothing and names nothing, however large.
TEST(RobustesseFichiersUtilisateur, UnitNumbersOutOfRangeAreReadAsTheDefaults)
{
    const char* const textes[] = {"0", "5", "-1", "2147483647", "-2147483648", "99999999999", "abc"};
    for (const char* texte : textes) {
        SCOPED_TRACE(texte);
        XmlDocument doc;
        pugi::xml_node racine = doc.CreateRoot("quilmo_2");
        for (const char* nom : {"unitetemp", "unitelong", "unitepetitelong", "unitesurface", "unitedebit",
                                "unitevitesse", "unitepression"})
            racine.append_child(nom).append_child(pugi::node_pcdata).set_value(texte);
        TSession s;
        s.ReadXml(racine);
        // Every page then converts and labels with a unit that exists, each replacement said.
        EXPECT_EQ(s.UniteTemperature(), 1);
        EXPECT_EQ(s.UniteLongueur(), 1);
        EXPECT_EQ(s.UnitePetiteLongueur(), 1);
        EXPECT_EQ(s.UniteSurface(), 1);
        EXPECT_EQ(s.UniteDebit(), 2);
        EXPECT_EQ(s.UniteVitesse(), 1);
        EXPECT_EQ(s.UnitePression(), 1);
        EXPECT_EQ(s.UnitesHorsPlage().size(), 7);
    }
    // The conversions themselves change nothing for a number that names no unit.
    const QVariant cent(100.0);
    for (int u : {0, 5, -1, 2147483647, -2147483647 - 1}) {
        for (int autre : {1, 2, 3, 4}) {
            EXPECT_EQ(ConvertDebit(cent, u, autre), cent);
            EXPECT_EQ(ConvertDebit(cent, autre, u), cent);
            EXPECT_EQ(ConvertPression(cent, u, autre), cent);
            EXPECT_EQ(ConvertLongueur(cent, autre, u), cent);
            EXPECT_EQ(ConvertSurface(cent, u, autre), cent);
            EXPECT_EQ(ConvertVitesse(cent, autre, u), cent);
        }
        EXPECT_TRUE(LibelleDebit(u).isEmpty());
        EXPECT_TRUE(LibellePression(u).isEmpty());
    }
}

// A summary repeated in "session.xml" names the same project file twice: kept twice, saving one
// would overwrite the other's work. The file keeps its first summary.
TEST(RobustesseFichiersUtilisateur, RepeatedProjectSummaryIsReadOnce)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData(
        "<quilmo_2><projets>"
        "<projet><nomprojet>A</nomprojet><guid>0A1B2C3D4E5F60718293A4B5C6D7E8F9</guid></projet>"
        "<projet><nomprojet>B</nomprojet><guid>1A1B2C3D4E5F60718293A4B5C6D7E8F9</guid></projet>"
        "<projet><nomprojet>A bis</nomprojet><guid>0A1B2C3D4E5F60718293A4B5C6D7E8F9</guid></projet>"
        "<projet><nomprojet>C</nomprojet></projet>"
        "<projet><nomprojet>D</nomprojet></projet>"
        "</projets></quilmo_2>"));
    EnvironnementFichiers env;
    env.session.ReadXml(doc.FindRoot("quilmo_2"));
    QStringList noms;
    QStringList guids;
    for (const TProjet* p : env.session.ListeProjets()) {
        noms << p->NomProjet();
        EXPECT_FALSE(guids.contains(p->GUID())) << p->GUID().toStdString();
        guids << p->GUID();
    }
    // summaries without an identifier get a new one each: both are kept
    EXPECT_EQ(noms, (QStringList{"A", "B", "C", "D"}));
}

// Two terminals of one family, the first left out by the velocity filter: its supply figures are
// not computed, and never those of the other terminal computed before it.
TEST(RobustesseFichiersUtilisateur, TerminalLeftOutKeepsNoFiguresOfAnother)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(FixturePath(QStringLiteral("model/projet_demo.xml")).toUtf8().constData()));
    // the demo's two terminals of family 1: the second gets a flow far above the first's
    std::vector<pugi::xml_node> famille1;
    for (pugi::xpath_node n : doc.select_nodes("//unite[idfam='1']"))
        famille1.push_back(n.node());
    ASSERT_EQ(famille1.size(), 2u);
    pugi::xml_node debit = famille1[1].child("hypotheses").child("debit");
    ASSERT_TRUE(debit);
    debit.text().set("9000,00");
    std::ostringstream texte;
    doc.save(texte);
    EnvironnementFichiers env;
    const QString chemin = env.home.Path() + QStringLiteral("echange.qm3d");
    ASSERT_TRUE(EcritOctets(chemin, QByteArray::fromStdString(texte.str())));
    TProjet* p = ImporteFichierEchange(chemin, &env.session, 1, &env.module);
    ASSERT_NE(p, nullptr);
    QString indisponibles;
    p->RecalculDesUnitesApresOuvertureProjet(indisponibles);
    std::vector<const TUnite*> unites;
    for (TBatiment* b : p->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites())
                if (u->IdFam() == 1)
                    unites.push_back(u);
    ASSERT_EQ(unites.size(), 2u);
    // the second is computed, the first (low velocity) is left out
    ASSERT_TRUE(unites[1]->TerminalLigne()->indicateursSoufflage->calculok);
    ASSERT_FALSE(unites[0]->TerminalLigne()->indicateurs->calculok);
    // once more: the first is computed after the second and must not take its figures
    p->RecalculDesUnitesApresOuvertureProjet(indisponibles);
    EXPECT_FALSE(unites[0]->TerminalLigne()->indicateursSoufflage->calculok);
    EXPECT_NE(unites[0]->TerminalLigne()->indicateursSoufflage->vk, unites[1]->TerminalLigne()->indicateursSoufflage->vk);
}
