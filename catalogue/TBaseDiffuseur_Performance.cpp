// Performance of the product lines of a diffuser: free area, neck velocity, throw, drop
// correction, pressure drop, sound power and NR, and the filter on the user's criteria. The order
// of the factors below is part of the result (the catalogue's figures were produced in this order).

#include "catalogue/ComputationGuard.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/EtatAvx.h"
#include "model/uf_utilit_selection.h"
#include "platform/NumberRoutines.h"

#include <cmath>

namespace {

// Directions 1 and 6 take the _S areas and coefficients; other values, 3 and 5 included, fall to
// the _R ones.
inline bool EstSoufflageOuRejet(int sens_air) { return sens_air == 1 || sens_air == 6; }

// Index 0..8 of a temperature difference among -20, -15, ..., +20 K; -1 between the steps.
inline int IndexPasTemperature(int temperature)
{
    // The range test keeps 25 from giving index 9, past the end of the nine-entry tables. For
    // example, -15 gives 1, 20 gives 8 and 12 gives -1.
    if (temperature < -20 || temperature > 20 || temperature % 5 != 0)
        return -1;
    return (temperature + 20) / 5;
}

// Coefficient of the other blowing angle, or 0 when the rule does not apply.
inline double CoefAutreAngle(const TBaseDiffuseur& d, int autreAngle, double k45, double k60)
{
    if (!d.is_correction_autre_angle)
        return 0.0;
    // A coefficient close to zero counts as not set and also gives 0.0, so callers read 0.0 as
    // "leave the figure alone", never as a factor.
    if (autreAngle == 2 && !IsZeroEps(k45))
        return k45;
    if (autreAngle == 3 && !IsZeroEps(k60))
        return k60;
    return 0.0;
}

// Line test of the range: configurable existence with the diffuser-wide part computed once.
inline bool ExisteEnConfigurableLigne(const TBaseDiffuseur& d, const TBaseTerminalLigne& l, bool codeAutomatique)
{
    return l.code_KAMAT > 0 || (d.code_configurable > 0 && !codeAutomatique);
}

// Sound power of a line from ln Q and ln Ak (Q > 0, Ak not zero), before the direction and angle
// corrections. A family takes ln Q once for all its lines: libm's log is most of a line's cost.
double LwAvantCorrections(const TBaseDiffuseur& d, double lnQ, double lnAk, bool pIsJetVerticalReel,
                          const THypotheseCalcul& phyp)
{
    double A, B, C, D, E;
    // The return value can be ignored: without a compatible entry the coefficients are -1, -1, -1,
    // 0, 0. Q = 500 and Ak = 0.05 then give about -6.2 - 3.0 + 1 = -8.2, which LwCorrige raises to
    // 0 unless its corrections outweigh it.
    d.Get_Coefficients_Acoustique_Eq(phyp.psens_air, A, B, C, D, E);
    double Lw = A * lnQ - B * lnAk - C + D * lnQ * lnAk + E;

    if (d.is_registre_disponible) {
        switch (phyp.pregistre) {
        case 1:
            Lw = Lw + d.K_Lw_Ouv_0;
            break;
        case 2:
            Lw = Lw + d.K_Lw_Ouv_25;
            break;
        case 3:
            Lw = Lw + d.K_Lw_Ouv_50;
            break;
        case 4:
            Lw = Lw + d.K_Lw_Ouv_100;
            break;
        default:
            break;
        }
    }

    if (phyp.pDeflexionAilettesVert == 1)
        Lw = Lw + 3.0;
    else if (phyp.pDeflexionAilettesVert == 2)
        Lw = Lw + 6.0;
    if (phyp.pDeflexionHFixe == 2 || phyp.pDeflexionHFixe == 3)
        Lw = Lw + 3.0;
    if (phyp.pDeflexionHReglable == 2)
        Lw = Lw + 3.0;

    if (pIsJetVerticalReel) {
        double k = 0.0;
        // k stays 0 for a temperature between the steps, so the addition is neutral and the result
        // needs no test.
        d.Get_Coefficient_Lw_DeltaT(phyp.ptemperature, k);
        Lw = Lw + k;
    }

    if (d.is_flag_lineaire) {
        // Each band includes its upper bound: exactly 2.5 m adds 4, 2.6 m adds 5, and anything
        // above 8 m adds 10.
        const double L = MetresDe(phyp.pLongueur_mm);
        double ajout;
        if (L <= 1.0)
            ajout = 0.0;
        else if (L <= 1.5)
            ajout = 2.0;
        else if (L <= 2.0)
            ajout = 3.0;
        else if (L <= 2.5)
            ajout = 4.0;
        else if (L <= 3.0)
            ajout = 5.0;
        else if (L <= 4.0)
            ajout = 6.0;
        else if (L <= 5.0)
            ajout = 7.0;
        else if (L <= 6.0)
            ajout = 8.0;
        else if (L <= 8.0)
            ajout = 9.0;
        else
            ajout = 10.0;
        Lw = Lw + ajout;
    }
    return Lw;
}

// The direction and angle corrections; never below 0. `Lw` is -1 without flow or area.
double LwCorrige(const TBaseDiffuseur& d, double Lw, const THypotheseCalcul& phyp)
{
    // This correction goes into the sound power itself, so the NR derived from it by NrDepuisLw
    // carries it too.
    double kNr = 0.0;
    if (d.Get_Coefficients_Nr(phyp.psens_air, kNr))
        Lw = Lw + kNr;
    const double kAngle = CoefAutreAngle(d, phyp.pautreAngle, d.K_45_Lw, d.K_60_Lw);
    if (kAngle != 0.0)
        Lw = Lw + kAngle;
    // The floor comes after the corrections, so a negative sum before them can still be lifted
    // above 0. A start of -1 ends at 0 when no correction raises it.
    if (Lw < 0.0)
        Lw = 0.0;
    return Lw;
}

// NR is taken as 5 below the sound power and floored at 0: 32 gives 27, 3 gives 0.
inline double NrDepuisLw(double Lw)
{
    const double nr = Lw - 5.0;
    return nr < 0.0 ? 0.0 : nr;
}

// The figures every line of a family shares: the flow per metre and its logarithm.
struct DebitFamille
{
    double Q = 0.0;
    double lnQ = 0.0; // only when Q > 0

