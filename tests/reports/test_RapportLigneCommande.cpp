// The report written from the command line, in the test's process, with pictures of one colour: the
// arguments read or refused, each failure said in the user's language with nothing written, the
// example project in French and English, the settings' units, a stop between two steps.

#include "RapportCliFixture.h"

#include "common/FichesHostiles.h"

#include "editing/TGestionLocal.h"
#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

TMessageCli Lu(const QStringList& arguments, bool* ok = nullptr, TArgumentsRapport* args = nullptr)
{
    TArgumentsRapport a;
    TMessageCli erreur;
    const bool lu = LitArgumentsRapport(arguments, a, erreur);
    if (ok)
        *ok = lu;
    if (args)
        *args = a;
    return lu ? TMessageCli{} : erreur;
}

bool Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names in a folder as bytes, sorted.
QList<QByteArray> NomsBruts(const QString& dossier)
{
    QList<QByteArray> noms;
    if (DIR* d = opendir(QFile::encodeName(dossier).constData())) {
        while (const dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                noms << QByteArray(e->d_name);
        closedir(d);
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Settings with the small lengths in inches (2) or millimetres (1).
bool EcritParametres(const QString& chemin, int unitePetiteLongueur)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    TSession s;
    s.SetUnitePetiteLongueur(unitePetiteLongueur);
    XmlDocument doc;
    s.SaveToXml(doc.CreateRoot("quilmo_2"));
    return doc.SaveToFile(chemin);
}

// A copy of the demo resource folder in `dossier`, its path ending with "/": a run that writes where
// it must not writes over the copy, never over the shipped one. "" when it cannot be made.
QString CopieRessource(const QTemporaryDir& dossier)
{
    const QString ressource = dossier.path() + "/Ressource/";
    const QDir source(QStringLiteral(QUILMO_SOURCE_DIR "Ressource"));
    for (QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        const QString dest = ressource + source.relativeFilePath(f);
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()) || !QFile::copy(f, dest))
            return {};
    }
    return ressource;
}

// n links in `dossier`: <prefixe>1.pdf -> <prefixe>2.pdf -> ... -> <prefixe>n.pdf -> cible; the first
// name, or "" when one cannot be made.
QString ChaineDeLiens(const QString& dossier, const QString& prefixe, int n, const QString& cible)
{
    auto nom = [&](int i) { return prefixe + QString::number(i) + ".pdf"; };
    for (int i = 1; i <= n; ++i)
        if (::symlink(QFile::encodeName(i < n ? nom(i + 1) : cible).constData(),
                      QFile::encodeName(dossier + '/' + nom(i)).constData()) != 0)
            return {};
    return dossier + '/' + nom(1);
}

} // namespace

TEST(RapportLigneCommande, ArgumentsThatCannotBeReadAreRefusedWithTheirReason)
{
    const QStringList base{"--rapport", "p.qm3d", "--sortie", "r.pdf"};
    const struct
    {
        QStringList arguments;
        const char* id;
        QString argument;
    } cas[] = {
        {{}, "lb_cli_projetmanquant", {}},
        {{"--sortie", "r.pdf"}, "lb_cli_projetmanquant", {}},
        {{"--rapport", "p.qm3d"}, "lb_cli_sortiemanquante", {}},
        {base + QStringList{"--bavard"}, "lb_cli_optioninconnue", "--bavard"},
        {base + QStringList{"autre.qm3d"}, "lb_cli_optioninconnue", "autre.qm3d"},
        {base + QStringList{"--vr=oui"}, "lb_cli_optioninconnue", "--vr=oui"},
        {{"--rapport"}, "lb_cli_valeurmanquante", "--rapport"},
        {{"--rapport", "--sortie", "r.pdf"}, "lb_cli_valeurmanquante", "--rapport"},
        {{"--rapport=", "--sortie", "r.pdf"}, "lb_cli_valeurmanquante", "--rapport"},
        {base + QStringList{"--langue"}, "lb_cli_valeurmanquante", "--langue"},
        {base + QStringList{"--sortie", "s.pdf"}, "lb_cli_optionrepetee", "--sortie"},
        {base + QStringList{"--vr", "--vr"}, "lb_cli_optionrepetee", "--vr"},
        {base + QStringList{"--langue", "xx"}, "lb_cli_langueinconnue", "xx"},
        {base + QStringList{"--langue", "0"}, "lb_cli_langueinconnue", "0"},
        {base + QStringList{"--langue", "18"}, "lb_cli_langueinconnue", "18"},
        {base + QStringList{"--vues", "avant,haut"}, "lb_cli_vueinconnue", "haut"},
        {base + QStringList{"--vues", "avant,"}, "lb_cli_vueinconnue", ""},
        {base + QStringList{"--vues", "aucune,avant"}, "lb_cli_vueinconnue", "aucune"},
    };
    for (const auto& c : cas) {
        bool ok = true;
        const TMessageCli m = Lu(c.arguments, &ok);
        const std::string quoi = c.arguments.join(' ').toStdString();
        EXPECT_FALSE(ok) << quoi;
        EXPECT_EQ(m.Id, QString::fromLatin1(c.id)) << quoi;
        EXPECT_EQ(m.Arguments, c.argument.isNull() ? QStringList{} : QStringList{c.argument}) << quoi;
    }
}

TEST(RapportLigneCommande, ArgumentsReadWithThePrintPanelsDefaults)
{
    const ChoixVues defaut{true, false, false, false, false, false, true};
    const struct
    {
        QStringList arguments;
        int langue;
        ChoixVues vues;
        bool vr;
        bool docs;
    } cas[] = {
        {{}, 0, defaut, false, true},
        {{"--langue", "fr"}, 1, defaut, false, true},
        {{"--langue=EN"}, 2, defaut, false, true},
        {{"--langue", "de"}, 3, defaut, false, true},
        {{"--langue", "17"}, 17, defaut, false, true},
        {{"--vues", "aucune"}, 0, ChoixVues{}, false, true},
        {{"--vues", "dessous, Gauche,troisquart"}, 0, ChoixVues{false, false, false, true, true, false, true}, false, true},
        {{"--vues=arriere,dessus,droite"}, 0, ChoixVues{false, true, true, false, false, true, false}, false, true},
        {{"--vr", "--sans-docs"}, 0, defaut, true, false},
    };
    for (const auto& c : cas) {
        bool ok = false;
        TArgumentsRapport a;
        Lu(QStringList{"--rapport", "dossier/p.xml", "--sortie=r.pdf"} + c.arguments, &ok, &a);
        const std::string quoi = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(ok) << quoi;
        EXPECT_EQ(a.Projet, "dossier/p.xml");
        EXPECT_EQ(a.Sortie, "r.pdf");
        EXPECT_EQ(a.Langue, c.langue) << quoi;
        EXPECT_EQ(a.Vues, c.vues) << quoi;
        EXPECT_EQ(a.Vr, c.vr) << quoi;
        EXPECT_EQ(a.DocsTech, c.docs) << quoi;
    }
    EXPECT_TRUE(DemandeRapport({"--langue", "en", "--rapport=p.xml"}));
    EXPECT_FALSE(DemandeRapport({"--recolte-controles", "x"}));
}

