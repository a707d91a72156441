/*
 * Turns the checked rooms into a queue of step closures and runs them one at a time until the
 * pieces are merged into one PDF. Demarre plans the whole queue up front and Etape runs the step
 * at index FFaites. The steps hand work to each other through members: the picture waiting for its
 * room page, the screenshots, the pieces, the summary entries and the page number. The order in
 * which Planifie and PlanifieLocal append steps is therefore part of the logic.
 */
#include "reports/AssemblageRapport.h"

#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_ficheTerminal.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/DossierTemporaire.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"
#include "reports/CopieSelectionRapide.h"
#include "reports/TRapportPositions.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

QString NomEtape(const char* pId, const QString& pNom = {}, const QString& pDetail = {})
{
    const QString m = Msg(QString::fromLatin1(pId));
    if (pDetail.isEmpty())
        return pNom.isEmpty() ? m : Format(m, {pNom});
    return Format(m, {pNom, pDetail});
}

// What a PDF reader shows as the report's title: the title of its pages and the project's name.
QString TitreDocument(const TProjet& pProjet)
{
    const QString titre = Msg(QStringLiteral("lb_titrerapport"));
    // simplified() folds line breaks and runs of spaces, so a name made of blanks counts as empty
    // and leaves no dangling " - ".
    const QString projet = pProjet.NomProjet().simplified();
    return projet.isEmpty() ? titre : titre + QStringLiteral(" - ") + projet;
}

void SupprimeSiExiste(const QString& f)
{
    if (!f.isEmpty() && QFileInfo::exists(f))
        QFile::remove(f);
}

} // namespace