    // Without flow lnQ keeps its 0.0, which is not a usable logarithm; CalculeLigne therefore
    // tests Q > 0 before passing it on.
    DebitFamille(const TBaseDiffuseur& d, const THypotheseCalcul& pHyp) : Q(d.GetQParM(pHyp.pDebit, pHyp.pLongueur_mm))
    {
        if (Q > 0.0)
            lnQ = std::log(Q);
    }
};

// One line; `codeAutomatique` is IsCodeConfigurableAutomatique of the diffuser.
void CalculeLigne(TBaseDiffuseur& d, TBaseTerminalLigne& ligne, const THypotheseCalcul& pHyp, const DebitFamille& debit,
                  bool DoFiltreSurCriteresUtilisateur, bool codeAutomatique)
{
    // The working block is reset before any early return. In a combined diffuser the second pass
    // resets it again, so the extract figures remain only in indicateursReprise.
    TBaseTerminalLigneIndicateurs& ind = *ligne.indicateurs;
    ind.Init();
    // The direction's block is shared by every terminal of the family: a line left out below must
    // not keep the figures of the last terminal computed.
    if (pHyp.psens_air == 1)
        ligne.indicateursSoufflage->Init();
    else if (pHyp.psens_air == 3)
        ligne.indicateursReprise->Init();

    const double Q = debit.Q;
    const bool soufflage = EstSoufflageOuRejet(pHyp.psens_air);
    const double Ak = soufflage ? ligne.Ak_S : ligne.Ak_R;
    // A negative area (damaged base) would give the root and logarithm of a negative number: the line
    // is treated as having no area instead of showing NaN figures.
    if (IsZeroEps(Ak) || !(Ak > 0.0))
        return;

    // The vertical jet counts only for direction 1, and only if the diffuser allows it and the
    // user asks for it. CalculePdc repeats the same three tests for itself.
    const bool pIsJetVerticalReel = pHyp.psens_air == 1 && d.can_jet_vertical && pHyp.pIsJetVertical;
    if (pHyp.psens_air == 1) {
        // The throw must come first, since the drop correction is computed from it. Other
        // directions leave both fields as Init set them.
        ind.lt = d.CalculePortee(Q, Ak, pIsJetVerticalReel, pHyp);
        ind.kChute = d.CalculeCorrectionDeChute(ind.lt, pHyp);
    }
    // This corrected velocity serves the filter and the display only. The throw and the pressure
    // drop each start again from the bare CalculeVk, with their own deflection factors.
    const double vk = d.CalculeVkCorrige(Q, Ak, pIsJetVerticalReel, pHyp);

    double ak = 0.0;
    double pdc = 0.0;
    // CalculePdc picks the area by the same direction test as above, so the ak it returns equals
    // Ak here, still without the angle correction.
    d.CalculePdc(Q, ligne.L_mm, ligne.H_mm, ligne.Ak_S, ligne.Ak_R, pHyp, ak, pdc);
    // The same figures as CalculeLwdBA and CalculeLwNR, with one logarithm per line.
    const double dbA =
        LwCorrige(d, Q > 0.0 ? LwAvantCorrections(d, debit.lnQ, std::log(Ak), pIsJetVerticalReel, pHyp) : -1.0, pHyp);
    const double NR = NrDepuisLw(dbA);

    // The tests are written as negated comparisons so that a NaN figure fails them and the line is
    // left out. The flow tested is the total entered by the user, not the flow per metre.
    if (DoFiltreSurCriteresUtilisateur) {
        if (!(pHyp.pDebit > 1.0))
            return;
        // Extract (direction 3) is exempt from the minimum velocity of 2.
        if (pHyp.pIsVkSup2ms && pHyp.psens_air != 3 && !(vk >= 2.0))
            return;
        // The tolerance widens the limit upwards only: pNR = 35 with pDeltaNr = 3 accepts an NR up
        // to and including 38.
        if (pHyp.pIsTestAcoustique && !(NR <= pHyp.pNR + pHyp.pDeltaNr))
            return;
    }
    // The range test applies even when the user's criteria are not filtered. The standard range
    // needs the line's own code_FERT; the extended range needs a configurable code or the option
    // that takes every line.
    if (pHyp.pIsGammeStandard) {
        if (ligne.code_FERT <= 0)
            return;
    } else if (!ExisteEnConfigurableLigne(d, ligne, codeAutomatique) && !pHyp.prendreAllFertEtKamatEnGammeEtendue) {
        return;
    }

    // Reached only by lines that pass all the tests. Since lt and kChute were written earlier, a
    // supply line left out may still hold them; calculok is what marks a complete result.
    ind.calculok = true;
    // The angle correction is applied to the area last, once velocity, pressure drop and sound
    // have been computed from the uncorrected one.
    ind.Ak = d.AppliqueCorrectionSurAk(ak, pHyp);
    ind.vk = vk;
    ind.NR = NR;
    ind.dbA = dbA;
    ind.pdc = pdc;
    ind.Dplenum1 = -1;
    ind.Dplenum2 = -1;
    if (d.is_flag_lineaire) {
        // For a linear diffuser the area is per metre, so it is scaled to the full length: 0.04
        // over 2.5 m gives 0.1. The length in mm is cut, not rounded: 1250.7 gives 1250.
        ind.L = static_cast<int>(std::trunc(pHyp.pLongueur_mm));
        ind.Ak = ind.Ak * MetresDe(pHyp.pLongueur_mm);
    }
    ind.is_dim_standard = pHyp.pIsGammeStandard;
    if (pHyp.pIsGammeStandard) {
        ind.code_configure = ligne.code_FERT;
        ind.code_article = ligne.code_FERT;
        ind.code_configurable = 0;
    } else {
        ind.code_configure = 0;
        // The line's own code goes before the diffuser-wide one. The result can be 0 when
        // prendreAllFertEtKamatEnGammeEtendue let in a line that has neither.
        ind.code_configurable = ligne.code_KAMAT > 0 ? ligne.code_KAMAT : d.code_configurable;
        ind.code_article = ind.code_configurable;
    }

    // The copy comes last so that the direction's block receives the finished figures. For
    // directions other than 1 and 3 the results stay in the working block alone.
    if (pHyp.psens_air == 1)
        ligne.indicateursSoufflage->CopyFrom(&ind);
    else if (pHyp.psens_air == 3)
        ligne.indicateursReprise->CopyFrom(&ind);
}

void CalculeToutesLesLignes(TBaseDiffuseur& d, const THypotheseCalcul& pHyp, bool DoFiltre, bool codeAutomatique)
{
    // Built once per pass, since flow and length are the same for all the lines.
    const DebitFamille debit(d, pHyp);
    for (TBaseTerminalLigne* l : d.lignes)
        CalculeLigne(d, *l, pHyp, debit, DoFiltre, codeAutomatique);
}

} // namespace

