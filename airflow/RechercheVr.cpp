/*
 * Finds, for one room and season, the terminal velocity whose jets fill the wanted share of the
 * occupied zone, and turns it into a residual velocity. RechercheVr drives a probe: an optional
 * overshoot check, a coarse descent from 5 m/s, then a bisection that relies on the share falling
 * as the velocity rises. Trial velocities reach only the model, which is why the room's own
 * velocity is put back into it after a result is stored. The report runs the same search for both
 * seasons, and two text functions turn a result into a message or a log.
 */
#include "airflow/RechercheVr.h"

#include "airflow/TGraphique.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/u_units.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Bounds of the search.
constexpr double VtDepassement = 0.5;  // velocity of the overshoot probe, m/s
constexpr double VtGrossiere = 5.0;    // first speed of the coarse pass, then 4 and 3
constexpr int NbGrossieres = 3;
constexpr double VtBasse = 0.1;        // lower bound of the bisection
constexpr double VtMaxCouverte = 3.0;  // the search covers velocities below this
constexpr double BudgetSecondes = 40.0;
constexpr int NbCalculsMax = 20;
constexpr double RatioMin = 0.1; // %
constexpr double RatioMax = 3.0; // %
constexpr int PasProgression = 5;

double Maintenant()
{
    using namespace std::chrono;
    // The steady clock cannot jump when the system time is changed, so the differences taken from
    // it are true durations.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The result of a season written into the room; an empty value clears it.
void EcritVr(TLocal& local, int saison, double vr)
{
    if (saison == 1)
        local.SetVrEte(vr);
    else if (saison == 2)
        local.SetVrHiver(vr);
}

void EcritIncorrecte(TLocal& local, int saison, bool incorrecte)
{
    if (saison == 1)
        local.SetVrEteIncorrecte(incorrecte);
    else if (saison == 2)
        local.SetVrHiverIncorrecte(incorrecte);
}

// Without a session the unit is 1, the same unit number TexteResultatVr converts from, so the text
// then shows plain m/s.
int UniteVitesseSession() { return SessionCourante ? SessionCourante->UniteVitesse() : 1; }

} // namespace

// ---- Probe on the real model ----------------------------------------------------------------------

TSondeVrGraphique::TSondeVrGraphique(TGraphique& pGraphique, int pSaison, int pThreads)
    : FGraphique(pGraphique), FSaison(pSaison), FThreads(pThreads)
{
    FGraphique.PourcentageDepassementAmePourCalculVR = 30;
}

double TSondeVrGraphique::VolumeZone()
{
    const TGraphiqueZoneConfort& z = FGraphique.local->ZoneConfort;
    // Written as a negated test so that a NaN size also gives 0, like a zero or negative one.
    // Three negative sizes or two of them can therefore not multiply into a false volume.
    if (!(z.DimX > 0 && z.DimY > 0 && z.DimZ > 0))
        return 0.0;
    return z.DimX * z.DimY * z.DimZ;
}

void TSondeVrGraphique::CalculeJets(double pVt)
{
    // All the terminals of the model get the same trial velocity before the jets are computed,
    // since one share is measured for the whole room.
    for (TGraphiqueUnite* u : FGraphique.local->Unites)
        u->hypotheses.pVT = pVt;
    FGraphique.CalculeJetsDairs(FSaison);
}

double TSondeVrGraphique::RatioPourVt(double pVt)
{
    const double t0 = Maintenant();
    CalculeJets(pVt);
    const double t1 = Maintenant();
    double volumeJet = 0;
    double volumeZone = 0;
    DernieresStatistiques = {};
    CalculeVolumeJetsInsideZoneDoccupation(FGraphique, volumeJet, volumeZone, &DernieresStatistiques, FThreads);
    DerniersJetsSecondes = t1 - t0;
    DerniereMarcheSecondes = Maintenant() - t1;
    // The division needs a zone with a volume; RechercheVr refuses a room without one before its
    // first probe.
    return volumeJet / volumeZone * 100.0;
}

