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

TMessageCli M(const char* pId, QStringList pArguments = {})
{
    return {QString::fromLatin1(pId), std::move(pArguments)};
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
    TMessageCli erreur;
    const bool lus = LitArgumentsRapport(pArguments, args, erreur);
    return ExecuteLus(lus, args, erreur);
}

int RapportLigneCommande::Execute(const QList<QByteArray>& pArguments)
{
    QStringList texte;
    TArgumentsRapport args;
    TMessageCli erreur;
    const bool lus = DecodeArguments(pArguments, texte, erreur) && LitArgumentsRapport(texte, args, erreur);
    return ExecuteLus(lus, args, erreur);
}

int RapportLigneCommande::ExecuteLus(bool argumentsLus, const TArgumentsRapport& args,
                                     const TMessageCli& erreurArguments)
{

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
    // ".." is left to the system: after a link it is the parent of the link's target.
    const QString sortieDonnee = AbsolutePathAsGiven(args.Sortie);
    const QString nomSortie = QDir::toNativeSeparators(sortieDonnee);
    if (QFileInfo(sortieDonnee).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return Echec(M("lb_cli_sortiepdf", {nomSortie}), ErreurArguments);
    // Where the write lands, links followed: never over the project or the settings this run reads,
    // nor into the data folder, where a window may be working, nor into the resource folder, whose
    // data sheets the report merges.
    QString cible;
    // The name as given: "x.pdf/" is refused, never taken for "x.pdf".
    if (const TMessageCli refus = RefusSortieRapport(args.Sortie, QFileInfo(args.Projet).absoluteFilePath(),
                                                     fichierParametres, DossiersDonneesProgramme(),
                                                     systeme.PathRessource(), {}, &cible);
        !refus.Id.isEmpty())
        return Echec(refus, ErreurArguments);
    // The checks below and the save see the file the system would write, as it was checked: the save
    // replaces that very name, a link made there since included, and follows no link again.
    const QFileInfo sortie(cible);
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
    // The file's tree is several times the model's size; the report needs only the model.
    module.XMLQuilmoProjet.Clear();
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

    // The pieces go to the report's own folder (the assembly's), never to the data folder, where
    // the window may be working.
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
        if (!assemblage.FichesEcartees().isEmpty()) {
            Dit({QStringLiteral("lb_rapportfichesecartees"), {}});
            QStringList noms;
            for (const QString& f : assemblage.FichesEcartees())
                noms << QDir::toNativeSeparators(f);
            DitTexte(noms.join(u'\n'));
        }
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

int ExecuteRapportLigneCommande(const QList<QByteArray>& pArguments)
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
