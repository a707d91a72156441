// What a room computes from its terminals: flows, residual velocity, sound at the listening point,
// families of identical terminals.

#include "model/TLocal.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TUnite.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Code 8 counts on both sides: a terminal with psens_air 8 adds its pDebit to the supply total and
// to the extract total alike.
bool EstSoufflage(int sens) { return sens == 1 || sens == 8; }
bool EstReprise(int sens) { return sens == 3 || sens == 6 || sens == 8; }

// NaN marks "no level": a 0 in a band would read as a real 0 dB.
TBaseSpectreOctave SpectreNaN()
{
    TBaseSpectreOctave s{};
    for (int b = 1; b <= 8; ++b)
        s[static_cast<size_t>(b)] = NaN;
    return s;
}

const TBaseDiffuseur* DiffuseurDe(const TUnite* u)
{
    // Gives nullptr when there is no catalogue or when the article is not a diffuser, so each
    // caller has to choose its own fallback.
    if (!BaseTechCourante)
        return nullptr;
    return dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(u->IdFam()));
}

} // namespace

// Levels are added as energies, band by band: 40 dB and 40 dB give 10^4 + 10^4 = 2·10^4, which is
// 43 dB, not 80. An empty span returns NaN because log10(0) would give minus infinity. A NaN in
// one band of one input spoils that band only.
TBaseSpectreOctave SommeEnergetiqueSpectres(std::span<const TBaseSpectreOctave> pSpectres)
{
    if (pSpectres.empty())
        return SpectreNaN();
    TBaseSpectreOctave somme{};
    for (size_t b = 1; b <= 8; ++b) {
        double energie = 0.0;
        for (const TBaseSpectreOctave& s : pSpectres)
            energie += std::pow(10.0, s[b] / 10.0);
        somme[b] = 10.0 * std::log10(energie);
    }
    return somme;
}

// This total is also the divisor of the weights in VrPourVt_Native, so both must keep selecting
// terminals with EstSoufflage.
double TLocal::GetDebitSoufflagePoseTotal() const
{
    double total = 0.0;
    for (const TUnite* u : FListeUnites)
        if (EstSoufflage(u->Hypotheses().psens_air))
            total += u->Hypotheses().pDebit;
    return total;
}

double TLocal::GetDebitReprisePoseTotal() const
{
    double total = 0.0;
    for (const TUnite* u : FListeUnites)
        if (EstReprise(u->Hypotheses().psens_air))
            total += u->Hypotheses().pDebit;
    return total;
}

double TLocal::GetDebitTransfertPoseTotal() const
{
    double total = 0.0;
    for (const TUnite* u : FListeUnites)
        if (u->Hypotheses().psens_air == 4)
            total += u->Hypotheses().pDebit;
    return total;
}

// Code 5 draws on the room's supply flow here although GetDebitSoufflagePoseTotal leaves it out.
// With FDebitSoufflage 500, a code 1 terminal of 300 and a code 5 terminal of 250, the result is
// -50 and the method returns false. The output is written in both cases.
bool TLocal::GetDebitSoufflageDisponible(double& vDebitSoufflageDisponible) const
{
    double pose = 0.0;
    for (const TUnite* u : FListeUnites) {
        const int sens = u->Hypotheses().psens_air;
        if (sens == 1 || sens == 5 || sens == 8)
            pose += u->Hypotheses().pDebit;
    }
    vDebitSoufflageDisponible = FDebitSoufflage - pose;
    // Written as a negated comparison so that a NaN remainder returns true; a remainder of exactly
    // 0 does too.
    return !(vDebitSoufflageDisponible < 0.0);
}

bool TLocal::GetDebitRepriseDisponible(double& vDebitRepriseDisponible) const
{
    vDebitRepriseDisponible = FDebitExtraction - GetDebitReprisePoseTotal();
    return !(vDebitRepriseDisponible < 0.0);
}

bool TLocal::GetDebitTransfertDisponible(double& vDebitTransfertDisponible) const
{
    vDebitTransfertDisponible = FDebitTransfert - GetDebitTransfertPoseTotal();
    return !(vDebitTransfertDisponible < 0.0);
}