// ---- Whole diffuser and one line ------------------------------------------------------------------

void TBaseDiffuseur::CalculeIndicateurs(THypotheseCalcul pHyp, bool DoFiltreSurCriteresUtilisateur)
{
    ComputationGuard guard;
    // Each line calls libm's log and pow: with the upper YMM halves in use, each call and return
    // would pay a transition on some Intel server cores (eight times the cost of the line).
    LibereMoitiesHautesYmm();
    // Worked out once here because it scans all the lines; asking again for each line would make
    // the cost grow with the square of their number.
    const bool codeAutomatique = IsCodeConfigurableAutomatique();
    // A combined diffuser ignores the direction received and runs both passes. pHyp is a copy, so
    // changing its direction does not reach the caller.
    if (IsCombined) {
        // Extract first, so that the supply results stay in the working block.
        pHyp.psens_air = 3;
        CalculeToutesLesLignes(*this, pHyp, DoFiltreSurCriteresUtilisateur, codeAutomatique);
        pHyp.psens_air = 1;
    }
    CalculeToutesLesLignes(*this, pHyp, DoFiltreSurCriteresUtilisateur, codeAutomatique);
}

// nolig counts from 1. Only the direction in pHyp is computed, even for a combined diffuser, and
// the family's shared block for that direction then holds this line's figures.
void TBaseDiffuseur::CalculeLigneIndicateurs(int nolig, THypotheseCalcul pHyp, bool DoFiltreSurCriteresUtilisateur)
{
    ComputationGuard guard;
    TBaseTerminalLigne* ligne = lignes.Items(nolig - 1); // std::out_of_range outside the lines
    CalculeLigne(*this, *ligne, pHyp, DebitFamille(*this, pHyp), DoFiltreSurCriteresUtilisateur,
                 IsCodeConfigurableAutomatique());
}