TEST(RapportLigneCommande, EveryFailureIsSaidInTheLanguageAndWritesNothing)
{
    EnvCli env;
    ASSERT_TRUE(env.sorties.isValid());
    const QString endommage = env.Sortie("endommage.xml");
    ASSERT_TRUE(Ecrit(endommage, "<projetquilmo_2><batiments>"));
    const QString autre = env.Sortie("autre.qm3d");
    ASSERT_TRUE(Ecrit(autre, "<?xml version=\"1.0\"?><quilmo_2/>"));
    const QString vide = env.Sortie("vide.qm3d");
    ASSERT_TRUE(Ecrit(vide, "<?xml version=\"1.0\"?><projetquilmo_2><batiments/></projetquilmo_2>"));
    const QString unFichier = env.Sortie("fichier");
    ASSERT_TRUE(Ecrit(unFichier, "x"));
    ASSERT_TRUE(QDir().mkpath(env.Sortie("dossier.pdf")));
    const QString ancien = env.Sortie("ancien.pdf");
    const QByteArray ancienContenu("%PDF-1.4 an earlier report");

    const struct
    {
        const char* nom;
        QStringList arguments;
        int code;
        QStringList mots; // in the first line said
        bool sansOpenGl = false;
    } cas[] = {
        {"unknown option", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", ancien, "--vite"}, 2, {"Option inconnue", "--vite"}},
        {"English", {"--langue", "en", "--rapport", ProjetExemple, "--sortie", ancien, "--vues", "haut"}, 2, {"Unknown view: haut"}},
        {"missing project", {"--langue", "fr", "--rapport", env.Sortie("absent.qm3d"), "--sortie", ancien}, 1,
         {"Le projet", "absent.qm3d", "n'existe pas"}},
        {"not a project file", {"--langue", "fr", "--rapport", unFichier, "--sortie", ancien}, 2, {"fichier", "n'est pas un fichier de projet"}},
        {"damaged project", {"--langue", "fr", "--rapport", endommage, "--sortie", ancien}, 1, {"endommage.xml", "ne peut pas être lu"}},
        {"another document", {"--langue", "fr", "--rapport", autre, "--sortie", ancien}, 1, {"autre.qm3d", "projetquilmo_2"}},
        {"no room", {"--langue", "fr", "--rapport", vide, "--sortie", ancien}, 1, {"aucun local"}},
        {"output not a pdf", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", env.Sortie("r.txt")}, 2, {".pdf", "r.txt"}},
        {"output folder missing", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", env.Sortie("absent/r.pdf")}, 1,
         {"r.pdf", "son dossier n'existe pas"}},
        {"output under a file", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", unFichier + "/r.pdf"}, 1,
         {"son dossier n'existe pas"}},
        {"output is a folder", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", env.Sortie("dossier.pdf")}, 1,
         {"c'est un dossier"}},
        {"settings missing", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", ancien, "--parametres", env.Sortie("s.xml")}, 1,
         {"Les paramètres", "s.xml"}},
        {"settings of another kind", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", ancien, "--parametres", vide}, 1,
         {"Les paramètres", "vide.qm3d", "quilmo_2"}},
        {"views without OpenGL", {"--langue", "fr", "--rapport", ProjetExemple, "--sortie", ancien}, 1,
         {"OpenGL", "--vues aucune", "no context in this test"}, true},
    };
    for (const auto& c : cas) {
        ASSERT_TRUE(Ecrit(ancien, ancienContenu));
        const QStringList avant = FichiersSous(env.sorties.path());
        const ExecutionCli r = env.Lance(c.arguments, c.sansOpenGl ? SansOpenGL : ImagesFausses);
        EXPECT_EQ(r.code, c.code) << c.nom << "\n" << r.Texte().toStdString();
        ASSERT_FALSE(r.lignes.isEmpty()) << c.nom;
        for (const QString& mot : c.mots)
            EXPECT_TRUE(r.lignes.first().contains(mot)) << c.nom << ": " << r.lignes.first().toStdString();
        EXPECT_FALSE(r.Texte().contains("lb_")) << c.nom;
        // an argument fault ends with the usage line
        EXPECT_EQ(r.lignes.last().contains("--rapport") && r.lignes.last().contains("--parametres"), c.code == 2) << c.nom;
        EXPECT_EQ(Lit(ancien), ancienContenu) << c.nom;
        EXPECT_EQ(FichiersSous(env.sorties.path()), avant) << c.nom;
        EXPECT_FALSE(QFileInfo::exists(env.home.Path() + "data/Quilmo3D")) << c.nom;
        EXPECT_EQ(env.RestesTemporaires(), QStringList()) << c.nom;
    }
}

TEST(RapportLigneCommande, TheExampleInFrenchAndEnglishWithoutViews)
{
    EnvCli env;
    TSession* const session = SessionCourante;
    TBaseTech* const base = BaseTechCourante;
    const struct
    {
        const char* langue;
        const char* entete; // the positions page's heading
        const char* absent;
    } cas[] = {{"fr", "Position par rapport à l'origine", "Position from the origin"},
               {"en", "Position from the origin", "Position par rapport à l'origine"}};
    for (const auto& c : cas) {
        const QString sortie = env.Sortie(QStringLiteral("exemple %1.pdf").arg(c.langue));
        auto appels = std::make_shared<int>(0);
        const ExecutionCli r = env.Lance({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", c.langue, "--vues", "aucune"},
                                         [appels] { return RapportLigneCommande::Images{std::make_unique<ImagesUnies>(appels), {}}; });
        ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
        EXPECT_TRUE(r.lignes.isEmpty()) << r.Texte().toStdString();
        const int numerotees = VerifieRapport(sortie, c.langue);
        // one numbered picture per room with terminals, no view
        EXPECT_GE(*appels, 2) << c.langue;
        EXPECT_GE(numerotees, 3 * *appels) << c.langue << ": room, family and positions pages";
        const QString texte = TextePdf(sortie);
        EXPECT_TRUE(texte.contains(QString::fromUtf8(c.entete))) << c.langue;
        EXPECT_FALSE(texte.contains(QString::fromUtf8(c.absent))) << c.langue;
        GardePourInspection(sortie, QStringLiteral("cli_%1.pdf").arg(c.langue));
    }
    // nothing but the two reports, not even a data folder
    EXPECT_EQ(FichiersSous(env.sorties.path()), QStringList({"exemple en.pdf", "exemple fr.pdf"}));
    EXPECT_FALSE(QFileInfo::exists(env.home.Path() + "data/Quilmo3D"));
    EXPECT_EQ(env.RestesTemporaires(), QStringList());
    // the globals are the caller's again
    EXPECT_EQ(SessionCourante, session);
    EXPECT_EQ(BaseTechCourante, base);
}

TEST(RapportLigneCommande, UnitsComeFromTheDataFoldersSettingsOrTheFileGiven)
{
    EnvCli env;
    const QString parametres = env.DossierDonnees() + "session.xml";
    ASSERT_TRUE(EcritParametres(parametres, 2));
    const QString metrique = env.Sortie("metrique.xml");
    ASSERT_TRUE(EcritParametres(metrique, 1));
    const QStringList communs{"--rapport", ProjetExemple, "--vues", "aucune", "--sans-docs", "--langue", "en"};

    const ExecutionCli pouces = env.Lance(communs + QStringList{"--sortie", env.Sortie("pouces.pdf")}, ImagesFausses);
    ASSERT_EQ(pouces.code, 0) << pouces.Texte().toStdString();
    EXPECT_TRUE(TextePdf(env.Sortie("pouces.pdf")).contains("(inch)"));
    EXPECT_FALSE(TextePdf(env.Sortie("pouces.pdf")).contains("(mm)"));

    const ExecutionCli mm =
        env.Lance(communs + QStringList{"--sortie", env.Sortie("mm.pdf"), "--parametres", metrique}, ImagesFausses);
    ASSERT_EQ(mm.code, 0) << mm.Texte().toStdString();
    EXPECT_TRUE(TextePdf(env.Sortie("mm.pdf")).contains("(mm)"));

    // a damaged settings file: said, the defaults taken, and no copy written beside it
    ASSERT_TRUE(Ecrit(parametres, "<quilmo_2><unite"));
    const ExecutionCli abime = env.Lance(communs + QStringList{"--sortie", env.Sortie("abime.pdf")}, ImagesFausses);
    ASSERT_EQ(abime.code, 0) << abime.Texte().toStdString();
    ASSERT_EQ(abime.lignes.size(), 1);
    EXPECT_TRUE(abime.lignes.first().contains("default settings")) << abime.lignes.first().toStdString();
    EXPECT_TRUE(TextePdf(env.Sortie("abime.pdf")).contains("(mm)"));
    EXPECT_EQ(FichiersSous(env.DossierDonnees()), QStringList{"session.xml"});
    EXPECT_EQ(Lit(parametres), QByteArray("<quilmo_2><unite"));
}

TEST(RapportLigneCommande, AProjectFileOfTheDataFolderReadsLikeTheExchangeFile)
{
    EnvCli env;
    // The example written as the program keeps a project: its identifier's file.
    XmlDocument source;
    ASSERT_TRUE(source.LoadFromFile(ProjetExemple));
    TSession session;
    TProjet projet(&session);
    projet.ReadXml(source.FindRoot("projetquilmo_2"), false);
    XmlDocument doc;
    projet.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    const QString fichier = env.Sortie(projet.GUID() + ".xml");
    ASSERT_TRUE(doc.SaveToFile(fichier));
    const ExecutionCli r = env.Lance(
        {"--rapport", fichier, "--sortie", env.Sortie("projet.pdf"), "--vues", "aucune", "--langue", "fr"}, ImagesFausses);
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    VerifieRapport(env.Sortie("projet.pdf"), "project file");
    EXPECT_TRUE(TextePdf(env.Sortie("projet.pdf")).contains(projet.NomProjet()));
}

TEST(RapportLigneCommande, AStopBetweenTwoStepsLeavesNothingAndKeepsTheEarlierReport)
{
    EnvCli env;
    const QString sortie = env.Sortie("r.pdf");
    ASSERT_TRUE(Ecrit(sortie, "earlier"));
    for (const int apres : {0, 1, 5}) {
        int appels = 0;
        ExecutionCli r;
        RapportLigneCommande commande([&r](const QString& l) { r.lignes << l; });
        commande.FabriqueImages = ImagesFausses;
        commande.Annulation = [&] { return appels++ >= apres; };
        QStringList etapes;
        commande.EtapeFaite = [&](const QString& e, double s) {
            EXPECT_GE(s, 0.0);
            etapes << e;
        };
        r.code = commande.Execute({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "en", "--vues", "aucune"});
        EXPECT_EQ(r.code, 1) << apres;
        EXPECT_EQ(r.lignes, QStringList{"Stopped: no report written."}) << apres;
        EXPECT_EQ(etapes.size(), apres) << apres;
        EXPECT_EQ(Lit(sortie), QByteArray("earlier"));
        EXPECT_EQ(FichiersSous(env.sorties.path()), QStringList{"r.pdf"});
        EXPECT_EQ(env.RestesTemporaires(), QStringList()) << apres;
    }
}

TEST(RapportLigneCommande, TheEnglishWordsKeptForAMissingTableAreTheTablesOwn)
{
    // Read the table's English column and compare every message of the command with its fallback.
    RapportEnv env(2);
    for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste()) {
        if (!e.id.startsWith("lb_cli_"))
            continue;
        const QString traduit = *e.texte;
        const QString secours = [&] {
            const QString sauve = *e.texte;
            e.texte->clear();
            const QString s = TMessageCli{e.id, {}}.Texte();
            *e.texte = sauve;
            return s;
        }();
        EXPECT_EQ(secours, traduit) << e.id.toStdString();
    }
}

TEST(RapportLigneCommande, TheResidualVelocityAndTheDataSheetsFollowTheirOptions)
{
    EnvCli env;
    const struct
    {
        QStringList options;
        bool vr;
        bool fiches;
    } cas[] = {{{}, false, true}, {{"--vr", "--sans-docs"}, true, false}};
    for (const auto& c : cas) {
        const std::string quoi = c.options.join(' ').toStdString();
        const QString sortie = env.Sortie("r.pdf");
        QFile::remove(sortie);
        int images = 0;
        int vr = 0;
        ExecutionCli r;
        RapportLigneCommande commande([&r](const QString& l) { r.lignes << l; });
        commande.FabriqueImages = ImagesFausses;
        commande.EtapeFaite = [&](const QString& etape, double) {
            images += etape.startsWith("Numbered picture");
            vr += etape.startsWith("Residual velocity");
        };
        r.code = commande.Execute(QStringList{"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "en", "--vues", "aucune"} +
                                  c.options);
        ASSERT_EQ(r.code, 0) << quoi << r.Texte().toStdString();
        ASSERT_GE(images, 2) << quoi;
        // one search per room with terminals, only when asked
        EXPECT_EQ(vr, c.vr ? images : 0) << quoi;
        // the data sheets close the report, without a page number
        VerifieRapport(sortie, quoi);
        const QList<int> numeros = NumerosDePage(sortie);
        ASSERT_FALSE(numeros.isEmpty());
        EXPECT_EQ(numeros.last() == 0, c.fiches) << quoi;
    }
}

namespace
{

// The figures of one family line: "Lw : 21 dB(A) NR 16 ... : 10 Pa ... Lt : 1,71/2,03 m Tm : 0,15/0,12"
// (Lt and Tm empty for a family without one throw).
struct FiguresFamille
{
    QString lw, nr, pdc, lt, tm;
    bool operator==(const FiguresFamille&) const = default;
    std::string Texte() const
    {
        return QStringLiteral("Lw %1 NR %2 pdc %3 Lt %4 Tm %5").arg(lw, nr, pdc, lt, tm).toStdString();
    }
};

QList<FiguresFamille> FiguresDuRapport(const QString& texte)
{
    static const QRegularExpression acoustique(QStringLiteral("Lw : (\\d+) dB\\(A\\) NR (\\d+) .*? : (\\d+) Pa"));
    static const QRegularExpression jet(QStringLiteral("\\bLt : (\\S+(?: m)?) Tm : (\\S+)"));
    QList<FiguresFamille> figures;
    for (const QString& ligne : texte.split(u'\n')) {
        const auto a = acoustique.match(ligne);
        if (!a.hasMatch())
            continue;
        FiguresFamille f{a.captured(1), a.captured(2), a.captured(3), {}, {}};
        if (const auto j = jet.match(ligne); j.hasMatch()) {
            f.lt = j.captured(1);
            f.tm = j.captured(2);
        }
        figures << f;
    }
    return figures;
}

// What follows the last "=" of a card's text: "Lw=21 dB(A)" gives "21 dB(A)".
QString Valeur(const QString& texte)
{
    return texte.mid(texte.lastIndexOf(u'=') + 1);
}

} // namespace

TEST(RapportLigneCommande, TheFamilyFiguresAreThoseTheRoomPageShows)
{
    EnvCli cli;
    const QString sortie = cli.Sortie("exemple.pdf");
    {
        const ExecutionCli r = cli.Lance(
            {"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "fr", "--vues", "aucune", "--sans-docs"}, ImagesFausses);
        ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    }
    const QList<FiguresFamille> rapport = FiguresDuRapport(TextePdf(sortie));
    ASSERT_GE(rapport.size(), 8);

    // The example opened as the browser opens it, and the cards of each room's management page.
    RapportEnv env(1);
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(ProjetExemple));
    TProjet projet(&env.session);
    const TProjetPourUsage lu = LitProjetPourUsage(projet, doc.FindRoot("projetquilmo_2"), TLectureProjet::FichierEchange);
    ASSERT_TRUE(lu.UnitesCalculees);
    ASSERT_TRUE(lu.Indisponibles.isEmpty()) << lu.Indisponibles.toStdString();
    QList<FiguresFamille> cartes;
    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux()) {
            TCartesUnites page;
            page.Remplit(projet, *l, BaseTechCourante, TUnitesAffichage::De(&env.session));
            for (const TCarteUnite& c : page.Cartes()) {
                ASSERT_FALSE(c.enErreur) << c.titre.toStdString();
                const QString lw = Valeur(c.lw).remove(QStringLiteral(" dB(A)"));
                FiguresFamille f{lw, QString::number(std::max(0, lw.toInt() - 5)), Valeur(c.pdc).remove(QStringLiteral(" Pa")), {}, {}};
                // a slot diffuser's groups are read in its panel, not on its card
                if (!c.lt.isEmpty() && !c.plusInfos && c.lt.back().isLetter()) {
                    f.lt = Valeur(c.lt);
                    f.tm = Valeur(c.tm);
                }
                cartes << f;
            }
        }
    // Each family line is the figures of its terminals' cards, and each card is printed.
    for (const FiguresFamille& f : rapport) {
        const bool carte = std::any_of(cartes.begin(), cartes.end(), [&](const FiguresFamille& c) {
            return c.lw == f.lw && c.nr == f.nr && c.pdc == f.pdc && (f.lt.isEmpty() || c.lt.isEmpty() || (c.lt == f.lt && c.tm == f.tm));
        });
        EXPECT_TRUE(carte) << "printed, on no card: " << f.Texte();
    }
    for (const FiguresFamille& c : cartes) {
        const bool imprime = std::any_of(rapport.begin(), rapport.end(), [&](const FiguresFamille& f) {
            return c.lw == f.lw && c.nr == f.nr && c.pdc == f.pdc;
        });
        EXPECT_TRUE(imprime) << "on a card, not printed: " << c.Texte();
    }
    // the swirl diffuser of the example as its card shows it
    EXPECT_TRUE(std::any_of(rapport.begin(), rapport.end(), [](const FiguresFamille& f) { return f.lw == "21" && f.nr == "16"; }));
}

// Every language that looks for data sheets gets one per family: the example's report has as many
// sheets in German, Portuguese, Czech and Romanian as in English, and each shows its own language's
// sheet title (the English sheet for the languages without sheets of their own).
TEST(RapportLigneCommande, TheDataSheetsCloseTheReportInEveryLanguage)
{
    EnvCli env;
    const struct
    {
        const char* langue;
        const char* fiche; // the data sheet's title
    } cas[] = {{"en", "Data sheet"}, {"de", "Datenblatt"}, {"pt", "Data sheet"}, {"cs", "Data sheet"}, {"ro", "Data sheet"}};
    int anglaises = -1;
    for (const auto& c : cas) {
        const QString sortie = env.Sortie(QStringLiteral("%1.pdf").arg(c.langue));
        const ExecutionCli r = env.Lance({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", c.langue, "--vues", "aucune"},
                                         ImagesFausses);
        ASSERT_EQ(r.code, 0) << c.langue << r.Texte().toStdString();
        const QList<int> numeros = NumerosDePage(sortie);
        int fiches = 0;
        for (int p = numeros.size() - 1; p > 0 && numeros[p] == 0; --p)
            ++fiches;
        EXPECT_GE(fiches, 5) << c.langue;
        if (anglaises < 0)
            anglaises = fiches;
        EXPECT_EQ(fiches, anglaises) << c.langue;
        EXPECT_TRUE(TextePdf(sortie, numeros.size()).contains(QString::fromUtf8(c.fiche))) << c.langue;
    }
}

// A data sheet of the resource folder that does not read (its page tree loops) or holds too many
// objects no longer stops the report: the command writes it without that sheet, names it on standard
// error and ends in success; the other sheets close the report.
TEST(RapportLigneCommande, ADataSheetThatDoesNotReadIsLeftOutAndNamed)
{
    EnvCli env;
    // the resource folder as shipped, but two of its sheets
    const QString livree = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/");
    const QString ressource = env.home.Path() + "ressource/";
    ASSERT_TRUE(QDir().mkpath(ressource + "Pdf"));
    for (const QFileInfo& e : QDir(livree).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (e.fileName() != QLatin1String("Pdf")) {
            ASSERT_TRUE(QFile::link(e.absoluteFilePath(), ressource + e.fileName()));
        }
    for (const QString& f : QDir(livree + "Pdf").entryList(QDir::Files))
        ASSERT_TRUE(QFile::link(livree + "Pdf/" + f, ressource + "Pdf/" + f));
    const QString boucle = ressource + "Pdf/ASPEN.pdf";
    const QString lourde = ressource + "Pdf/FTREN.pdf";
    QFile::remove(boucle);
    QFile::remove(lourde);
    ASSERT_TRUE(fiches_hostiles::EcritFicheObjets(boucle, 1, true, true));
    ASSERT_TRUE(fiches_hostiles::EcritFicheObjets(lourde, 30000, true));
    const QStringList arguments{"--rapport", ProjetExemple, "--langue", "en", "--vues", "aucune", "--sortie"};

    const QString livreeRapport = env.Sortie("livree.pdf");
    ASSERT_EQ(env.Lance(arguments + QStringList{livreeRapport}, ImagesFausses).code, 0);
    ScopedEnv dossier("QUILMO3D_RESSOURCE", QFile::encodeName(ressource));
    const QString sortie = env.Sortie("r.pdf");
    const ExecutionCli r = env.Lance(arguments + QStringList{sortie}, ImagesFausses);
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    // said once, then each sheet's path
    const qsizetype ligne = r.lignes.indexOf(
        "These data sheets cannot be read in full or are too large: the report is written without them.");
    ASSERT_GE(ligne, 0) << r.Texte().toStdString();
    EXPECT_EQ(r.lignes.mid(ligne + 1).join(u'\n'),
              QStringList({QDir::toNativeSeparators(boucle), QDir::toNativeSeparators(lourde)}).join(u'\n'));
    VerifieRapport(sortie, "two sheets left out");
    const QString texte = TextePdf(sortie);
    EXPECT_FALSE(texte.contains("Data sheet - ASP"));
    EXPECT_FALSE(texte.contains("Data sheet - FTR"));
    EXPECT_TRUE(texte.contains("Data sheet - VTX"));
    EXPECT_EQ(PagesPdf(sortie), PagesPdf(livreeRapport) - 2);
}

// A byte that is no UTF-8 text in a path: the command never writes or reads another file under a
// name it made up, it says which argument it cannot take.
TEST(RapportLigneCommande, APathThatIsNoTextOfTheSystemIsRefusedNeverRenamed)
{
    EnvCli env;
    const QByteArray exemple = Lit(ProjetExemple);
    ASSERT_FALSE(exemple.isEmpty());
    // An existing project under a Latin-1 name.
    const QByteArray projetLatin1 = QFile::encodeName(env.Sortie("projet")) + "\xE9.qm3d";
    {
        std::FILE* f = std::fopen(projetLatin1.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(exemple.constData(), 1, size_t(exemple.size()), f);
        std::fclose(f);
    }
    const QByteArray projet = QFile::encodeName(ProjetExemple);
    const struct
    {
        const char* nom;
        QList<QByteArray> arguments;
        QString montre;
    } cas[] = {
        {"output", {"--rapport", projet, "--sortie", QFile::encodeName(env.Sortie("rapport")) + "\xE9.pdf", "--vues", "aucune"},
         "rapport\\xE9.pdf"},
        {"project", {"--rapport", projetLatin1, "--sortie", QFile::encodeName(env.Sortie("r.pdf")), "--vues", "aucune"},
         "projet\\xE9.qm3d"},
        {"option", {"--rapport", projet, "--sortie", QFile::encodeName(env.Sortie("r.pdf")), "--vues=\xFF"}, "--vues=\\xFF"},
    };
    for (const auto& c : cas) {
        ExecutionCli r;
        RapportLigneCommande commande([&r](const QString& ligne) { r.lignes << ligne; });
        commande.FabriqueImages = SansOpenGL;
        r.code = commande.Execute(c.arguments);
        EXPECT_EQ(r.code, RapportLigneCommande::ErreurArguments) << c.nom << ": " << r.Texte().toStdString();
        ASSERT_FALSE(r.lignes.isEmpty()) << c.nom;
        EXPECT_TRUE(r.lignes[0].contains(c.montre)) << c.nom << ": " << r.Texte().toStdString();
        EXPECT_TRUE(r.lignes[0].contains("UTF-8")) << c.nom << ": " << r.Texte().toStdString();
        // Nothing written, under any name: only the project put there above. (Qt leaves out names
        // that are no UTF-8, so the folder is read as bytes.)
        EXPECT_EQ(NomsBruts(env.sorties.path()), QList<QByteArray>{"projet\xE9.qm3d"}) << c.nom;
    }
    // A name in UTF-8 is taken as it is.
    QStringList texte;
    TMessageCli erreur;
    ASSERT_TRUE(DecodeArguments({"--rapport", "pr\xC3\xA9sentation.qm3d"}, texte, erreur));
    EXPECT_EQ(texte, (QStringList{"--rapport", QString::fromUtf8("présentation.qm3d")}));
}

// The output, links followed as the system follows them, must not be the project or the settings
// the run reads, nor any file of the data folders (a window may be using them), nor lie in the
// resource folder (the data sheets the report merges): refused before anything is read, in the
// user's language, with every file as it was. A hard link is a name of its own (the save replaces the
// name) and any other link has its target written, as before.
TEST(RapportLigneCommande, AnOutputThatLeadsToWhatTheRunReadsOrToTheDataFolderIsRefused)
{
    EnvCli env;
    // A resource folder of its own: a failing run writes over a copy, never over the shipped one.
    QTemporaryDir copie;
    ASSERT_TRUE(copie.isValid());
    const QString ressource = CopieRessource(copie);
    ASSERT_FALSE(ressource.isEmpty());
    const ScopedEnv ressourceCopiee("QUILMO3D_RESSOURCE", QFile::encodeName(ressource));
    const QString fiche = ressource + "Pdf/ASPEN.pdf";
    const QString projet = env.Sortie("proj.qm3d");
    ASSERT_TRUE(QFile::copy(ProjetExemple, projet));
    const QString reglages = env.Sortie("reglages.xml");
    ASSERT_TRUE(EcritParametres(reglages, 1));
    const QString donnees = env.DossierDonnees();
    ASSERT_TRUE(EcritParametres(donnees + "session.xml", 1));
    // The default data folder, which a window started without XDG_DATA_HOME uses.
    const QString defaut = env.home.Path() + "home/.local/share/Quilmo3D/";
    ASSERT_TRUE(EcritParametres(defaut + "session.xml", 2));
    ASSERT_TRUE(QDir().mkpath(env.Sortie("o")));
    auto lien = [&](const QString& cible, const QString& nom) { return QFile::link(cible, env.Sortie(nom)); };
    ASSERT_EQ(::symlink("../proj.qm3d", QFile::encodeName(env.Sortie("o/link.pdf")).constData()), 0);
    ASSERT_TRUE(lien(env.Sortie("o/link.pdf"), "o/chaine.pdf"));
    ASSERT_TRUE(lien(reglages, "o/reglages.pdf"));
    ASSERT_TRUE(lien(donnees + "session.xml", "o/session.pdf"));
    ASSERT_TRUE(lien(defaut + "session.xml", "o/defaut.pdf"));
    ASSERT_TRUE(lien(donnees + "nouveau.pdf", "o/pendant.pdf"));
    ASSERT_TRUE(lien(donnees, "o/donnees"));
    ASSERT_TRUE(lien(fiche, "o/fiche.pdf"));
    ASSERT_TRUE(lien(ressource + "Pdf", "o/pdf"));
    // Through a link of the data folder that leads out of it: that link would read the report.
    ASSERT_TRUE(QFile::link(env.Sortie("nulle-part"), donnees + "services.ini"));
    ASSERT_TRUE(lien(donnees + "services.ini", "o/relais.pdf"));
    // "haut/.." is the parent of the data folder, where the system takes it.
    ASSERT_TRUE(lien(donnees, "o/haut"));
    // As many links as the system follows, then one more: that one leads the write nowhere the
    // system would go, and no name checked is where a save from it would land.
    const QString o = env.Sortie("o");
    const QString quarante = ChaineDeLiens(o, "q", 40, donnees + "session.xml");
    const QString versDonnees = ChaineDeLiens(o, "d", 41, donnees + "session.xml");
    const QString versProjet = ChaineDeLiens(o, "p", 41, projet);
    const QString versFiche = ChaineDeLiens(o, "f", 41, fiche);
    const QString boucle = ChaineDeLiens(o, "b", 2, "b1.pdf");
    for (const QString& c : {quarante, versDonnees, versProjet, versFiche, boucle})
        ASSERT_FALSE(c.isEmpty());
    // the system's reason, as it says it here
    const char* trop = std::strerror(ELOOP);
    // A data sheet's name through a folder beside the resource folder that does not exist: the text
    // cleaned of "absent/.." names the sheet, the system no file at all.
    const QString parAbsent =
        QFileInfo(QDir(ressource).absolutePath()).path() + "/absent/../" + QDir(ressource).dirName() + "/Pdf/ASPEN.pdf";
    ASSERT_EQ(QDir::cleanPath(parAbsent), QDir::cleanPath(fiche));

    const QStringList base{"--rapport", projet, "--vues", "aucune", "--sans-docs"};
    const struct
    {
        const char* nom;
        QStringList arguments;
        const char* raison; // the French words of the reason
        QString cible;      // named in it
    } cas[] = {
        {"a link to the project", {"--sortie", env.Sortie("o/link.pdf"), "--langue", "fr"}, "il mène au projet", projet},
        {"a chain of links", {"--sortie", env.Sortie("o/chaine.pdf"), "--langue", "fr"}, "il mène au projet", projet},
        {"a link to the settings given",
         {"--sortie", env.Sortie("o/reglages.pdf"), "--parametres", reglages, "--langue", "fr"}, "il mène aux paramètres", reglages},
        {"a link to the data folder's settings", {"--sortie", env.Sortie("o/session.pdf"), "--langue", "fr"},
         "il mène aux paramètres", donnees + "session.xml"},
        {"a link into the default data folder", {"--sortie", env.Sortie("o/defaut.pdf"), "--langue", "fr"},
         "dans le dossier de données du programme", defaut + "session.xml"},
        {"a dangling link into the data folder", {"--sortie", env.Sortie("o/pendant.pdf"), "--langue", "fr"},
         "dans le dossier de données du programme", donnees + "nouveau.pdf"},
        {"a folder link to the data folder", {"--sortie", env.Sortie("o/donnees/r.pdf"), "--langue", "fr"},
         "dans le dossier de données du programme", donnees + "r.pdf"},
        {"the data folder itself", {"--sortie", donnees + "r.pdf", "--langue", "fr"}, "dans le dossier de données du programme",
         donnees + "r.pdf"},
        {"in English", {"--sortie", env.Sortie("o/link.pdf"), "--langue", "en"}, "it leads to the project", projet},
        {"a data sheet of the resource folder", {"--sortie", fiche, "--langue", "fr"},
         "dans le dossier des ressources du programme", fiche},
        {"a link to a data sheet", {"--sortie", env.Sortie("o/fiche.pdf"), "--langue", "fr"},
         "dans le dossier des ressources du programme", fiche},
        {"a new file through a folder link into the resource folder", {"--sortie", env.Sortie("o/pdf/neuf.pdf"), "--langue", "en"},
         "in the program's resource folder", ressource + "Pdf/neuf.pdf"},
        {"a chain through a data folder's link", {"--sortie", env.Sortie("o/relais.pdf"), "--langue", "fr"},
         "dans le dossier de données du programme", donnees + "services.ini"},
        {"\"..\" after a folder link", {"--sortie", env.Sortie("o/haut/../Quilmo3D/y.pdf"), "--langue", "fr"},
         "dans le dossier de données du programme", donnees + "y.pdf"},
        {"40 links to the settings", {"--sortie", quarante, "--langue", "fr"}, "il mène aux paramètres",
         donnees + "session.xml"},
        {"41 links to the settings", {"--sortie", versDonnees, "--langue", "fr"}, trop, versDonnees},
        {"41 links to the project", {"--sortie", versProjet, "--langue", "fr"}, trop, versProjet},
        {"41 links to a data sheet", {"--sortie", versFiche, "--langue", "en"}, trop, versFiche},
        {"a loop", {"--sortie", boucle, "--langue", "fr"}, trop, boucle},
        // names of no file: written without their last "/", or failing only at the save
        {"a name ending with a slash", {"--sortie", env.Sortie("o/x.pdf/"), "--langue", "fr"}, "c'est un dossier",
         env.Sortie("o/x.pdf/")},
        {"a name ending with \"/.\"", {"--sortie", env.Sortie("o/x.pdf/."), "--langue", "en"}, "it is a folder",
         env.Sortie("o/x.pdf/.")},
        {"through a missing folder to a data sheet", {"--sortie", parAbsent, "--langue", "fr"}, "son dossier n'existe pas",
         parAbsent},
        {"through a missing folder", {"--sortie", env.Sortie("absent/../r.pdf"), "--langue", "en"},
         "its folder does not exist", env.Sortie("absent/../r.pdf")},
    };
    const QStringList sousDonnees = FichiersSous(donnees);
    const QStringList sousDefaut = FichiersSous(defaut);
    const QByteArray contenuProjet = Lit(projet);
    const QByteArray contenuReglages = Lit(reglages);
    const QByteArray contenuSession = Lit(donnees + "session.xml");
    const QStringList sousRessource = FichiersSous(ressource);
    const QByteArray contenuFiche = Lit(fiche);
    ASSERT_FALSE(contenuFiche.isEmpty());
    for (const auto& c : cas) {
        const QStringList avant = FichiersSous(env.sorties.path());
        const ExecutionCli r = env.Lance(base + c.arguments, ImagesFausses);
        EXPECT_EQ(r.code, RapportLigneCommande::ErreurArguments) << c.nom << "\n" << r.Texte().toStdString();
        // (every row checked to the end: a row written over a file says which)
        EXPECT_FALSE(r.lignes.isEmpty()) << c.nom;
        const QString premiere = r.lignes.value(0);
        // the output as given: which folder "haut/.." is, only the system knows
        EXPECT_TRUE(premiere.contains(QDir::toNativeSeparators(c.arguments[1]))) << c.nom << ": " << premiere.toStdString();
        EXPECT_TRUE(premiere.contains(QString::fromUtf8(c.raison))) << c.nom << ": " << premiere.toStdString();
        EXPECT_TRUE(premiere.contains(QDir::toNativeSeparators(c.cible))) << c.nom << ": " << premiere.toStdString();
        EXPECT_EQ(Lit(projet), contenuProjet) << c.nom;
        EXPECT_EQ(Lit(reglages), contenuReglages) << c.nom;
        EXPECT_EQ(Lit(donnees + "session.xml"), contenuSession) << c.nom;
        EXPECT_EQ(FichiersSous(env.sorties.path()), avant) << c.nom;
        EXPECT_EQ(FichiersSous(donnees), sousDonnees) << c.nom;
        EXPECT_EQ(FichiersSous(defaut), sousDefaut) << c.nom;
        EXPECT_EQ(FichiersSous(ressource), sousRessource) << c.nom;
        EXPECT_EQ(Lit(fiche), contenuFiche) << c.nom;
    }
    EXPECT_TRUE(QFileInfo(env.Sortie("o/link.pdf")).isSymLink());
    EXPECT_TRUE(QFileInfo(donnees + "services.ini").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(env.Sortie("nulle-part")));

    // A hard link to the project: the report replaces the name, the project stays whole.
    const QString dur = env.Sortie("o/dur.pdf");
    ASSERT_EQ(::link(QFile::encodeName(projet).constData(), QFile::encodeName(dur).constData()), 0);
    ExecutionCli r = env.Lance(base + QStringList{"--sortie", dur, "--langue", "fr"}, ImagesFausses);
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    EXPECT_EQ(Lit(projet), contenuProjet);
    EXPECT_GT(PagesPdf(dur), 5);
    EXPECT_FALSE(QFileInfo(dur).isSymLink());
    // A link to any other file: that file is written, the link stays.
    const QString autre = env.Sortie("autre.pdf");
    ASSERT_TRUE(Ecrit(autre, "an earlier report"));
    ASSERT_TRUE(lien(autre, "o/autre.pdf"));
    r = env.Lance(base + QStringList{"--sortie", env.Sortie("o/autre.pdf"), "--langue", "fr"}, ImagesFausses);
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    EXPECT_TRUE(QFileInfo(env.Sortie("o/autre.pdf")).isSymLink());
    EXPECT_GT(PagesPdf(autre), 5);
    EXPECT_EQ(Lit(projet), contenuProjet);
    // "haut/.." out of the data folder: written where the system puts it, beside that folder.
    const QString aCote = QDir::cleanPath(donnees + "../z.pdf");
    r = env.Lance(base + QStringList{"--sortie", env.Sortie("o/haut/../z.pdf"), "--langue", "fr"}, ImagesFausses);
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    EXPECT_GT(PagesPdf(aCote), 5);
    EXPECT_FALSE(QFileInfo::exists(env.Sortie("o/z.pdf")));
}

// The one rule both the command and the print panel apply: the panel's own report in the data
// folder may be written, a link from it may not lead to the project, the settings, another file of
// that folder (on the way or at the end) or the resource folder; a link out of it has its target
// written.
TEST(RapportLigneCommande, ThePrintPanelsReportIsTheOneFileOfTheDataFolderItMayWrite)
{
    TempHome home;
    const QString donnees = home.Path() + "data/Quilmo3D/";
    ASSERT_TRUE(QDir().mkpath(donnees));
    const QString projet = donnees + "0123456789abcdef0123456789abcdef.xml";
    const QString session = donnees + "session.xml";
    const QString ailleurs = home.Path() + "ailleurs.pdf";
    for (const QString& f : {projet, session, donnees + "Etude.pdf", ailleurs})
        ASSERT_TRUE(Ecrit(f, "x"));
    ASSERT_TRUE(QFile::link(projet, donnees + "VersProjet.pdf"));
    ASSERT_TRUE(QFile::link(session, donnees + "VersSession.pdf"));
    ASSERT_TRUE(QFile::link(donnees + "Etude.pdf", donnees + "VersEtude.pdf"));
    ASSERT_TRUE(QFile::link(ailleurs, donnees + "Ailleurs.pdf"));
    const QString ressource = home.Path() + "ressource/";
    ASSERT_TRUE(QDir().mkpath(ressource + "Pdf"));
    ASSERT_TRUE(Ecrit(ressource + "Pdf/ASPEN.pdf", "%PDF"));
    ASSERT_TRUE(QFile::link(ressource + "Pdf/ASPEN.pdf", donnees + "VersFiche.pdf"));
    ASSERT_TRUE(QFile::link(home.Path() + "absent.ini", donnees + "services.ini"));
    ASSERT_TRUE(QFile::link(donnees + "services.ini", donnees + "VersServices.pdf"));
    // The panel's name linked out of the data folder through a chain of 40 links, or of 41 (the
    // system follows no more), or into a loop.
    ASSERT_TRUE(QDir().mkpath(home.Path() + "q") && QDir().mkpath(home.Path() + "l"));
    ASSERT_TRUE(QFile::link(ChaineDeLiens(home.Path() + "q", "q", 39, ailleurs), donnees + "Quarante.pdf"));
    ASSERT_TRUE(QFile::link(ChaineDeLiens(home.Path() + "l", "l", 40, ailleurs), donnees + "Long.pdf"));
    ASSERT_TRUE(QFile::link(donnees + "Boucle.pdf", donnees + "Boucle.pdf"));
    const QStringList dossiers = DossiersDonneesProgramme();
    ASSERT_TRUE(dossiers.contains(donnees));
    const struct
    {
        const char* nom;
        bool permis;        // the name is the panel's own (else the command's output)
        const char* raison; // "" written
        QString cible;      // none: the reason is the system's own text
    } cas[] = {
        {"Etude.pdf", true, "", {}},
        {"Neuf.pdf", true, "", {}},
        {"Ailleurs.pdf", true, "", {}},
        {"VersProjet.pdf", true, "lb_cli_sortieprojet", projet},
        {"VersSession.pdf", true, "lb_cli_sortieparametres", session},
        {"VersEtude.pdf", true, "lb_cli_sortiedonnees", donnees + "Etude.pdf"},
        {"Etude.pdf", false, "lb_cli_sortiedonnees", donnees + "Etude.pdf"},
        {"Ailleurs.pdf", false, "", {}},
        {"VersFiche.pdf", true, "lb_cli_sortieressource", ressource + "Pdf/ASPEN.pdf"},
        {"VersServices.pdf", true, "lb_cli_sortiedonnees", donnees + "services.ini"},
        {"Quarante.pdf", true, "", {}},
        {"Long.pdf", true, std::strerror(ELOOP), {}},
        {"Boucle.pdf", true, std::strerror(ELOOP), {}},
    };
    for (const auto& c : cas) {
        const QString sortie = donnees + QString::fromLatin1(c.nom);
        const TMessageCli refus =
            RefusSortieRapport(sortie, projet, session, dossiers, ressource, c.permis ? sortie : QString());
        const std::string quoi = std::string(c.nom) + (c.permis ? " (panel)" : " (command)");
        if (*c.raison == '\0') {
            EXPECT_TRUE(refus.Id.isEmpty()) << quoi << ": " << refus.Texte().toStdString();
            continue;
        }
        EXPECT_EQ(refus.Id, "lb_cli_sortieimpossible") << quoi;
        const QString raison = c.cible.isNull() ? QString::fromLocal8Bit(c.raison)
                                                : TMessageCli{QString::fromLatin1(c.raison), {c.cible}}.Texte();
        EXPECT_EQ(refus.Arguments, (QStringList{sortie, raison})) << quoi;
    }
    // Names of no file, refused for the panel's own name as for the command's.
    const struct
    {
        QString sortie;
        const char* raison;
    } sansFichier[] = {{donnees + "Etude.pdf/", "lb_cli_estundossier"},
                       {donnees + "Etude.pdf/.", "lb_cli_estundossier"},
                       {donnees + "absent/../Etude.pdf", "lb_cli_dossierabsent"}};
    for (const auto& c : sansFichier)
        for (const bool permis : {true, false}) {
            const TMessageCli refus =
                RefusSortieRapport(c.sortie, projet, session, dossiers, ressource, permis ? c.sortie : QString());
            EXPECT_EQ(refus.Id, "lb_cli_sortieimpossible") << c.sortie.toStdString() << permis;
            EXPECT_EQ(refus.Arguments, (QStringList{c.sortie, TMessageCli{QString::fromLatin1(c.raison), {}}.Texte()}))
                << c.sortie.toStdString() << permis;
        }
}

// The output checked is the file written: a link made at its name while the report runs (here into
// the resource folder, whose data sheets the report merges) is replaced by the report, never followed.
TEST(RapportLigneCommande, ALinkMadeAtTheOutputWhileTheReportRunsIsReplacedNotFollowed)
{
    EnvCli env;
    QTemporaryDir copie;
    ASSERT_TRUE(copie.isValid());
    const QString ressource = CopieRessource(copie);
    ASSERT_FALSE(ressource.isEmpty());
    const ScopedEnv ressourceCopiee("QUILMO3D_RESSOURCE", QFile::encodeName(ressource));
    const QString fiche = ressource + "Pdf/ASPEN.pdf";
    const QByteArray contenuFiche = Lit(fiche);
    ASSERT_FALSE(contenuFiche.isEmpty());
    const QStringList sousRessource = FichiersSous(ressource);
    const QString sortie = env.Sortie("r.pdf");
    ASSERT_TRUE(Ecrit(sortie, "earlier"));

    ExecutionCli r;
    RapportLigneCommande commande([&r](const QString& l) { r.lignes << l; });
    commande.FabriqueImages = ImagesFausses;
    bool lie = false;
    commande.EtapeFaite = [&](const QString&, double) {
        if (!lie)
            lie = QFile::remove(sortie) && QFile::link(fiche, sortie);
    };
    r.code = commande.Execute({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "en", "--vues", "aucune"});
    ASSERT_TRUE(lie);
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    EXPECT_FALSE(QFileInfo(sortie).isSymLink());
    EXPECT_GT(PagesPdf(sortie), 5);
    EXPECT_EQ(Lit(fiche), contenuFiche);
    EXPECT_EQ(FichiersSous(ressource), sousRessource);
    EXPECT_EQ(FichiersSous(env.sorties.path()), QStringList{"r.pdf"});
}