// Mean of the terminals' velocities weighted by flow: 0.2 at flow 300 and 0.4 at flow 100 give
// 0.2·300/400 + 0.4·100/400 = 0.25. A room without supply terminals returns 0.0, while supply
// terminals whose flows add up to zero return nullopt.
std::optional<double> TLocal::VrPourVt_Native(double pVt, int pSaison) const
{
    const double S = GetDebitSoufflagePoseTotal();
    double vr = 0.0;
    for (const TUnite* u : FListeUnites) {
        if (!EstSoufflage(u->Hypotheses().psens_air))
            continue;
        // A supply terminal needs a weight pDebit / S: without any supply flow there is none.
        if (IsZeroEps(S))
            return std::nullopt;
        double vitesse = 0.0;
        const TBaseDiffuseur* d = DiffuseurDe(u);
        // A terminal without a diffuser article, or with K_Vr at 0, contributes velocity 0, but
        // its flow stays in S and so lowers the mean.
        if (d && d->K_Vr != 0.0) {
            const double v = pVt / d->K_Vr;
            // Stays NaN for a season other than 1 or 2; the test below then keeps v alone.
            double w = NaN;
            if (pSaison == 1)
                w = v * d->K_VrEte;
            else if (pSaison == 2)
                w = v * d->K_VrHiver;
            // NaN is tested first because the result of std::max with a NaN depends on the order
            // of its arguments. Otherwise the larger value wins, so the seasonal factor can raise
            // v but not lower it.
            vitesse = (std::isnan(w) || std::isnan(v)) ? v : std::max(v, w);
            if (!std::isfinite(vitesse))
                vitesse = 0.0;
        }
        vr += vitesse * u->Hypotheses().pDebit / S;
    }
    return vr;
}

TBaseSpectreOctave TLocal::NiveauAcoustiqueAuPointDEcoute_dB() const
{
    std::vector<TBaseSpectreOctave> spectres;
    for (const TUnite* u : FListeUnites) {
        const TBaseDiffuseur* d = DiffuseurDe(u);
        // One terminal that cannot be computed makes the whole result NaN: a sum over the others
        // would pass for the room's level while leaving out a source.
        if (!d || !d->can_calcul_acoustic_in_QM3D)
            return SpectreNaN();
        spectres.push_back(u->PressionAcoustiqueALOreille());
    }
    return SommeEnergetiqueSpectres(spectres);
}

// The comparison goes from article and shape to settings, catalogue row and finally jet throws.
// Without pJets it stops after the row, so terminals that differ only by their throws count as
// identical.
bool TLocal::IsUnitesIdentiques(const TUnite* pUnite1, const TUnite* pUnite2, IPorteesJetsLocal* pJets) const
{
    if (!pUnite1 || !pUnite2)
        return false;
    const TUnite& a = *pUnite1;
    const TUnite& b = *pUnite2;
    if (a.IdFam() != b.IdFam() || a.NombreFentesReglables() != b.NombreFentesReglables()
        || a.NumConfigFentesReglables() != b.NumConfigFentesReglables() || a.FormeJetDAir() != b.FormeJetDAir()
        || a.Photo() != b.Photo())
        return false;
    const THypotheseCalcul& ha = a.Hypotheses();
    const THypotheseCalcul& hb = b.Hypotheses();
    // Reals compared exactly: NaN differs from everything, as it should for "identical".
    if (!(ha.pDebit == hb.pDebit) || ha.psens_air != hb.psens_air || ha.pfiltre != hb.pfiltre
        || ha.pregistre != hb.pregistre || ha.pDeflexionAilettesVert != hb.pDeflexionAilettesVert
        || ha.pDeflexionHFixe != hb.pDeflexionHFixe || ha.pDeflexionHReglable != hb.pDeflexionHReglable
        || ha.pIsJetVertical != hb.pIsJetVertical || ha.pautreAngle != hb.pautreAngle || ha.ppose != hb.ppose
        || !(ha.pLongueur_mm == hb.pLongueur_mm))
        return false;
    const TBaseTerminalLigne& la = *a.TerminalLigne();
    const TBaseTerminalLigne& lb = *b.TerminalLigne();
    if (la.D_mm != lb.D_mm || la.L_mm != lb.L_mm || la.H_mm != lb.H_mm || la.DExt_mm != lb.DExt_mm
        || la.LExt_mm != lb.LExt_mm || la.HExt_mm != lb.HExt_mm || la.nG != lb.nG || la.nD != lb.nD
        || !(la.debit_confort == lb.debit_confort) || !(la.pourcent_DC == lb.pourcent_DC) || !(la.Qmin == lb.Qmin)
        || !(la.Qmax == lb.Qmax) || !(la.plminAQmax == lb.plminAQmax) || !(la.Plmax == lb.Plmax)
        || !(la.Ak_S == lb.Ak_S) || !(la.Ak_R == lb.Ak_R) || !(la.Ak1 == lb.Ak1) || !(la.Ak2 == lb.Ak2)
        || !(la.Ak3 == lb.Ak3) || !(la.Ak4 == lb.Ak4) || !(la.AkV == lb.AkV) || la.code_FERT != lb.code_FERT
        || la.code_KAMAT != lb.code_KAMAT || la.diffusion_a_voir != lb.diffusion_a_voir)
        return false;
    if (!pJets)
        return true;
    // Jets are addressed by the terminal's position in this room's list. A terminal that is not in
    // the list has no jets to read, and the answer rests on the fields already compared.
    const int i1 = FListeUnites.IndexOf(pUnite1);
    const int i2 = FListeUnites.IndexOf(pUnite2);
    if (i1 < 0 || i2 < 0)
        return true;
    const int n1 = pJets->NombreJets(i1);
    // A second terminal with fewer jets is not the same terminal.
    if (pJets->NombreJets(i2) < n1)
        return false;
    bool identiques = true;
    // The count check above makes j a valid jet of i2 as well. One throw that differs in either
    // season is enough to separate the terminals.
    for (int j = 0; j < n1; ++j)
        for (int saison : {2, 1})
            if (!IsZeroMilli(pJets->PorteeJet(i1, j, saison) - pJets->PorteeJet(i2, j, saison)))
                identiques = false;
    return identiques;
}