bool TSondeVrGraphique::CaDepasse()
{
    const TGraphiqueLocal& l = *FGraphique.local;
    // The limit grows with the room: 6 m by 4 m by 2.5 m high gives 3 × (6 + 2.5) = 25.5 m. One
    // jet over it is enough to reject the room.
    const double limite = 3.0 * (std::max(l.DimX, l.DimY) + l.DimZ);
    for (const TGraphiqueUnite* u : l.Unites)
        for (const TGraphiqueJet* j : u->Jets)
            if (j->CaDepasseDeBeaucoupDansLeSolOuDansLePlafond || j->LtMax > limite)
                return true;
    return false;
}

void TSondeVrGraphique::RestaureVt(double pVt) { CalculeJets(pVt); }

// ---- The search --------------------------------------------------------------------------------------

TResultatRechercheVr RechercheVr(ISondeVr& pSonde, TLocal& pLocal, int pSaison, const TOptionsRechercheVr& pOptions)
{
    TResultatRechercheVr r;
    r.Saison = pSaison;

    // The model is shared: a second search started from a message pumped by the first would
    // compute on it in the middle of a probe.
    static std::atomic<bool> enCours{false};
    // The exchange sets the flag and returns its former value in one step, so two callers cannot
    // both read false. A refused call returns before the guard below exists and so leaves the
    // running search's flag set.
    if (enCours.exchange(true)) {
        r.Issue = TIssueRechercheVr::DejaEnCours;
        return r;
    }
    struct Libere
    {
        // The destructor clears the flag on each later return, and also if a probe or a callback
        // throws.
        ~Libere() { enCours.store(false); }
    } libere;

    if (!(pSonde.VolumeZone() > 0)) {
        r.Issue = TIssueRechercheVr::ZoneSansVolume;
        return r;
    }
    // An empty residual velocity ends the search here, before the time of a probe is spent.
    if (!pLocal.Vr_Native(pSaison)) {
        r.Issue = TIssueRechercheVr::SansDebitSoufflage;
        return r;
    }

    const std::function<double()> horloge = pOptions.Horloge ? pOptions.Horloge : std::function<double()>(Maintenant);
    int progression = PasProgression;
    auto avance = [&](bool ajoute) {
        if (ajoute)
            progression += PasProgression;
        if (pOptions.Progression)
            pOptions.Progression(progression);
    };
    auto annulee = [&] { return pOptions.Annulation && pOptions.Annulation(); };
    avance(false);
    if (annulee()) {
        r.Issue = TIssueRechercheVr::Annulee;
        return r;
    }

    // Overshoot: jets far too long at a low velocity give no meaningful residual velocity. Its
    // time is not counted. The logged search goes without it.
    if (!pOptions.SansStockage) {
        // The share itself is ignored: the call is made for the jets it computes, which CaDepasse
        // then examines. It bypasses the counting lambda below, so it adds nothing to the count,
        // the time, the journal or the progress.
        pSonde.RatioPourVt(VtDepassement);
        const bool depasse = pSonde.CaDepasse();
        if (annulee()) {
            r.Issue = TIssueRechercheVr::Annulee;
            return r;
        }
        if (depasse) {
            r.Issue = TIssueRechercheVr::CaDepasse;
            EcritIncorrecte(pLocal, pSaison, true);
            return r;
        }
    }

    int calculs = 0;
    auto sonde = [&](double vt, bool grossiere) {
        // The duration comes from the chosen clock, so a clock given in the options also governs
        // the time budget.
        const double t0 = horloge();
        const double ratio = pSonde.RatioPourVt(vt);
        const double duree = horloge() - t0;
        r.TempsTotal += duree;
        ++calculs;
        r.Journal.push_back({calculs, vt, ratio, duree, grossiere});
        avance(true);
        return ratio;
    };

    // Coarse pass at 5, 4 and 3 m/s.
    double vt = VtGrossiere;
    double haute = VtGrossiere;
    bool arrete = false;
    bool arreteParRatio = false;
    while (calculs < NbGrossieres && !arrete) {
        // Speeds go down because a jet drawn to a lower velocity is longer and fills more of the
        // zone. A share above 3 % means that going lower can only make it worse, so the pass
        // stops.
        const double ratio = sonde(vt, true);
        if (ratio > RatioMax)
            arrete = arreteParRatio = true;
        if (r.TempsTotal > BudgetSecondes)
            arrete = true;
        // haute takes the speed just probed, also on a stop. Three probes without a stop leave it
        // at 3, whereas a share that is too large at 4 leaves it at 4.
        haute = vt;
        vt = vt - 1;
        if (annulee()) {
            r.Issue = TIssueRechercheVr::Annulee;
            return r;
        }
    }
    // After a full coarse pass the first trial is 3 / 2 = 1.5 m/s; the later ones are midpoints of
    // the bounds.
    vt = haute / 2;
    double basse = VtBasse;

    // Bisection between 0.1 and the last coarse speed.
    double meilleurExces = 100;
    double vtExces = 0;
    bool aExces = false;
    double meilleurManque = 100;
    double vtManque = 0;
    bool aManque = false;
    if (!arrete) {
        bool fini = false;
        while (!fini && calculs < NbCalculsMax && r.TempsTotal < BudgetSecondes) {
            const double ratio = sonde(vt, false);
            if (ratio >= RatioMin && ratio <= RatioMax) {
                r.Trouve = true;
                fini = true;
            } else if (ratio > RatioMax) {
                // Too much of the zone is reached, so the answer lies higher. With bounds 0.1 and
                // 3, a share of 5 % at 1.5 m/s raises the lower bound to 1.5 and the next trial is
                // 2.25.
                basse = vt;
                // The comparison accepts equality, so among probes that miss by the same amount
                // the latest is kept, which is the one nearest the final bounds.
                if (ratio - RatioMax <= meilleurExces) {
                    meilleurExces = ratio - RatioMax;
                    vtExces = vt;
                    aExces = true;
                }
            } else {
                haute = vt;
                if (RatioMin - ratio <= meilleurManque) {
                    meilleurManque = RatioMin - ratio;
                    vtManque = vt;
                    aManque = true;
                }
            }
            // From bounds 0.1 and 3 with the default width of 0.02, the gap is about 1.5 after the
            // first probe and is halved by each further one: the eighth brings it to about 0.012
            // and ends the loop, well under the limit of 20 computations.
            if (std::fabs(basse - haute) < pOptions.Largeur)
                fini = true;
            vt = basse + (haute - basse) / 2;
            if (annulee()) {
                r.Issue = TIssueRechercheVr::Annulee;
                return r;
            }
        }
    }

    // A coarse pass stopped by the share means the share is above 3 % already at that speed: the
    // search has no answer below it, and half that speed would understate the draught.
    if (arreteParRatio || !(vt < VtMaxCouverte)) {
        r.Issue = TIssueRechercheVr::AuDelaDeLaRecherche;
        // After a stop by the share, haute is the speed of the probe that exceeded 3 %, so that
        // speed is reported and not the half computed after the pass.
        r.Vt = arreteParRatio ? haute : vt;
        if (!pOptions.SansStockage) {
            EcritIncorrecte(pLocal, pSaison, false);
            // NaN replaces the season's stored velocity, so the value of an earlier search does
            // not pass for this one's.
            EcritVr(pLocal, pSaison, NaN);
            pSonde.RestaureVt(pLocal.Vt_Native());
        }
        return r;
    }

    if (!r.Trouve && aExces && aManque) {
        r.MeilleureSonde = true;
        // The probe that missed the range by less wins. An excess of 0.4 (3.4 %) against a
        // shortfall of 0.05 (0.05 %) takes the too-little probe; equal gaps take the too-much one.
        vt = meilleurExces > meilleurManque ? vtManque : vtExces;
    }
    r.Vt = vt;
    const std::optional<double> vrPropre = pLocal.Vr_Native(pSaison);
    const std::optional<double> vrTrouve = pLocal.VrPourVt_Native(vt, pSaison);
    r.Vr = r.VrAuVt = *vrTrouve;
    if (pOptions.SansStockage) {
        r.Issue = TIssueRechercheVr::NonStockee;
        return r;
    }
    // The larger residual velocity is stored, so the room is not credited with less draught than
    // its own velocity gives. Vt and VrAuVt keep the search's figures.
    if (*vrPropre > *vrTrouve) {
        r.Vr = *vrPropre;
        r.VtPropreRetenu = true;
    }
    r.Issue = TIssueRechercheVr::Stockee;
    EcritIncorrecte(pLocal, pSaison, false);
    EcritVr(pLocal, pSaison, r.Vr);
    pSonde.RestaureVt(pLocal.Vt_Native());
    return r;
}