QList<TLocal*> LocauxAImprimer(const TProjet& pProjet)
{
    QList<TLocal*> liste;
    for (TBatiment* b : pProjet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            if (l->Imprimer())
                liste << l;
    return liste;
}

QString CheminRapport(const QString& pNomSaisi)
{
    const QString nom = NomFichierValide(pNomSaisi.trimmed());
    // The extension is whatever follows the last dot, even where the user meant it as part of the
    // name: "Etage 1.5" gives "Etage 1.pdf", while "plan.v2.pdf" keeps "plan.v2". A name with
    // nothing before the dot gives an empty path, which Demarre turns into an error.
    const qsizetype point = nom.lastIndexOf(u'.');
    const QString base = point >= 0 ? nom.left(point) : nom;
    if (base.trimmed().isEmpty())
        return {};
    return GetCheminDonneesUtilisateur(base + QStringLiteral(".pdf"));
}

QString FicheTechniqueFamille(int pIdFam)
{
    if (!BaseTechCourante || !SystemeCourant)
        return {};
    return GetPdfTerminal(BaseTechCourante->GetArticleByIdFam(pIdFam), LangueRapport(), SystemeCourant->PathPdf());
}

AssemblageRapport::AssemblageRapport(TProjet& pProjet, TChoixImpression pChoix, IFabriqueImages& pImages,
                                     Progression pProgression, std::function<bool()> pAnnulation)
    : FProjet(pProjet), FChoix(std::move(pChoix)), FImages(pImages), FProgression(std::move(pProgression)),
      FAnnulation(std::move(pAnnulation))
{
}

AssemblageRapport::~AssemblageRapport()
{
    // Only a report still under way has loose files to delete. Releasing the folder a second time
    // is harmless, as the pointer is then null.
    if (FEtat == Etat::EnCours)
        Nettoie();
    LibereDossier();
}

bool AssemblageRapport::Demarre()
{
    if (FEtat != Etat::Pret)
        return false;
    // The name is checked before the rooms, so an empty name ends in Echec even when no room is
    // checked. The temporary folder comes after these checks, and a refusal by one of them creates
    // nothing on disk.
    FFichier = FChoix.Destination.isEmpty() ? CheminRapport(FChoix.NomFichier) : FChoix.Destination;
    if (FFichier.isEmpty()) {
        FEtat = Etat::Echec;
        FErreur = Msg(QStringLiteral("lb_nomrapportvide"));
        return false;
    }
    if (FChoix.Locaux.isEmpty()) {
        FEtat = Etat::Rien;
        return false;
    }
    if (IsFichierVerrouille(FFichier)) {
        FEtat = Etat::Echec;
        FErreur = Msg(QStringLiteral("lb_fichierencoursdutilisation"));
        return false;
    }
    FVerrouDossier = std::make_unique<DossierTemporaireVerrouille>();
    if (!FVerrouDossier->Valide()) {
        FEtat = Etat::Echec;
        FErreur = FVerrouDossier->Erreur();
        FVerrouDossier.reset();
        return false;
    }
    // FVerrouDossier owns the folder; this is only its path, good as long as the lock object
    // lives.
    FDossier = FVerrouDossier->Chemin();
    // what the maker kept of an earlier report's room may be stale now
    FImages.Oublie();
    Planifie();
    FEtat = Etat::EnCours;
    Signale();
    return true;
}

void AssemblageRapport::Planifie()
{
    for (TLocal* l : FChoix.Locaux)
        if (l)
            PlanifieLocal(*l);
    if (!FChoix.ModeSelectionRapide) {
        // The summary is made after the rooms because their steps fill FSommaire with the page
        // numbers. It is then put at the front of FPieces, and the cover step, running later, goes
        // in front of it: room 1, room 2 become summary, room 1, room 2, then cover, summary, room
        // 1, room 2.
        if (FChoix.Locaux.size() > 1)
            FEtapes << EtapePlan{NomEtape("lb_etaperapport_sommaire"), [this] {
                                     QList<const TInfoSommaireLocal*> liste;
                                     for (const TInfoSommaireLocal& i : FSommaire)
                                         liste << &i;
                                     const TResultatSection r = PrintSommaireTMS(FDossier, FProjet, liste);
                                     if (!r.Ok()) {
                                         FErreur = r.Erreur;
                                         return false;
                                     }
                                     FPieces.prepend(r.NomFichier);
                                     return true;
                                 }};
        FEtapes << EtapePlan{NomEtape("lb_etaperapport_couverture"), [this] {
                                 const TResultatSection r = PrintProjetTMS(FDossier, FProjet);
                                 if (!r.Ok()) {
                                     FErreur = r.Erreur;
                                     return false;
                                 }
                                 FPieces.prepend(r.NomFichier);
                                 return true;
                             }};
    }
    // Planned in both modes, so a started report has at least one step and Etape can index FEtapes
    // at FFaites without testing its size.
    FEtapes << EtapePlan{NomEtape("lb_etaperapport_fusion"), [this] { return Termine(); }};
}

void AssemblageRapport::PlanifieLocal(TLocal& pLocal)
{
    // The closures run after this method has returned, so they capture the pointer by value; the
    // room has to stay alive until the report ends.
    TLocal* l = &pLocal;
    const QString nom = pLocal.NomLocal();
    const bool unites = pLocal.ListeUnites().Count() > 0;
    if (FChoix.ModeSelectionRapide) {
        // The chosen row is copied first because it sets the terminal's family, which AjouteFiches
        // then reads to find the data sheet.
        FEtapes << EtapePlan{NomEtape("lb_etaperapport_unites", nom), [this, l] {
                                 if (!CopieChoixRapide(*l))
                                     return false;
                                 AjouteFiches(*l);
                                 return Ajoute(PrintUniteLocalTMS(FDossier, *l, FPage, true));
                             }};
        return;
    }
    // Terminals are counted at planning time. A room without them still gets its room, family and
    // position steps, but no picture, velocity search or views.
    if (unites) {
        FEtapes << EtapePlan{NomEtape("lb_etaperapport_image", nom), [this, l] {
                                 l->SetImprimerVr(FChoix.Vr);
                                 QString erreur;
                                 FImageNumerotee = ImageNumeroteeDuLocal(FDossier, FImages, FProjet, *l, FChoix.BasseQualite, erreur);
                                 FErreur = erreur;
                                 // planned for a room with terminals: "" without an error is a picture not drawn
                                 FImagesManquantes += FImageNumerotee.isEmpty() && erreur.isEmpty();
                                 return erreur.isEmpty();
                             }};
        if (FChoix.Vr)
            FEtapes << EtapePlan{NomEtape("lb_etaperapport_vr", nom), [this, l] {
                                     if (!FModeleVr)
                                         FModeleVr = std::make_unique<TGraphique>(CreeSourceJetsCatalogue(BaseTechCourante));
                                     // The destructor puts the global flag back even if the search
                                     // throws; Etape catches the exception, and the flag would
                                     // otherwise stay true afterwards.
                                     struct Drapeau
                                     {
                                         Drapeau() { ImpressionVrEnCours = true; }
                                         ~Drapeau() { ImpressionVrEnCours = false; }
                                     } drapeau;
                                     FDernierLocalVr = l;
                                     TOptionsRechercheVr options;
                                     // A cancel during the search still lets this step return
                                     // true; the next call of Etape asks again and does the
                                     // cleaning.
                                     options.Annulation = [this] { return Annulation(); };
                                     CalcVrPourImpressionLocal(*FModeleVr, FProjet, *l, options);
                                     return true;
                                 }, true};
    }
    FEtapes << EtapePlan{NomEtape("lb_etaperapport_local", nom), [this, l] {
                             // exchange empties the member, so a room that had no picture step
                             // cannot print the picture of the room before it.
                             const QString image = std::exchange(FImageNumerotee, QString());
                             if (!Ajoute(PrintLocalTms(FDossier, *l, FPage, image)))
                                 return false;
                             // A building line, with page 0 and no room, goes in when the building
                             // changes: rooms A1, A2, B1 give A, A1, A2, B, B1. Only the previous
                             // building is compared, so its rooms must be adjacent or the line is
                             // repeated.
                             if (l->Pere() && l->Pere() != FDernierBatiment) {
                                 FSommaire << TInfoSommaireLocal{0, l->Pere(), nullptr};
                                 FDernierBatiment = l->Pere();
                             }
                             FSommaire << TInfoSommaireLocal{FPage, nullptr, l};
                             ++FPage;
                             return true;
                         }};
    FEtapes << EtapePlan{NomEtape("lb_etaperapport_unites", nom), [this, l] {
                             AjouteFiches(*l);
                             return Ajoute(PrintUniteLocalTMS(FDossier, *l, FPage));
                         }};
    FEtapes << EtapePlan{NomEtape("lb_etaperapport_positions", nom),
                         [this, l] { return Ajoute(PrintPositionsUnites(FDossier, *l, FPage)); }};
    const QList<TVueAFaire> vues = VuesAFaire(FChoix.Vues);
    if (!unites || vues.isEmpty())
        return;
    // Each view is a step of its own and leaves its picture in FScreenshots, which the step after
    // the loop prints and empties. A view that yields no picture and no error is counted and the
    // report goes on; an error text stops it.
    for (const TVueAFaire& v : vues)
        FEtapes << EtapePlan{NomEtape("lb_etaperapport_vue", nom, NomVue(v.Vue)), [this, l, v] {
                                 TScreenshot s;
                                 QString erreur;
                                 if (ScreenshotDuLocal(FDossier, FImages, FProjet, *l, v, FChoix.BasseQualite, s, erreur))
                                     FScreenshots << s;
                                 else if (erreur.isEmpty())
                                     ++FImagesManquantes;
                                 FErreur = erreur;
                                 return erreur.isEmpty();
                             }};
    FEtapes << EtapePlan{NomEtape("lb_etaperapport_vues", nom), [this, l] {
                             FImages.Oublie();
                             QList<const TScreenshot*> liste;
                             for (const TScreenshot& s : FScreenshots)
                                 liste << &s;
                             // The result is held while the pictures are deleted, so they go
                             // whether or not the page was made, and the next room starts with an
                             // empty list.
                             const TResultatSection r = PrintScreenshotsTMS(FDossier, *l, FPage, liste);
                             SupprimeImages(FScreenshots);
                             FScreenshots.clear();
                             return Ajoute(r);
                         }};
}

bool AssemblageRapport::CopieChoixRapide(TLocal& pLocal)
{
    if (pLocal.ListeUnites().Count() == 0)
        return true;
    TUnite& unite = *pLocal.ListeUnites().Items(0);
    // The chosen row goes to the room's first terminal; the others are left as they are.
    if (CopieLigneChoisie(unite, SelectionCourante))
        return true;
    // Without a chosen row a terminal of a known family prints as it is; a blank one would print an
    // empty page, so the user is told to choose.
    if (BaseTechCourante && BaseTechCourante->GetArticleByIdFam(unite.IdFam()))
        return true;
    FErreur = Msg(QStringLiteral("lb_rapiderapport_aucunproduit"));
    return false;
}

bool AssemblageRapport::Ajoute(const TResultatSection& pResultat)
{
    if (!pResultat.Ok()) {
        FErreur = pResultat.Erreur;
        return false;
    }
    // A section may succeed without a file; it then adds nothing to the report.
    if (!pResultat.NomFichier.isEmpty())
        FPieces << pResultat.NomFichier;
    return true;
}

void AssemblageRapport::AjouteFiches(const TLocal& pLocal)
{
    if (!FChoix.DocsTech)
        return;
    for (const TUnite* u : pLocal.ListeUnites()) {
        const QString f = FicheTechniqueFamille(u->IdFam());
        if (!f.isEmpty() && !FFiches.contains(f))
            FFiches << f;
    }
}

bool AssemblageRapport::Termine()
{
    // Succeeding without pieces leaves FEcrit false, so Etape ends in Rien instead of Termine and
    // no report is written.
    if (FPieces.isEmpty())
        return true;
    if (FChoix.DocsTech && !FFiches.isEmpty()) {
        // The sheets are the catalogue's own files: merged into a copy, never deleted.
        FFichesFusionnees = NomFichierPiece(FDossier, QStringLiteral("~tempDocsTechniques_%s"));
        // FFichesFusionnees already holds the output path here, so Nettoie can delete a half-made
        // file if the merge fails.
        const TResultatSection r = MergeFichesTechniques(FFiches, FFichesFusionnees, FDossier, FFichesEcartees);
        if (!r.Ok()) {
            FErreur = r.Erreur;
            return false;
        }
        // every sheet left out: the report goes without them
        if (r.NomFichier.isEmpty())
            FFichesFusionnees.clear();
        else
            FPieces << FFichesFusionnees;
    }
    const SaveFileLink lien = FChoix.Destination.isEmpty() ? SaveFileLink::Follow : SaveFileLink::Replace;
    const TResultatSection r = MergePdfRapport(FPieces, FFichier, true, TitreDocument(FProjet), lien);
    if (!r.Ok()) {
        FErreur = r.Erreur;
        return false;
    }
    // Emptied only after success: on a failure Nettoie still needs the list to delete the pieces.
    FPieces.clear();
    FFichesFusionnees.clear();
    FEcrit = true;
    return true;
}

bool AssemblageRapport::Etape()
{
    if (FEtat != Etat::EnCours)
        return false;
    if (Annulation()) {
        Nettoie();
        LibereDossier();
        FEtat = Etat::Annule;
        return false;
    }
    bool ok = false;
    // A step that throws is treated like one that returns false, with the exception's text as the
    // reason.
    try {
        ok = FEtapes.at(FFaites).Fait();
    } catch (const std::exception& e) {
        FErreur = QString::fromUtf8(e.what());
    } catch (...) {
        FErreur = QStringLiteral("The report stopped on an unknown error");
    }
    if (!ok) {
        Echoue(FErreur);
        return false;
    }
    ++FFaites;
    // The final state is set and the folder released before the last signal, so the callback
    // already sees the outcome. The finishing step returns false, as a cancel or a failure does;
    // the caller tells them apart by EtatCourant.
    if (FFaites == EtapesTotal()) {
        FEtat = FEcrit ? Etat::Termine : Etat::Rien;
        LibereDossier();
    }
    Signale();
    return FEtat == Etat::EnCours;
}

AssemblageRapport::Etat AssemblageRapport::Execute()
{
    if (FEtat == Etat::Pret && !Demarre())
        return FEtat;
    while (Etape()) {
    }
    return FEtat;
}

void AssemblageRapport::Echoue(const QString& pErreur)
{
    // Etape passes FErreur itself by reference, so nothing called before the assignment may clear
    // it, or the reason is lost.
    Nettoie();
    LibereDossier();
    FEtat = Etat::Echec;
    FErreur = pErreur.isEmpty() ? QStringLiteral("A report page was not made") : pErreur;
}

void AssemblageRapport::Nettoie()
{
    FImages.Oublie();
    for (const QString& f : std::as_const(FPieces))
        SupprimeSiExiste(f);
    FPieces.clear();
    SupprimeSiExiste(std::exchange(FImageNumerotee, QString()));
    SupprimeImages(FScreenshots);
    FScreenshots.clear();
    // After a sheet merge this path is also in FPieces; the existence test makes the second
    // deletion do nothing.
    SupprimeSiExiste(std::exchange(FFichesFusionnees, QString()));
}

// The folder goes with whatever a piece left in it.
void AssemblageRapport::LibereDossier()
{
    FVerrouDossier.reset();
    FDossier.clear();
}

void AssemblageRapport::Signale()
{
    // After the last step FFaites equals the total, so the name is left empty instead of being
    // read past the list.
    if (FProgression)
        FProgression(FFaites, EtapesTotal(), FFaites < EtapesTotal() ? FEtapes.at(FFaites).Nom : QString());
}

bool AssemblageRapport::Annulation() const
{
    return FAnnuleDemande || (FAnnulation && FAnnulation());
}
