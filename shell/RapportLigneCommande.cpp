#include "shell/RapportLigneCommande.h"

#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "platform/DossierTemporaire.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"
#include "reports/AssemblageRapport.h"
#include "shell/RapportChargement.h"
#include "translation/LocaleOrvan.h"
#include "translation/TTranslation.h"
#include "vue3d/CapturesVue3D.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <array>
#include <optional>

namespace
{

struct VueCli
{
    const char* nom;
    VueRapport vue;
};

constexpr std::array<VueCli, NombreVuesRapport> kVues{{{"avant", VueRapport::Avant},
                                                       {"arriere", VueRapport::Arriere},
                                                       {"dessus", VueRapport::Dessus},
                                                       {"dessous", VueRapport::Dessous},
                                                       {"gauche", VueRapport::Gauche},
                                                       {"droite", VueRapport::Droite},
                                                       {"troisquart", VueRapport::TroisQuart}}};

// The English words, for when the tables cannot be read (no resource folder beside the program).
struct Secours
{
    const char* id;
    const char* texte;
};

constexpr Secours kSecours[] = {
    {"lb_cli_usage", "Usage: quilmo3d --rapport PROJECT.xml|.qm3d --sortie FILE.pdf [--langue fr|en|1..17] [--vues avant,arriere,dessus,dessous,gauche,droite,troisquart|aucune] [--vr] [--sans-docs] [--parametres session.xml]"},
    {"lb_cli_optioninconnue", "Unknown option: %s"},
    {"lb_cli_optionrepetee", "The option %s is given twice."},
    {"lb_cli_valeurmanquante", "The option %s needs a value."},
    {"lb_cli_projetmanquant", "No project given (--rapport)."},
    {"lb_cli_sortiemanquante", "No output file given (--sortie)."},
    {"lb_cli_langueinconnue", "Unknown language: %s (fr, en or a number from 1 to 17)."},
    {"lb_cli_vueinconnue", "Unknown view: %s (avant, arriere, dessus, dessous, gauche, droite, troisquart or aucune)."},
    {"lb_cli_typeprojet", "%s is not a project file (.xml or .qm3d)."},
    {"lb_cli_projetintrouvable", "The project %s does not exist."},
    {"lb_cli_projetillisible", "The project %s cannot be read: %s"},
    {"lb_cli_avertissementprojet", "The project is read in spite of this: %s"},
    {"lb_cli_parametresillisibles", "The settings %s cannot be read: %s"},
    {"lb_cli_parametresdefaut", "The settings %s cannot be read, the default settings are used: %s"},
    {"lb_cli_sortiepdf", "The output file must end in .pdf: %s"},
    {"lb_cli_sortieimpossible", "The file %s cannot be written: %s"},
    {"lb_cli_dossierabsent", "its folder does not exist"},
    {"lb_cli_estundossier", "it is a folder"},
    {"lb_cli_lectureseule", "no write permission"},
    {"lb_cli_vuessansopengl", "3D views need OpenGL, which is not available here: use --vues aucune. %s"},
    {"lb_cli_sansimagenumerotee", "No OpenGL here: the room pages go without their numbered picture. %s"},
    {"lb_cli_projetsanslocal", "The project has no room: no report written."},
    {"lb_cli_catalogueincomplet", "The catalogue was not read in full, the report may lack data:"},
    {"lb_cli_annule", "Stopped: no report written."},
    {"lb_cli_echec", "No report written: %s"},
};

QString TexteSecours(const QString& pId)
{
    for (const Secours& s : kSecours)
        if (pId == QLatin1String(s.id))
            return QString::fromUtf8(s.texte);
    return pId;
}

const QString* TexteTraduit(const QString& pId)
{
    for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
        if (e.id == pId)
            return e.texte;
    return nullptr;
}

TMessageCli M(const char* pId, QStringList pArguments = {})
{
    return {QString::fromLatin1(pId), std::move(pArguments)};
}

const QStringList kAvecValeur{QStringLiteral("--rapport"), QStringLiteral("--sortie"), QStringLiteral("--langue"),
                              QStringLiteral("--vues"), QStringLiteral("--parametres")};
const QStringList kSansValeur{QStringLiteral("--vr"), QStringLiteral("--sans-docs")};

std::optional<int> LitLangue(const QString& pTexte)
{
    bool nombre = false;
    const int n = pTexte.toInt(&nombre);
    if (nombre)
        return n >= 1 && n <= NbLangues ? std::optional<int>(n) : std::nullopt;
    for (int i = 1; i <= NbLangues; ++i)
        if (pTexte.compare(QLatin1String(CodesLangues[i]), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

bool LitVues(const QString& pTexte, ChoixVues& vVues, QString& vInconnue)
{
    vVues = ChoixVues{};
    if (pTexte.compare(QLatin1String("aucune"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& brut : pTexte.split(u',')) {
        const QString nom = brut.trimmed();
        const auto it = std::find_if(kVues.begin(), kVues.end(),
                                     [&](const VueCli& v) { return nom.compare(QLatin1String(v.nom), Qt::CaseInsensitive) == 0; });
        if (it == kVues.end()) {
            vInconnue = nom;
            return false;
        }
        vVues[static_cast<int>(it->vue)] = true;
    }
    return true;
}

// The globals the report reads, pointed at the run's own objects and put back at the end.
class Globaux
{
public:
    Globaux()
        : FSysteme(SystemeCourant), FSession(SessionCourante), FTranslation(TranslationCourante),
          FBase(BaseTechCourante), FProjet(ProjetCourant), FLocal(LocalCourant), FMode(ModeExecution),
          FRapide(ModeSelectionRapide)
    {
        for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
            FMessages << *e.texte;
    }
    ~Globaux()
    {
        SystemeCourant = FSysteme;
        SessionCourante = FSession;
        TranslationCourante = FTranslation;
        BaseTechCourante = FBase;
        ProjetCourant = FProjet;
        LocalCourant = FLocal;
        ModeExecution = FMode;
        ModeSelectionRapide = FRapide;
        int i = 0;
        for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
            *e.texte = FMessages.value(i++);
    }
    Globaux(const Globaux&) = delete;
    Globaux& operator=(const Globaux&) = delete;

private:
    TSysteme* FSysteme;
    TSession* FSession;
    TTranslation* FTranslation;
    TBaseTech* FBase;
    TProjet* FProjet;
    TLocal* FLocal;
    int FMode;
    bool FRapide;
    QStringList FMessages;
};

// The pieces and pictures go to a folder of the run's own (the data folder is where the per-user
// files live, and the window may be running meanwhile): nothing is left there, even a folder. A run
// that is killed leaves it behind, locked by nobody: the next run, or the window, removes it.
class DossierPieces
{
public:
    DossierPieces() : FAncien(qgetenv("XDG_DATA_HOME")), FDefini(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        if (FDossier.Valide())
            qputenv("XDG_DATA_HOME", QFile::encodeName(FDossier.Chemin()));
    }
    ~DossierPieces()
    {
        if (FDefini)
            qputenv("XDG_DATA_HOME", FAncien);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    bool Valide() const { return FDossier.Valide(); }
    QString Erreur() const { return FDossier.Erreur(); }

private:
    DossierTemporaireVerrouille FDossier;
    QByteArray FAncien;
    bool FDefini;
};

// For a run where OpenGL cannot draw and no view is asked: the room pages go without a picture.
class SansImages : public IFabriqueImages
{
public:
    QImage ImageNumerotee(const TProjet&, const TLocal&) override { return {}; }
    QImage ImageVue(const TProjet&, const TLocal&, int, VueRapport) override { return {}; }
};

RapportLigneCommande::Images ImagesVue3D()
{
    auto captures = std::make_shared<CapturesVue3D>();
    if (SystemeCourant)
        captures->PathRessource = SystemeCourant->PathRessource();
    if (!captures->IsUsable())
        return {nullptr, captures->Reason()};
    return {std::make_unique<FabriqueImagesVue3D>(captures), {}};
}

} // namespace

QString TMessageCli::Texte() const
{
    const QString* traduit = TexteTraduit(Id);
    const QString motif = traduit && !traduit->isEmpty() ? *traduit : TexteSecours(Id);
    if (Arguments.isEmpty())
        return motif;
    QVariantList args;
    for (const QString& a : Arguments)
        args << a;
    return Format(motif, args);
}

bool DemandeRapport(const QStringList& pArguments)
{
    for (const QString& a : pArguments)
        if (a == QLatin1String("--rapport") || a.startsWith(QLatin1String("--rapport=")))
            return true;
    return false;
}

bool LitArgumentsRapport(const QStringList& pArguments, TArgumentsRapport& vArgs, TMessageCli& vErreur)
{
    vArgs = TArgumentsRapport{};
    QStringList donnees;
    for (qsizetype i = 0; i < pArguments.size(); ++i) {
        QString option = pArguments.at(i);
        std::optional<QString> valeur;
        if (const qsizetype egal = option.indexOf(u'='); option.startsWith(QLatin1String("--")) && egal > 0) {
            valeur = option.mid(egal + 1);
            option.truncate(egal);
        }
        const bool drapeau = kSansValeur.contains(option) && !valeur;
        if (!drapeau && !kAvecValeur.contains(option)) {
            vErreur = M("lb_cli_optioninconnue", {pArguments.at(i)});
            return false;
        }
        if (donnees.contains(option)) {
            vErreur = M("lb_cli_optionrepetee", {option});
            return false;
        }
        donnees << option;
        if (drapeau) {
            if (option == QLatin1String("--vr"))
                vArgs.Vr = true;
            else
                vArgs.DocsTech = false;
            continue;
        }
        if (!valeur) {
            // A following option is no value: "--sortie --vr" forgot the file.
            if (i + 1 < pArguments.size() && !pArguments.at(i + 1).startsWith(QLatin1String("--")))
                valeur = pArguments.at(++i);
        }
        if (!valeur || valeur->trimmed().isEmpty()) {
            vErreur = M("lb_cli_valeurmanquante", {option});
            return false;
        }
        if (option == QLatin1String("--rapport")) {
            vArgs.Projet = *valeur;
        } else if (option == QLatin1String("--sortie")) {
            vArgs.Sortie = *valeur;
        } else if (option == QLatin1String("--parametres")) {
            vArgs.Parametres = *valeur;
        } else if (option == QLatin1String("--langue")) {
            const auto langue = LitLangue(valeur->trimmed());
            if (!langue) {
                vErreur = M("lb_cli_langueinconnue", {*valeur});
                return false;
            }
            vArgs.Langue = *langue;
        } else {
            QString inconnue;
            if (!LitVues(*valeur, vArgs.Vues, inconnue)) {
                vErreur = M("lb_cli_vueinconnue", {inconnue});
                return false;
            }
        }
    }
    if (vArgs.Projet.isEmpty()) {
        vErreur = M("lb_cli_projetmanquant");
        return false;
    }
    if (vArgs.Sortie.isEmpty()) {
        vErreur = M("lb_cli_sortiemanquante");
        return false;
    }
    return true;
}

RapportLigneCommande::RapportLigneCommande(std::function<void(const QString&)> pDit)
    : FabriqueImages(ImagesVue3D), FDit(std::move(pDit))
{
}

void RapportLigneCommande::Dit(const TMessageCli& pMessage)
{
    DitTexte(pMessage.Texte());
}

void RapportLigneCommande::DitTexte(const QString& pTexte)
{
    if (FDit)
        FDit(pTexte);
}

int RapportLigneCommande::Echec(const TMessageCli& pMessage, int pCode)
{
    Dit(pMessage);
    if (pCode == ErreurArguments)
        Dit(M("lb_cli_usage"));
    return pCode;
}

int RapportLigneCommande::Execute(const QStringList& pArguments)
{
    TArgumentsRapport args;
    TMessageCli erreurArguments;
    const bool argumentsLus = LitArgumentsRapport(pArguments, args, erreurArguments);

    Globaux globaux;
    // The catalogue offered to clients, as in the window.
    ModeExecution = 2;
    ModeSelectionRapide = false;
    TSysteme systeme;
    systeme.InitChemins(QCoreApplication::applicationDirPath());
    {
        TLocaleOrvan locale;
        systeme.SetCurrentCountry(locale.GetPaysOrvan());
        systeme.SetCurrentLanguage(locale.GetLangueOrvan());
    }
    SystemeCourant = &systeme;

    // The settings: read only, never a copy written beside a damaged file.
    TSession session;
    SessionCourante = &session;
    const QString base = GetDossierSpecial(CSIDL_APPDATA);
    const QString fichierParametres = !args.Parametres.isEmpty() ? QFileInfo(args.Parametres).absoluteFilePath()
                                      : base.isEmpty()           ? QString()
                                                                 : base + QStringLiteral("Quilmo3D/session.xml");
    std::optional<TMessageCli> problemeParametres;
    if (!fichierParametres.isEmpty() && (QFileInfo::exists(fichierParametres) || !args.Parametres.isEmpty())) {
        XmlDocument doc;
        QString erreur;
        pugi::xml_node racine;
        if (doc.LoadFromFile(fichierParametres, &erreur)) {
            racine = doc.FindRoot("quilmo_2");
            if (!racine)
                erreur = QStringLiteral("no element quilmo_2");
        }
        if (racine)
            session.ReadXml(racine);
        else
            problemeParametres = M(args.Parametres.isEmpty() ? "lb_cli_parametresdefaut" : "lb_cli_parametresillisibles",
                                   {QDir::toNativeSeparators(fichierParametres), erreur});
    }
    session.SettleCountryAndLanguage();
    if (args.Langue > 0)
        systeme.SetCurrentLanguage(args.Langue);

    TTranslation translation;
    translation.LoadCsv(systeme.PathTraduction());
    translation.TranslateLesMessages(systeme.CurrentLanguage());
    TranslationCourante = &translation;

    if (!argumentsLus)
        return Echec(erreurArguments, ErreurArguments);
    if (problemeParametres) {
        if (!args.Parametres.isEmpty())
            return Echec(*problemeParametres, EchecRapport);
        Dit(*problemeParametres);
    }

    // The output: checked before anything long runs.
    const QFileInfo sortie(QFileInfo(args.Sortie).absoluteFilePath());
    const QString nomSortie = QDir::toNativeSeparators(sortie.filePath());
    if (sortie.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return Echec(M("lb_cli_sortiepdf", {nomSortie}), ErreurArguments);
    const QFileInfo dossierSortie(sortie.absolutePath());
    if (!dossierSortie.isDir())
        return Echec(M("lb_cli_sortieimpossible", {nomSortie, M("lb_cli_dossierabsent").Texte()}), EchecRapport);
    if (sortie.isDir())
        return Echec(M("lb_cli_sortieimpossible", {nomSortie, M("lb_cli_estundossier").Texte()}), EchecRapport);
    if (!dossierSortie.isWritable() || (sortie.exists() && !sortie.isWritable()))
        return Echec(M("lb_cli_sortieimpossible", {nomSortie, M("lb_cli_lectureseule").Texte()}), EchecRapport);

    // The project, as the browser opens it: a project file takes the session's default options
    // first; an exchange file is read without them and without its identifier.
    const QFileInfo fichierProjet(QFileInfo(args.Projet).absoluteFilePath());
    const QString nomProjet = QDir::toNativeSeparators(fichierProjet.filePath());
    const QString suffixe = fichierProjet.suffix().toLower();
    if (suffixe != QLatin1String("xml") && suffixe != QLatin1String("qm3d"))
        return Echec(M("lb_cli_typeprojet", {nomProjet}), ErreurArguments);
    if (!fichierProjet.isFile())
        return Echec(M("lb_cli_projetintrouvable", {nomProjet}), EchecRapport);
    TDataModuleQuilmo module;
    if (!module.LoadXmlProjet(fichierProjet.filePath(), false))
        return Echec(M("lb_cli_projetillisible", {nomProjet, module.Erreurs().join(u'\n')}), EchecRapport);
    const pugi::xml_node racine = module.XMLQuilmoProjet.FindRoot("projetquilmo_2");
    if (!racine)
        return Echec(M("lb_cli_projetillisible", {nomProjet, QStringLiteral("no element projetquilmo_2")}), EchecRapport);
    for (const QString& e : module.Erreurs())
        Dit(M("lb_cli_avertissementprojet", {e}));
    // The catalogue first: the terminals are computed against it as the project is read.
    TBaseTech catalogue;
    catalogue.LoadBaseTech(systeme.PathBaseTech(), systeme.PathRessource(), systeme.CurrentCountry(), true);
    BaseTechCourante = &catalogue;
    if (!catalogue.IsLoadComplete()) {
        TRapportChargement rapport;
        rapport.AjouteBaseTech(catalogue.LoadReport());
        if (rapport.AErreurs()) {
            Dit(M("lb_cli_catalogueincomplet"));
            DitTexte(rapport.TexteErreurs());
        }
    }
    TProjet projet(&session);
    const TProjetPourUsage lu = LitProjetPourUsage(
        projet, racine, suffixe == QLatin1String("xml") ? TLectureProjet::FichierProjet : TLectureProjet::FichierEchange);
    if (!lu.HorsPlage.isEmpty()) {
        Dit({QStringLiteral("lb_dimensionslocalhorsplage"), {}});
        DitTexte(lu.HorsPlage.join(u'\n'));
    }
    // What the project page warns about once opened, said before the report prints it.
    if (!lu.UnitesCalculees)
        Dit({QStringLiteral("lb_attentionunitenemarcheplus"), {}});
    if (!lu.Indisponibles.isEmpty()) {
        Dit({QStringLiteral("lb_attentionunitenexisteplus"), {}});
        DitTexte(QString(lu.Indisponibles).replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
    }
    ProjetCourant = &projet;

    // The pictures: without OpenGL only a report without views can be made.
    Images images = FabriqueImages ? FabriqueImages() : Images{};
    const bool vues = std::any_of(args.Vues.begin(), args.Vues.end(), [](bool v) { return v; });
    if (!images.Fabrique) {
        if (vues)
            return Echec(M("lb_cli_vuessansopengl", {images.Raison}), EchecRapport);
        Dit(M("lb_cli_sansimagenumerotee", {images.Raison}));
        images.Fabrique = std::make_unique<SansImages>();
    }


    DossierPieces pieces;
    if (!pieces.Valide())
        return Echec(M("lb_cli_echec", {pieces.Erreur()}), EchecRapport);
    TChoixImpression choix;
    choix.Destination = sortie.filePath();
    choix.Locaux = LocauxAImprimer(projet);
    choix.Vues = args.Vues;
    choix.DocsTech = args.DocsTech;
    choix.Vr = args.Vr;
    // The name of the step about to run, told by the assembly after each step.
    QString prochaine;
    AssemblageRapport assemblage(
        projet, choix, *images.Fabrique, [&prochaine](int, int, const QString& etape) { prochaine = etape; }, Annulation);
    if (!assemblage.Demarre()) {
        if (assemblage.EtatCourant() == AssemblageRapport::Etat::Rien)
            return Echec(M("lb_cli_projetsanslocal"), EchecRapport);
        return Echec(M("lb_cli_echec", {assemblage.Erreur()}), EchecRapport);
    }
    QElapsedTimer chrono;
    for (bool suite = true; suite;) {
        const int faites = assemblage.EtapesFaites();
        const QString etape = prochaine;
        chrono.start();
        suite = assemblage.Etape();
        if (EtapeFaite && assemblage.EtapesFaites() > faites)
            EtapeFaite(etape, chrono.nsecsElapsed() / 1e9);
    }
    switch (assemblage.EtatCourant()) {
    case AssemblageRapport::Etat::Termine:
        return Ok;
    case AssemblageRapport::Etat::Annule:
        return Echec(M("lb_cli_annule"), EchecRapport);
    case AssemblageRapport::Etat::Rien:
        return Echec(M("lb_cli_projetsanslocal"), EchecRapport);
    default:
        return Echec(M("lb_cli_echec", {assemblage.Erreur()}), EchecRapport);
    }
}

namespace
{
volatile std::sig_atomic_t gArretDemande = 0;

extern "C" void DemandeArret(int)
{
    gArretDemande = 1;
}
} // namespace

int ExecuteRapportLigneCommande(const QStringList& pArguments)
{
    // Standard error says why the command failed, in the user's language; Qt's own notes (no
    // runtime folder, no OpenGL...) would bury it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& texte) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(texte));
    });
    std::signal(SIGINT, DemandeArret);
    std::signal(SIGTERM, DemandeArret);
    RapportLigneCommande commande([](const QString& ligne) { std::fprintf(stderr, "%s\n", qUtf8Printable(ligne)); });
    commande.Annulation = [] { return gArretDemande != 0; };
    const int code = commande.Execute(pArguments);
    std::fflush(stderr);
    return code;
}
