// Slot computations on one product line, after CalculeIndicateurs on the same inputs: the line's
// free area split over the slot groups of a matrix row, and the one-jet-per-metre computation of
// diffusers whose lines carry partial areas.

#include "catalogue/ComputationGuard.h"
#include "catalogue/TBaseTech.h"
#include "platform/NumberRoutines.h"

#include <cmath>
#include <stdexcept>

namespace {

// Metres the throw is computed over: half the length for a combined diffuser (supply on one half);
// 0 when the flow and area are not divided.
double MetresPourLaPortee(const TBaseDiffuseur& d, const THypotheseCalcul& h)
{
    if (!d.is_flag_lineaire || !(h.pLongueur_mm > 0.0))
        return 0.0;
    return MetresDe(d.IsCombined ? h.pLongueur_mm / 2.0 : h.pLongueur_mm);
}

// Metres the sound is computed over: always the whole length.
double MetresPourLeSon(const TBaseDiffuseur& d, const THypotheseCalcul& h)
{
    if (!d.is_flag_lineaire || !(h.pLongueur_mm > 0.0))
        return 0.0;
    return MetresDe(h.pLongueur_mm);
}

} // namespace

void TBaseTech::CalculePorteeEtLwDiffuseurReglable(TBaseDiffuseur* terminal, int nolig, int noconfigFente,
                                                   THypotheseCalcul phyp)
{
    if (!terminal)
        return;
    ComputationGuard guard;
    // Both numbers are 1-based; outside their lists (or without a matrix) std::out_of_range reaches
    // the caller.
    TBaseTerminalLigne* ligne = terminal->lignes.Items(nolig - 1);
    if (!Matrice)
        throw std::out_of_range("no slot matrix");
    const TLigneMatriceDiffuseurReglable* config = Matrice->lignes.Items(noconfigFente - 1);
    TBaseTerminalLigneIndicateurs& ind = *ligne->indicateurs;

    double Q = phyp.pDebit;
    double A = ind.Ak;
    const double mPortee = MetresPourLaPortee(*terminal, phyp);
    if (mPortee > 0.0) {
        Q = Q / mPortee;
        A = A / mPortee;
    }

    if (!(A > 0.0)) {
        ind.NR = 0.0;
        ind.dbA = 0.0;
        return;
    }

    const int nbGroupes = std::min(config->config_count, NB_MAX_GROUPES_FENTES);
    // A row without slots has nothing to share the flow over.
    if (config->nb_fente > 0) {
        const double q = Q / config->nb_fente;
        const double a = A / config->nb_fente;
        for (int i = 1; i <= nbGroupes; ++i) {
            const TConfigLigneMatriceDiffuseurReglable& g = config->config[static_cast<size_t>(i)];
            const double Ak_i = g.nb_fente * a;
            const double Q_i = g.nb_fente * q;
            double lt_i = 0.0;
            double vk_i = 0.0;
            if (Ak_i > 0.0) {
                lt_i = terminal->CalculePortee(Q_i, Ak_i, g.is_vertical, phyp);
                vk_i = terminal->CalculeVkCorrige(Q_i, Ak_i, g.is_vertical, phyp);
            }
            switch (i) {
            case 1:
                ind.pAk1 = Ak_i, ind.vk1 = vk_i, ind.lt1 = lt_i;
                break;
            case 2:
                ind.pAk2 = Ak_i, ind.vk2 = vk_i, ind.lt2 = lt_i;
                break;
            case 3:
                ind.pAk3 = Ak_i, ind.vk3 = vk_i, ind.lt3 = lt_i;
                break;
            case 4:
                ind.pAk4 = Ak_i, ind.vk4 = vk_i, ind.lt4 = lt_i;
                break;
            default:
                break;
            }
        }
    }

    bool toutVertical = true;
    for (int i = 1; i <= nbGroupes; ++i)
        if (!config->config[static_cast<size_t>(i)].is_vertical)
            toutVertical = false;

    double Qs = phyp.pDebit;
    double As = ind.Ak;
    const double mSon = MetresPourLeSon(*terminal, phyp);
    if (mSon > 0.0) {
        Qs = Qs / mSon;
        As = As / mSon;
    }
    ind.NR = terminal->CalculeLwNR(As, Qs, toutVertical, phyp);
    ind.dbA = terminal->CalculeLwdBA(As, Qs, toutVertical, phyp);
}

void TBaseTech::CalculePorteeEtLwDiffuseurReglableWall(TBaseDiffuseur* terminal, int nolig, THypotheseCalcul phyp)
{
    if (!terminal)
        return;
    ComputationGuard guard;
    TBaseTerminalLigne* ligne = terminal->lignes.Items(nolig - 1); // std::out_of_range outside the lines
    TBaseTerminalLigneIndicateurs& ind = *ligne->indicateurs;

    double NR = 0.0, dbA = 0.0, lt = 0.0, vk = 0.0;
    double Q = phyp.pDebit;
    double A = ind.Ak;
    const double mPortee = MetresPourLaPortee(*terminal, phyp);
    if (mPortee > 0.0) {
        Q = Q / mPortee;
        A = A / mPortee;
    }
    if (A > 0.0) {
        lt = terminal->CalculePortee(Q, A, false, phyp);
        vk = terminal->CalculeVkCorrige(Q, A, false, phyp);
        double Qs = phyp.pDebit;
        double As = ind.Ak;
        const double mSon = MetresPourLeSon(*terminal, phyp);
        if (mSon > 0.0) {
            Qs = Qs / mSon;
            As = As / mSon;
        }
        NR = terminal->CalculeLwNR(As, Qs, false, phyp);
        dbA = terminal->CalculeLwdBA(As, Qs, false, phyp);
    } else {
        A = 0.0;
    }
    ind.Ak = A;
    ind.vk = vk;
    ind.lt = lt;
    ind.NR = NR;
    ind.dbA = dbA;
}