// Each terminal not yet grouped opens a family, then collects the later ones identical to it: A,
// B, A gives {A, A} and {B}. Members are compared with the first of the family, not with one
// another. ChargeLocal has to come first because IsUnitesIdentiques reads the throws from pJets.
void TLocal::SetListeFamillesUniques(IPorteesJetsLocal* pJets)
{
    if (FListeUnites.IsEmpty())
        return;
    if (pJets)
        pJets->ChargeLocal(*this);
    auto& familles = FFamillesUniques->ListeFamillesUniques();
    familles.Clear();
    for (TUnite* u : FListeUnites)
        u->FIdFamilleUnique = -1;
    for (int i = 0; i < FListeUnites.Count(); ++i) {
        TUnite* ui = FListeUnites[i];
        // Membership goes by NumUnite, not by pointer, so the numbers must be unique within the
        // room.
        if (FFamillesUniques->IsNumUniteDejaPresent(ui->NumUnite()))
            continue;
        auto* famille = new TFamilleUnique;
        famille->SetIdFamille(FFamillesUniques->GetNewIdFamille());
        famille->ListeNumUnite().append(ui->NumUnite());
        ui->FIdFamilleUnique = famille->IdFamille();
        familles.Add(famille);
        for (int j = i + 1; j < FListeUnites.Count(); ++j) {
            TUnite* uj = FListeUnites[j];
            if (FFamillesUniques->IsNumUniteDejaPresent(uj->NumUnite()) || !IsUnitesIdentiques(ui, uj, pJets))
                continue;
            famille->ListeNumUnite().append(uj->NumUnite());
            uj->FIdFamilleUnique = famille->IdFamille();
        }
    }
}

// Returns positions counted from 1 in FListeUnites, not terminal numbers: members at indexes 0 and
// 2 give 1 and 3. The list includes pNumUnite's own position, and is empty when no family holds
// that number.
QList<int> TLocal::GetReperesUnitesIdentiques(int pNumUnite) const
{
    QList<int> reperes;
    const TFamilleUnique* trouvee = nullptr;
    for (const TFamilleUnique* f : FFamillesUniques->ListeFamillesUniques())
        if (f->ListeNumUnite().contains(pNumUnite))
            trouvee = f;
    if (!trouvee)
        return reperes;
    for (int num : trouvee->ListeNumUnite()) {
        // The families are a snapshot taken by SetListeFamillesUniques; a number that no longer
        // finds a terminal is skipped.
        TUnite* u = GetUniteWithNumUnite(num);
        if (u)
            reperes.append(FListeUnites.IndexOf(u) + 1);
    }
    return reperes;
}
