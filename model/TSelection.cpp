/*
 * Turns one catalogue diffuser into the flags and limits held by a selection. Most values are
 * copied straight across, while the damper and filter choices are derived from the diffuser's
 * coefficients by the two local helpers. Nothing keeps a pointer to the diffuser, so the call must
 * be repeated when another one is chosen.
 */
#include "model/TSelection.h"

#include "catalogue/TBaseDiffuseur.h"
#include "platform/NumberRoutines.h"

TSelection SelectionCourante;

namespace {

// A damper setting is offered unless its coefficient is negative (not a number counts as offered).
bool RegistreOffert(double k)
{
    // The negated test matters: k > -0.0001 would refuse a NaN. The small margin lets -0.00005
    // pass as zero, while -1 is refused.
    return !(k <= -0.0001);
}

// A filter class is available unless its three coefficients are neutral.
bool FiltreDisponible(double kGrille, double kPlafonnier, double kB)
{
    return !(IsZeroEps(kGrille - 1.0) && IsZeroEps(kPlafonnier) && IsZeroEps(kB));
}

} // namespace

void TSelection::SetFicheQuilmo(const TBaseDiffuseur* pTerminal)
{
    if (pTerminal == nullptr)
        return;
    const TBaseDiffuseur& d = *pTerminal;
    isDeflexion_Ailettes_Verticales = d.is_deflexion_ailettes_verticales;
    isRegistreDisponible = d.is_registre_disponible;
    IsDeflexionHorizontaleFixe = d.is_deflexion_horizontale_fixe;
    IsDeflexionHorizontaleReglable = d.is_deflexion_horizontale_reglable;
    IsFlagLineaire = d.is_flag_lineaire;
    CanJetVertical = d.can_jet_vertical;
    MustJetVertical = d.must_jet_vertical;
    pose_possible = d.Pose;
    sens_air_possible = d.Utilisation;
    IsAkPartiels = d.IsAkPartiels();
    IsDiffuseurFentesReglables = d.is_diffuseur_fentes_reglables;
    IsDiffuseurFentesFixes = d.is_diffuseur_fentes_fixes;
    isND = d.is_nD;
    CanFiltre = d.is_filtre_disponible;
    longueurMin = d.LongueurMIn;
    longueurMax = d.LongueurMax;
    isAutreAngleDisponible = d.is_correction_autre_angle;
    IsOrientable = d.IsOrientable;

    // Judged on the coefficients alone, so these can be true even when isRegistreDisponible is
    // false.
    canPasRegistre = RegistreOffert(d.K_Pdc_Ouv_0);
    canRegistre25 = RegistreOffert(d.K_Pdc_Ouv_25);
    canRegistre50 = RegistreOffert(d.K_Pdc_Ouv_50);
    canRegistre100 = RegistreOffert(d.K_Pdc_Ouv_100);

    // Cleared first because the selection is reused: a diffuser without filters would otherwise
    // keep the previous one's classes.
    isFiltreG2 = isFiltreG3 = isFiltreGX = isFiltreGALF = isFiltreG4 = false;
    if (CanFiltre) {
        isFiltreG2 = FiltreDisponible(d.KFG2_grille, d.KFG2_plafonnier, d.KBG2);
        isFiltreG3 = FiltreDisponible(d.KFG3_grille, d.KFG3_plafonnier, d.KBG3);
        isFiltreGX = FiltreDisponible(d.KFGX_grille, d.KFGX_plafonnier, d.KBGX);
        isFiltreGALF = FiltreDisponible(d.KFGALF_grille, d.KFGALF_plafonnier, d.KBGALF);
        isFiltreG4 = FiltreDisponible(d.KFG4_grille, d.KFG4_plafonnier, d.KBG4);
    }
}
