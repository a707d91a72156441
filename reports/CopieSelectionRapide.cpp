/*
 * Writes the grid row chosen in the quick selection into a terminal, with its family, line,
 * hypotheses and slots, or changes nothing when no row is chosen.
 */
#include "reports/CopieSelectionRapide.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/TSelection.h"
#include "model/TUnite.h"

#include <cmath>
#include <limits>

bool CopieLigneChoisie(TUnite& pUnite, const TSelection& pSelection)
{
    const TLigneGrilleChoisie& choix = pSelection.FLigneGrille;
    if (!choix.Article || !choix.Ligne)
        return false;
    pUnite.SetIdFam(choix.Article->id_fam);
    pUnite.SetPhoto(pSelection.FPhoto);
    TBaseTerminalLigne& ligne = *pUnite.TerminalLigne();
    // Must come before the length is set below, as this copy would put the row's own length back.
    ligne.CopyFrom(choix.Ligne.get());
    const double longueur = pSelection.FHypotheses.pLongueur_mm;
    // A length that does not fit a whole millimetre count keeps the line's own.
    if (pSelection.IsFlagLineaire && std::isfinite(longueur) && longueur >= 1.0 &&
        longueur < static_cast<double>(std::numeric_limits<int>::max())) {
        // The cast drops the fraction, 1200.7 giving 1200; the bounds above matter because an
        // out-of-range cast is undefined.
        ligne.L_mm = static_cast<int>(longueur);
        ligne.LExt_mm = ligne.L_mm;
    }
    pUnite.SetHypotheses(pSelection.FHypotheses);
    pUnite.SetFormeJetDAir(choix.Article->FormeJetDair);
    // Zero first, so a hidden slot panel leaves no count from an earlier copy.
    pUnite.SetNombreFentesReglables(0);
    if (choix.PanneauFentesVisible) {
        pUnite.SetNumConfigFentesReglables(pSelection.No_Config_Fentes_Reglables);
        if (pSelection.IsAkPartiels || pSelection.IsDiffuseurFentesReglables || pSelection.IsDiffuseurFentesFixes)
            pUnite.SetNombreFentesReglables(ligne.H_mm);
    }
    return true;
}