std::vector<TResultatRechercheVr> CalcVrPourImpressionLocal(TGraphique& pGraphique, const TProjet& pProjet,
                                                            TLocal& pLocal, const TOptionsRechercheVr& pOptions,
                                                            int pThreads)
{
    std::vector<TResultatRechercheVr> resultats;
    for (int saison : {2, 1}) {
        pGraphique.CurrentSaison = saison;
        pGraphique.LoadFromScene2DQuilmo(pProjet, pLocal);
        // The probe is made after the load and for one season. It reads the room through the model
        // at each call, since every load replaces the room object.
        TSondeVrGraphique sonde(pGraphique, saison, pThreads);
        resultats.push_back(RechercheVr(sonde, pLocal, saison, pOptions));
        // A cancelled season stays in the list as its last item, so a cancel during winter returns
        // one result and not two.
        if (resultats.back().Issue == TIssueRechercheVr::Annulee)
            break;
    }
    pGraphique.CurrentSaison = 1;
    return resultats;
}

QString TexteResultatVr(const TResultatRechercheVr& pResultat)
{
    using namespace MessagesTraduits;
    switch (pResultat.Issue) {
    case TIssueRechercheVr::Stockee:
    case TIssueRechercheVr::NonStockee: {
        const int unite = UniteVitesseSession();
        const QString saison = pResultat.Saison == 2 ? lb_hiver : lb_ete;
        // The pattern is a message of its own: the space before the colon is French only.
        return Format(lb_resultatvr, {saison, lb_infovr, lb_inferieureOuEgale, ConvertVitesse(pResultat.Vr, 1, unite),
                                      LibelleVitesse(unite)});
    }
    case TIssueRechercheVr::CaDepasse:
        return lb_caDepasse;
    case TIssueRechercheVr::AuDelaDeLaRecherche:
        return lb_VrHorsRecherche;
    case TIssueRechercheVr::SansDebitSoufflage:
        return lb_VrSansDebitSoufflage;
    case TIssueRechercheVr::ZoneSansVolume:
        return lb_ZoneConfortSansVolume;
    case TIssueRechercheVr::Annulee:
    case TIssueRechercheVr::DejaEnCours:
        break;
    }
    return QString();
}

QStringList JournalRechercheVr(const TResultatRechercheVr& pResultat)
{
    QStringList lignes;
    for (const TSondeVrJournal& s : pResultat.Journal)
        lignes << QStringLiteral("iteration (") + QString::number(s.numero) + QStringLiteral(")   vt = ")
                      + FormatReel(3, s.Vt) + QStringLiteral(" m/s    ratio d'occupation = ")
                      + FormatReel(s.grossiere ? 0 : 2, s.RatioPourCent) + QStringLiteral(" %");
    // The line pairs Vt with VrAuVt, not with Vr: when the room's own velocity was retained, Vr
    // belongs to another Vt.
    if (pResultat.Issue == TIssueRechercheVr::Stockee || pResultat.Issue == TIssueRechercheVr::NonStockee)
        lignes << QStringLiteral("VR = ") + FormatReel(3, pResultat.VrAuVt) + QStringLiteral(" pour vt = ")
                      + FormatReel(3, pResultat.Vt) + QStringLiteral(" EllapseTime : ")
                      + FormatReel(1, pResultat.TempsTotal) + QStringLiteral(" s");
    return lignes;
}
