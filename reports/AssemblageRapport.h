#pragma once

// The project report, built step by step: one piece or one picture a step, so that the caller keeps
// its window alive between steps (one step per turn of the event loop) or runs them all at once (the
// command line). The report file is written only by the last step, from the pieces in order: cover,
// summary (two rooms or more), each room's page, families, positions and 3D pictures, then the
// terminals' data sheets. A cancel or a failure deletes what was made and leaves an earlier report as
// it was. The pieces and pictures go to a folder of the report's own in the system's temporary folder,
// locked while the report runs and removed at its end; a killed report's folder is removed by the next
// report or start of the program (RetireDossiersAbandonnes). Nothing goes to the data folder, where a
// killed report's pieces would stay.

#include "model/TInfoSommaireLocal.h"
#include "reports/ImagesRapport.h"
#include "reports/ReportDrivers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DossierTemporaireVerrouille;
class TGraphique;
class TLocal;
class TProjet;

struct TChoixImpression
{
    // As typed: no folder; its extension becomes ".pdf".
    QString NomFichier;
    // A full path written as it stands, in place of the data folder's file named by NomFichier: the
    // caller checked that name (where the name given leads), so a link found there when the report is
    // written is replaced, not followed.
    QString Destination;
    // The checked rooms in the print tree's order.
    QList<TLocal*> Locaux;
    // Front and three-quarter by default.
    ChoixVues Vues{true, false, false, false, false, false, true};
    bool DocsTech = true;
    bool Vr = false;
    bool BasseQualite = false;
    // The quick-selection report: the family pages of the rooms and the data sheets, nothing else.
    bool ModeSelectionRapide = false;
};

// The rooms whose print flag is set, in the project's order of buildings and rooms.
QList<TLocal*> LocauxAImprimer(const TProjet& pProjet);

// The report's path in the per-user data folder from the typed name: forbidden characters made "_",
// the text after the last '.' replaced by "pdf". "" when no name is left before the extension.
QString CheminRapport(const QString& pNomSaisi);

// The data sheet of a family in the interface's language, from the catalogue's PDF folder; "" when the
// catalogue does not know the family, the language has none, or the file is missing.
QString FicheTechniqueFamille(int pIdFam);

class AssemblageRapport
{
public:
    enum class Etat { Pret, EnCours, Termine, Annule, Echec, Rien };
    // Steps done, steps in all, and what the next step makes ("" at the end).
    using Progression = std::function<void(int pFaites, int pTotal, const QString& pEtape)>;

    // The pictures come from pImages; pAnnulation, asked before each step and during the residual
    // velocity searches, stops the report as Annule() does.
    AssemblageRapport(TProjet& pProjet, TChoixImpression pChoix, IFabriqueImages& pImages,
                      Progression pProgression = {}, std::function<bool()> pAnnulation = {});
    // Deletes what an unfinished report made.
    ~AssemblageRapport();
    AssemblageRapport(const AssemblageRapport&) = delete;
    AssemblageRapport& operator=(const AssemblageRapport&) = delete;

    // Checks the name, the file and the rooms, then plans the steps. False when there is nothing to do
    // (Rien: no room checked) or it cannot be done (Echec, with the reason).
    bool Demarre();
    // One step. False once the report is finished, cancelled or failed.
    bool Etape();
    // Every step to the end; the final state.
    Etat Execute();
    // Stops at the next step, deleting what was made.
    void Annule() { FAnnuleDemande = true; }

    Etat EtatCourant() const { return FEtat; }
    const QString& Erreur() const { return FErreur; }
    // The report's path (known after Demarre).
    const QString& Fichier() const { return FFichier; }
    // The report's own folder, where its pieces, pictures and merged sheets are written: made by
    // Demarre, removed with what it holds once the report ends; "" before and after.
    const QString& Dossier() const { return FDossier; }
    int EtapesFaites() const { return FFaites; }
    int EtapesTotal() const { return static_cast<int>(FEtapes.size()); }
    // The next step searches a room's residual velocity (the panel says so).
    bool EtapeSuivanteVr() const { return FFaites < EtapesTotal() && FEtapes.at(FFaites).Vr; }
    // The summary's entries as built so far.
    const QList<TInfoSommaireLocal>& Sommaire() const { return FSommaire; }
    // The room whose residual velocity was searched last; nullptr when none was. The panel makes it
    // the current room, as the 3D page would have shown it.
    TLocal* DernierLocalVr() const { return FDernierLocalVr; }
    // Pictures asked of the maker that came back null (no OpenGL here): the report goes without them,
    // and the caller says so.
    int ImagesManquantes() const { return FImagesManquantes; }
    // The data sheets left out of a written report: they do not read whole or cost it too much. The
    // caller names them.
    const QStringList& FichesEcartees() const { return FFichesEcartees; }

private:
    struct EtapePlan
    {
        QString Nom;
        std::function<bool()> Fait; // false with FErreur set on a failure
        bool Vr = false;
    };

    void Planifie();
    void PlanifieLocal(TLocal& pLocal);
    // The quick selection's terminal takes the chosen row; false with FErreur when there is nothing to print.
    bool CopieChoixRapide(TLocal& pLocal);
    bool Ajoute(const TResultatSection& pResultat);
    void AjouteFiches(const TLocal& pLocal);
    bool Termine();
    void Nettoie();
    void LibereDossier();
    void Signale();
    bool Annulation() const;
    void Echoue(const QString& pErreur);

    TProjet& FProjet;
    TChoixImpression FChoix;
    IFabriqueImages& FImages;
    Progression FProgression;
    std::function<bool()> FAnnulation;
    bool FAnnuleDemande = false;

    Etat FEtat = Etat::Pret;
    QString FErreur;
    QString FFichier;
    std::unique_ptr<DossierTemporaireVerrouille> FVerrouDossier;
    QString FDossier;
    QList<EtapePlan> FEtapes;
    int FFaites = 0;

    bool FEcrit = false;
    int FPage = 1;
    TBatiment* FDernierBatiment = nullptr;
    QStringList FPieces;
    QStringList FFiches;
    QList<TInfoSommaireLocal> FSommaire;
    TLocal* FDernierLocalVr = nullptr;
    QString FImageNumerotee;
    int FImagesManquantes = 0;
    QList<TScreenshot> FScreenshots;
    QString FFichesFusionnees;
    QStringList FFichesEcartees;
    std::unique_ptr<TGraphique> FModeleVr;
};