// ---- Velocity, throw, drop ------------------------------------------------------------------------

double TBaseDiffuseur::CalculeVk(double Q, double Ak) const
{
    // 3600 turns an hourly flow into one per second: Q = 360 through Ak = 0.05 gives 2. Ak must
    // not be zero; CalculeLigne checks this before calling.
    return Q / (Ak * 3600.0);
}

// A deflection counts only if the diffuser has it and the hypothesis selects it. Factors
// accumulate: blades at 1 with a fixed deflection at 2 give 1.04 * 1.15 = 1.196.
double TBaseDiffuseur::CalculeVkCorrige(double Q, double Ak, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const
{
    double vk = CalculeVk(Q, Ak);
    if (is_deflexion_ailettes_verticales) {
        if (phyp.pDeflexionAilettesVert == 1)
            vk = vk * 1.04;
        else if (phyp.pDeflexionAilettesVert == 2)
            vk = vk * 1.25;
    }
    if (is_deflexion_horizontale_fixe && (phyp.pDeflexionHFixe == 2 || phyp.pDeflexionHFixe == 3))
        vk = vk * 1.15;
    if (is_deflexion_horizontale_reglable && phyp.pDeflexionHReglable == 2)
        vk = vk * 1.15;
    if (pIsJetVerticalReel) {
        double k = 1.0;
        if (Get_Coefficient_Vk_DeltaT(phyp.ptemperature, k))
            vk = vk * k;
    }
    const double kAngle = CoefAutreAngle(*this, phyp.pautreAngle, K_45_Vk, K_60_Vk);
    if (kAngle != 0.0)
        vk = vk * kAngle;
    return vk;
}

double TBaseDiffuseur::CalculePortee(double Q, double Ak, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const
{
    const double vk = CalculeVk(Q, Ak);
    // Needs a positive Ak for the root. With Ak = 0.04, K_Lt = 5 and vk = 2 the base throw is 0.2
    // * 5 * 2 = 2.
    double lt = std::sqrt(Ak) * K_Lt * vk;

    if (phyp.pDeflexionAilettesVert == 1)
        lt = lt * 0.7;
    else if (phyp.pDeflexionAilettesVert == 2)
        lt = lt * 0.55;

    double avecPlafond = 1.0;
    double sansPlafond = 1.0;
    // The base throw stands for a terminal velocity of 0.25 with wall effect, where the factor is
    // 1. A zero pVT leaves the throw as it is.
    if (Get_Coefficients_Pour_Autre_Vt(phyp.pVT, avecPlafond, sansPlafond))
        lt = lt * (phyp.pIsEffetParoi ? avecPlafond : sansPlafond);

    if (pIsJetVerticalReel) {
        double k = 1.0;
        // The throw is the only figure whose temperature factor also depends on the mounting
        // (ppose).
        if (Get_Coefficient_Lt_DeltaT(phyp.ppose, phyp.ptemperature, k))
            lt = lt * k;
    }

    if (is_flag_lineaire) {
        // A combined diffuser counts half its length: 3000 mm is judged as 1.5 m and takes 1.05,
        // where a plain one would take 1.1.
        const double L = MetresDe(IsCombined ? phyp.pLongueur_mm / 2.0 : phyp.pLongueur_mm);
        if (L <= 1.0)
            lt = lt * 1.0;
        else if (L <= 1.5)
            lt = lt * 1.05;
        else if (L <= 6.0)
            lt = lt * 1.1;
        else
            lt = lt * 1.15;
    }

    const double kAngle = CoefAutreAngle(*this, phyp.pautreAngle, K_45_LtM, K_60_LtM);
    if (kAngle != 0.0)
        lt = lt * kAngle;
    return lt;
}

double TBaseDiffuseur::CalculeCorrectionDeChute(double lt, const THypotheseCalcul& phyp) const
{
    // Returning 0 below a throw of 1 keeps the correction from going negative and the root from a
    // negative argument. A throw of 4 gives 2 - 1 = 1.
    if (lt < 1.0 || (phyp.pDeflexionHFixe == 1 && phyp.pDeflexionHReglable == 1))
        return 0.0;
    return std::sqrt(lt) - 1.0;
}

// ---- Pressure drop --------------------------------------------------------------------------------

void TBaseDiffuseur::CalculePdc(double Q, int L_mm, int H_mm, double Ak_S, double Ak_R, const THypotheseCalcul& phyp,
                                double& ak, double& pdc) const
{
    const bool soufflage = EstSoufflageOuRejet(phyp.psens_air);
    double B, C, B1, B2;
    if (soufflage) {
        ak = Ak_S;
        B = K_S_pdc_B;
        C = K_S_pdc_C;
        B1 = K_S_pdc_B1;
        B2 = K_S_pdc_B2;
    } else {
        ak = Ak_R;
        B = K_R_pdc_B;
        C = K_R_pdc_C;
        B1 = K_R_pdc_B1;
        B2 = K_R_pdc_B2;
    }
    // Bare velocity on purpose of the steps below: deflections and angle enter as pressure factors
    // in steps 4 and 7, so using the corrected velocity would count them twice.
    const double vk = CalculeVk(Q, ak);

    // 1. Base: velocity law, else the face-area law.
    if (!IsZeroEps(B)) {
        pdc = B * std::pow(vk, C);
    } else {
        double longueur = L_mm;
        double f = 1.0;
        // A line without a length of its own takes the user's. For a linear diffuser ak is per
        // metre, so f scales it to the same length as S: ak = 0.04, 2 m and H = 100 mm give 0.08 /
        // 0.2 = 0.4.
        if (L_mm == 0) {
            longueur = phyp.pLongueur_mm;
            if (is_flag_lineaire && phyp.pLongueur_mm > 0.0)
                f = MetresDe(phyp.pLongueur_mm);
        }
        const double S = MmToM(H_mm) * MetresDe(longueur);
        // Without a face area the ratio would divide by zero. The base is then 0, but the filter
        // and damper steps can still add to it.
        if (IsZeroEps(S))
            pdc = 0.0;
        else
            pdc = B1 * std::pow(ak * f / S, B2) * std::pow(vk, C);
    }

    // 2. Filter, on extract and fresh-air intake only.
    if (phyp.psens_air == 3 || phyp.psens_air == 5) {
        double KF = 0.0, KP = 0.0, KB = 0.0, KC = 0.0;
        bool filtre = true;
        switch (phyp.pfiltre) {
        case 2:
            KF = KFG2_grille, KP = KFG2_plafonnier, KB = KBG2, KC = KCG2;
            break;
        case 3:
            KF = KFG3_grille, KP = KFG3_plafonnier, KB = KBG3, KC = KCG3;
            break;
        case 4:
            KF = KFGX_grille, KP = KFGX_plafonnier, KB = KBGX, KC = KCGX;
            break;
        case 5:
            KF = KFGALF_grille, KP = KFGALF_plafonnier, KB = KBGALF, KC = KCGALF;
            break;
        case 6:
            KF = KFG4_grille, KP = KFG4_plafonnier, KB = KBG4, KC = KCG4;
            break;
        default:
            filtre = false;
            break;
        }
        if (filtre) {
            // A KF near zero means no factor; multiplying by it would wipe out the base pressure
            // drop.
            if (!IsZeroEps(KF))
                pdc = pdc * KF;
            pdc = pdc + KP * vk * vk;
            if (!IsZeroEps(KB)) {
                const double terme = KB * std::pow(vk, KC);
                // Without must_add_filtre_reprise the filter law replaces all that was computed so
                // far, the KF and KP parts included. With pdc = 10 and terme = 6 the result is 16
                // or 6.
                if (must_add_filtre_reprise)
                    pdc = pdc + terme;
                else
                    pdc = terme;
            }
        }
    }

    // 3. Damper.
    if (is_registre_disponible) {
        double K = 0.0;
        switch (phyp.pregistre) {
        case 1:
            K = K_Pdc_Ouv_0;
            break;
        case 2:
            K = K_Pdc_Ouv_25;
            break;
        case 3:
            K = K_Pdc_Ouv_50;
            break;
        case 4:
            K = K_Pdc_Ouv_100;
            break;
        default:
            break;
        }
        // The damper loss is added before the deflection factors, so they enlarge it too: a base
        // of 10 with K = 2 and vk = 2 gives 18, then 25.2 with blades at 1.
        if (!IsZeroEps(K))
            pdc = pdc + K * vk * vk;
    }

    // 4. Deflections the diffuser has.
    if (is_deflexion_ailettes_verticales) {
        if (phyp.pDeflexionAilettesVert == 1)
            pdc = pdc * 1.4;
        else if (phyp.pDeflexionAilettesVert == 2)
            pdc = pdc * 1.8;
    }
    if (is_deflexion_horizontale_fixe && (phyp.pDeflexionHFixe == 2 || phyp.pDeflexionHFixe == 3))
        pdc = pdc * 1.3;
    if (is_deflexion_horizontale_reglable && phyp.pDeflexionHReglable == 2)
        pdc = pdc * 1.3;

    // 5. Vertical supply jet.
    if (phyp.psens_air == 1 && can_jet_vertical && phyp.pIsJetVertical) {
        double k = 1.0;
        if (Get_Coefficient_Pdc_DeltaT(phyp.ptemperature, k))
            pdc = pdc * k;
    }

    // 6. Factor of the direction.
    double kDir = 1.0;
    if (Get_Coefficients_Pdc(phyp.psens_air, kDir))
        pdc = pdc * kDir;

    // 7. Other angle.
    const double kAngle = CoefAutreAngle(*this, phyp.pautreAngle, K_45_DPt, K_60_DPt);
    if (kAngle != 0.0)
        pdc = pdc * kAngle;
}

// ---- Sound ----------------------------------------------------------------------------------------

double TBaseDiffuseur::CalculeLwdBA(double Ak, double Q, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const
{
    // Both logarithms need a positive argument, hence the tests; -1 stands for "no figure" and
    // goes through the same corrections.
    double Lw = -1.0;
    if (!IsZeroEps(Ak) && Q > 0.0)
        Lw = LwAvantCorrections(*this, std::log(Q), std::log(Ak), pIsJetVerticalReel, phyp);
    return LwCorrige(*this, Lw, phyp);
}

double TBaseDiffuseur::CalculeLwNR(double Ak, double Q, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const
{
    return NrDepuisLw(CalculeLwdBA(Ak, Q, pIsJetVerticalReel, phyp));
}

double TBaseDiffuseur::AppliqueCorrectionSurAk(double Ak, const THypotheseCalcul& phyp) const
{
    const double kAngle = CoefAutreAngle(*this, phyp.pautreAngle, K_45_Ak, K_60_Ak);
    return kAngle != 0.0 ? Ak * kAngle : Ak;
}

double TBaseDiffuseur::GetQParM(double pQtot, double pLongueur_mm) const
{
    // A length below one millimetre has no metres to share the flow over.
    if (is_flag_lineaire && pLongueur_mm > 0.0) {
        // 600 over 1500 mm gives 400 per metre. Other diffusers, and a length that is zero or
        // negative, keep the total flow.
        const double m = MetresDe(pLongueur_mm);
        if (m > 0.0)
            return pQtot / m;
    }
    return pQtot;
}

// ---- Coefficient tables ---------------------------------------------------------------------------

bool TBaseDiffuseur::Get_Coefficient_Lt_DeltaT(int pose, int temperature, double& pK_Lt) const
{
    // The neutral value is set before any failure, so a caller may multiply by it even when the
    // result is false.
    pK_Lt = 1.0;
    const int i = IndexPasTemperature(temperature);
    // Mountings 2 and 3 share the K_LtD table and 4 uses K_LtM; any other has no correction and
    // returns false.
    if (pose == 2 || pose == 3) {
        const double t[9] = {K_LtD_T_M20, K_LtD_T_M15, K_LtD_T_M10, K_LtD_T_M5, K_LtD_T0,
                             K_LtD_T_P5,  K_LtD_T_P10, K_LtD_T_P15, K_LtD_T_P20};
        if (i < 0)
            return false;
        pK_Lt = t[i];
        return true;
    }
    if (pose == 4) {
        const double t[9] = {K_LtM_T_M20, K_LtM_T_M15, K_LtM_T_M10, K_LtM_T_M5, K_LtM_T0,
                             K_LtM_T_P5,  K_LtM_T_P10, K_LtM_T_P15, K_LtM_T_P20};
        if (i < 0)
            return false;
        pK_Lt = t[i];
        return true;
    }
    return false;
}

void TBaseDiffuseur::Get_Coefficient_Lt_DeltaT_Ex(int pose, double temperature, double& pK_Lt) const
{
    double valeurs[9];
    double pas[9];
    for (int i = 0; i < 9; ++i) {
        pas[i] = -20.0 + 5.0 * i;
        double v = 1.0;
        // A mounting without a table gives 1.0 at all nine steps, so the interpolation also yields
        // 1.0.
        if (!Get_Coefficient_Lt_DeltaT(pose, -20 + 5 * i, v))
            v = 1.0;
        valeurs[i] = v;
    }
    // haut becomes the first step at or above the temperature and bas the last at or below it. The
    // starting values clamp the ends: 25 leaves both at 8, and -25 leaves both at 0.
    int haut = 8;
    for (int i = 0; i < 8; ++i)
        if (temperature <= pas[i]) {
            haut = i;
            break;
        }
    int bas = 0;
    for (int i = 8; i >= 0; --i)
        if (pas[i] <= temperature) {
            bas = i;
            break;
        }
    // Equal indices mean an exact step or a clamped end, where the formula would divide by zero.
    // Otherwise 12 lies between 10 and 15: values 0.8 and 0.9 give 0.8 + 0.1 * 2 / 5 = 0.84.
    if (haut == bas)
        pK_Lt = valeurs[bas];
    else
        pK_Lt = valeurs[bas] + (valeurs[haut] - valeurs[bas]) * (temperature - pas[bas]) / (pas[haut] - pas[bas]);
}

bool TBaseDiffuseur::Get_Coefficient_Vk_DeltaT(int temperature, double& coefficient) const
{
    coefficient = 1.0;
    const double t[9] = {K_Vk_T_M20, K_Vk_T_M15, K_Vk_T_M10, K_Vk_T_M5, K_Vk_T0,
                         K_Vk_T_P5,  K_Vk_T_P10, K_Vk_T_P15, K_Vk_T_P20};
    const int i = IndexPasTemperature(temperature);
    if (i < 0)
        return false;
    coefficient = t[i];
    return true;
}

bool TBaseDiffuseur::Get_Coefficient_Pdc_DeltaT(int temperature, double& coefficient) const
{
    coefficient = 1.0;
    const double t[9] = {K_Pdc_T_M20, K_Pdc_T_M15, K_Pdc_T_M10, K_Pdc_T_M5, K_Pdc_T0,
                         K_Pdc_T_P5,  K_Pdc_T_P10, K_Pdc_T_P15, K_Pdc_T_P20};
    const int i = IndexPasTemperature(temperature);
    if (i < 0)
        return false;
    coefficient = t[i];
    return true;
}

bool TBaseDiffuseur::Get_Coefficient_Lw_DeltaT(int temperature, double& coefficient) const
{
    // Neutral is 0 here, not 1, because this coefficient is added to the sound power.
    coefficient = 0.0;
    const double t[9] = {K_Lw_T_M20, K_Lw_T_M15, K_Lw_T_M10, K_Lw_T_M5, K_Lw_T0,
                         K_Lw_T_P5,  K_Lw_T_P10, K_Lw_T_P15, K_Lw_T_P20};
    const int i = IndexPasTemperature(temperature);
    if (i < 0)
        return false;
    coefficient = t[i];
    return true;
}

bool TBaseDiffuseur::Get_Coefficients_Pour_Autre_Vt(double vitesse, double& coef_avec_effet_plafond,
                                                    double& coef_sans_effet_plafond) const
{
    coef_avec_effet_plafond = 1.0;
    coef_sans_effet_plafond = 1.0;
    if (IsZeroEps(vitesse))
        return false;
    // The listed velocities use rounded factors: 0.375 gives 0.67 where the general formula below
    // gives 0.6667. The tolerance lets a velocity with a small floating-point error still find its
    // entry.
    if (IsZeroEps(vitesse - 0.25)) {
        coef_avec_effet_plafond = 1.0;
        coef_sans_effet_plafond = 0.7;
    } else if (IsZeroEps(vitesse - 0.375)) {
        coef_avec_effet_plafond = 0.67;
        coef_sans_effet_plafond = 0.47;
    } else if (IsZeroEps(vitesse - 0.5)) {
        coef_avec_effet_plafond = 0.5;
        coef_sans_effet_plafond = 0.35;
    } else if (IsZeroEps(vitesse - 0.625)) {
        coef_avec_effet_plafond = 0.4;
        coef_sans_effet_plafond = 0.28;
    } else {
        // Throw varies inversely with the terminal velocity: 0.3 gives about 0.833 with ceiling
        // effect and 0.583 without.
        coef_avec_effet_plafond = 0.25 / vitesse;
        coef_sans_effet_plafond = 0.175 / vitesse;
    }
    return true;
}

bool TBaseDiffuseur::Get_Coefficients_Acoustique_Eq(int sens_air, double& coef_a, double& coef_B, double& Coef_C,
                                                    double& Coef_D, double& Coef_E) const
{
    const TBaseTerminalKa* trouve = nullptr;
    // There is no early exit, so when several entries suit the direction the last one in the list
    // wins.
    for (const TBaseTerminalKa* ka : Kas)
        if (IsSensAirCompatible(sens_air, ka->sens_air))
            trouve = ka;
    if (!trouve) {
        coef_a = -1.0;
        coef_B = -1.0;
        Coef_C = -1.0;
        Coef_D = 0.0;
        Coef_E = 0.0;
        return false;
    }
    coef_a = trouve->CoefA;
    coef_B = trouve->CoefB;
    Coef_C = trouve->CoefC;
    Coef_D = trouve->CoefD;
    Coef_E = trouve->CoefE;
    return true;
}

bool TBaseDiffuseur::Get_Coefficients_Pdc(int sens_air, double& coefficient) const
{
    const double k = EstSoufflageOuRejet(sens_air) ? K_Pdc_S : K_Pdc_R;
    coefficient = 1.0;
    // A coefficient near zero means not set; it returns false with the neutral 1.0 instead of
    // cancelling the pressure drop.
    if (IsZeroEps(k))
        return false;
    coefficient = k;
    return true;
}

bool TBaseDiffuseur::Get_Coefficients_Nr(int sens_air, double& coefficient) const
{
    const double k = EstSoufflageOuRejet(sens_air) ? K_Nr_S : K_Nr_R;
    coefficient = 0.0;
    if (IsZeroEps(k))
        return false;
    coefficient = k;
    return true;
}

// ---- Predicates -----------------------------------------------------------------------------------

bool TBaseDiffuseur::IsAkPartiels() const
{
    if (lignes.IsEmpty())
        return false;
    // The first line alone speaks for the whole diffuser.
    const TBaseTerminalLigne* l = lignes.First();
    return !IsZeroEps(l->Ak1) || !IsZeroEps(l->Ak2) || !IsZeroEps(l->Ak3) || !IsZeroEps(l->Ak4) ||
           !IsZeroEps(l->AkV);
}

bool TBaseDiffuseur::IsCodeConfigurableAutomatique() const
{
    if (code_configurable <= 0)
        return false;
    // True as soon as one line carries the diffuser's own configurable code. The diffuser-wide
    // code then no longer makes the other lines configurable.
    for (const TBaseTerminalLigne* l : lignes)
        if (l->code_KAMAT == code_configurable)
            return true;
    return false;
}

bool TBaseDiffuseur::ExisteEnConfigurable(int i) const
{
    const TBaseTerminalLigne* l = lignes.Items(i - 1); // std::out_of_range outside the lines
    // Same rule as ExisteEnConfigurableLigne, but it rescans the lines at each call, so loops
    // should pass the flag computed once.
    return l->code_KAMAT > 0 || (code_configurable > 0 && !IsCodeConfigurableAutomatique());
}

void TBaseDiffuseur::GetListeFrequenceTiersOctave(std::array<double, 21>& tabfreq) const
{
    tabfreq = {100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000,
               1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};
}

// ---- Copies ---------------------------------------------------------------------------------------

void TBaseTerminalKa::CopyFrom(const TBaseTerminalKa* aObject)
{
    if (aObject)
        *this = *aObject;
}

void TBaseAccessoire::CopyFrom(const TBaseAccessoire* aObject)
{
    if (!aObject)
        return;
    id_fam = aObject->id_fam;
}

namespace {
// The concrete type T is built first, then handed over as a base pointer that owns it.
template <typename T>
std::unique_ptr<TBaseAccessoire> CopieAccessoire(const TBaseAccessoire* source)
{
    auto a = std::make_unique<T>();
    a->CopyFrom(source);
    return a;
}
} // namespace

void TBaseDiffuseur::CopyFrom(const TBaseDiffuseur* aObject)
{
    // The self test matters: clearing the lists below would destroy the very elements about to be
    // copied.
    if (!aObject || aObject == this)
        return;
    // Copies only the plain fields of the base part; the three lists are rebuilt element by
    // element so that each diffuser owns its own objects.
    static_cast<DiffuserFields&>(*this) = *aObject;

    Kas.Clear();
    for (const TBaseTerminalKa* ka : aObject->Kas) {
        auto copie = std::make_unique<TBaseTerminalKa>();
        copie->CopyFrom(ka);
        Kas.Add(std::move(copie));
    }
    lignes.Clear();
    for (const TBaseTerminalLigne* l : aObject->lignes) {
        auto copie = std::make_unique<TBaseTerminalLigne>();
        copie->CopyFrom(l);
        lignes.Add(std::move(copie));
    }
    Accessoires.Clear();
    for (const TBaseAccessoire* a : aObject->Accessoires) {
        // The concrete type is found at run time so that the copy keeps it. An accessory that is
        // none of these four types is not copied.
        if (dynamic_cast<const TBaseAccPlenum*>(a))
            Accessoires.Add(CopieAccessoire<TBaseAccPlenum>(a));
        else if (dynamic_cast<const TBaseAccRegistre*>(a))
            Accessoires.Add(CopieAccessoire<TBaseAccRegistre>(a));
        else if (dynamic_cast<const TBaseAccMontage*>(a))
            Accessoires.Add(CopieAccessoire<TBaseAccMontage>(a));
        else if (dynamic_cast<const TBaseAccFiltre*>(a))
            Accessoires.Add(CopieAccessoire<TBaseAccFiltre>(a));
    }
}
