#pragma once

// Search of a room's residual velocity for one season: the terminal velocity Vt at which the jets
// (each drawn up to where its air has slowed to Vt) fill between 0.1 % and 3 % of the occupied
// zone, then the room's residual velocity at that Vt. The search only computes and probes; the
// 3D page and the report wrap it (waiting layer, progress bar, text).
//
// Nothing in the project changes while it probes: the trial velocities go to the model's terminals,
// never to the room or its terminals, and the room receives its result only when the search ends
// (VrEte / VrHiver in m/s, VrEteIncorrecte / VrHiverIncorrecte).

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "airflow/VolumeZoneConfort.h"

class TGraphique;
class TLocal;
class TProjet;

// What the search needs of a model: one probe computes every jet at a trial velocity and measures
// the share of the occupied zone. Tests give a model whose share is a known function of Vt.
class ISondeVr
{
public:
    virtual ~ISondeVr() = default;
    // Volume of the occupied zone, m³ (0 when a size of the zone is not positive).
    virtual double VolumeZone() = 0;
    // Sets every model terminal's velocity to pVt (m/s), computes all jets and gives the percentage
    // of the occupied zone they reach.
    virtual double RatioPourVt(double pVt) = 0;
    // After a probe: some jet leaves through the floor or ceiling well before its end, or throws
    // beyond 3 × (the larger of the room's length and width + its height).
    virtual bool CaDepasse() = 0;
    // Computes the jets once more at the room's own velocity (m/s) when the search has stored a result.
    virtual void RestaureVt(double pVt) = 0;
};

// The real model as probe: GraphiqueCourant or the caller's own model, loaded from the room.
class TSondeVrGraphique final : public ISondeVr
{
public:
    // pThreads: threads that mark the voxel grid (0: the machine's cores, at most 4).
    TSondeVrGraphique(TGraphique& pGraphique, int pSaison, int pThreads = 0);
    double VolumeZone() override;
    double RatioPourVt(double pVt) override;
    bool CaDepasse() override;
    void RestaureVt(double pVt) override;

    // Time spent in the last probe computing jets and walking the grid, in seconds, and the grid's
    // figures.
    double DerniersJetsSecondes = 0;
    double DerniereMarcheSecondes = 0;
    TStatistiquesVolume DernieresStatistiques;

private:
    void CalculeJets(double pVt);
    TGraphique& FGraphique;
    int FSaison;
    int FThreads;
};

enum class TIssueRechercheVr
{
    Stockee,            // a residual velocity was found and stored
    NonStockee,         // the logged search found a residual velocity; the room is left alone
    CaDepasse,          // the jets overshoot at 0.5 m/s: the season is flagged, no velocity
    AuDelaDeLaRecherche, // the share is above 3 % already at the highest speeds probed
    SansDebitSoufflage, // supply terminals without any flow: no residual velocity can be formed
    ZoneSansVolume,     // the occupied zone has no volume (margins larger than the room)
    Annulee,
    DejaEnCours,        // a search is running: none is started
};

struct TSondeVrJournal
{
    int numero = 0; // computation number from 1 (the overshoot probe is not counted)
    double Vt = 0;  // m/s
    double RatioPourCent = 0;
    double Secondes = 0;
    bool grossiere = false; // coarse pass (5, 4, 3 m/s) or bisection
};

struct TResultatRechercheVr
{
    TIssueRechercheVr Issue = TIssueRechercheVr::Annulee;
    int Saison = 1;
    double Vt = std::numeric_limits<double>::quiet_NaN(); // the terminal velocity the search ended on, m/s
    double Vr = std::numeric_limits<double>::quiet_NaN(); // the stored residual velocity, m/s
    double VrAuVt = std::numeric_limits<double>::quiet_NaN(); // the residual velocity at Vt, m/s
    bool Trouve = false;        // a probe gave a share within 0.1 .. 3 %
    bool MeilleureSonde = false; // no probe in range: the best too-much / too-little probe was taken
    bool VtPropreRetenu = false; // the room's own Vt gave the larger residual velocity
    double TempsTotal = 0;       // seconds of the counted probes
    std::vector<TSondeVrJournal> Journal;
};

struct TOptionsRechercheVr
{
    // Seconds of a monotonic clock; a steady clock when empty.
    std::function<double()> Horloge;
    // The bar's value: 5 at the start, 5 more after each computation.
    std::function<void(int)> Progression;
    // Asked between computations; true stops the search with nothing changed.
    std::function<bool()> Annulation;
    // The bisection stops when its bounds are closer than this (m/s).
    double Largeur = 0.02;
    // The administrator's search with a log: no overshoot probe, nothing written into the room, the
    // residual velocity read at the Vt found only, and the model keeps the last velocity it computed.
    bool SansStockage = false;
};

// The search for season pSaison (1 summer, 2 winter) of the room pLocal, whose model pSonde probes.
// Writes the room's result for that season at the end (not when cancelled, refused, already
// running or asked not to).
TResultatRechercheVr RechercheVr(ISondeVr& pSonde, TLocal& pLocal, int pSaison, const TOptionsRechercheVr& pOptions = {});

// For the report: winter then summer on a model of the caller's (loaded from the room for each
// season). Returns the two results, winter first; the model is left loaded for summer.
std::vector<TResultatRechercheVr> CalcVrPourImpressionLocal(TGraphique& pGraphique, const TProjet& pProjet,
                                                            TLocal& pLocal, const TOptionsRechercheVr& pOptions = {},
                                                            int pThreads = 0);

// The page's result text: the season, the residual velocity in the display speed unit, or the
// reason why there is none. Empty for a cancelled search.
QString TexteResultatVr(const TResultatRechercheVr& pResultat);

// The administrator's log of a search: one line per computation, then the residual velocity at the
// Vt found.
QStringList JournalRechercheVr(const TResultatRechercheVr& pResultat);
