/*
 * Turns the row chosen in the results and the selection's inputs into terminals of a room. Entre
 * records which terminal number, if any, the visit changes; Valide branches on that record and
 * either rewrites this terminal or adds one terminal for each position the distribution returns.
 * Both branches write the inputs through EcritEntrees and end by stamping the project's date.
 * Entre has to run first at each visit, since a number kept from an earlier one would send Valide
 * down the wrong branch.
 */
#include "selection/TValidationSelection.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/uf_utilit_dimensions.h"
#include "selection/TRepartition.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The chosen line, with a linear diffuser's length (truncated) as its own and outer length.
std::unique_ptr<TBaseTerminalLigne> CopieLigne(const TBaseTerminalLigne& pLigne, const TSelection& pSelection)
{
    auto copie = std::make_unique<TBaseTerminalLigne>();
    copie->CopyFrom(&pLigne);
    // The range is tested on the double because converting an out-of-range value to int is
    // undefined. 1250.9 gives 1250; a NaN, a length of -1 or less or a huge one leaves the
    // catalogue's lengths in place.
    const double longueur = std::trunc(pSelection.FHypotheses.pLongueur_mm);
    if (pSelection.IsFlagLineaire && longueur >= 0 && longueur <= std::numeric_limits<int>::max())
        copie->L_mm = copie->LExt_mm = static_cast<int>(longueur);
    return copie;
}

// Dereferences Article and Ligne, which Valide has checked. The terminal gets its own copy of the
// line, so the catalogue row keeps its length.
void EcritEntrees(TUnite& pUnite, const TLigneChoisie& pChoix, const TSelection& pSelection)
{
    pUnite.SetTerminalLigne(CopieLigne(*pChoix.Ligne, pSelection));
    pUnite.SetHypotheses(pSelection.FHypotheses);
    pUnite.SetFormeJetDAir(pChoix.Article->FormeJetDair);
    if (pChoix.PanneauFentesVisible) {
        pUnite.SetNumConfigFentesReglables(pSelection.No_Config_Fentes_Reglables);
        // The H of a slot diffuser's line is its number of slots.
        if (pSelection.IsAkPartiels || pSelection.IsDiffuseurFentesReglables || pSelection.IsDiffuseurFentesFixes)
            pUnite.SetNombreFentesReglables(pChoix.Ligne->H_mm);
    }
}

TProjet* ProjetDuLocal(const TLocal* pLocal)
{
    return pLocal && pLocal->Pere() ? pLocal->Pere()->Pere() : nullptr;
}

} // namespace

TEntreeSelection TValidationSelection::Entre(const TSelection& pSelection, TLocal* pLocal)
{
    FNumUnite = pSelection.NumUniteEnCours > 0 ? pSelection.NumUniteEnCours : 0;
    FPose = pSelection.FHypotheses.ppose;
    FSensAir = pSelection.FHypotheses.psens_air;
    TEntreeSelection e;
    if (!ChangementUnite())
        return e;
    e.Unite = UniteEnCours(pLocal);
    e.UniteDisparue = e.Unite == nullptr;
    if (e.Unite) {
        // The terminal's own values replace those just taken from the selection, which remain when
        // the terminal is gone.
        FPose = e.Unite->Hypotheses().ppose;
        FSensAir = e.Unite->Hypotheses().psens_air;
    }
    return e;
}

TUnite* TValidationSelection::UniteEnCours(const TLocal* pLocal) const
{
    if (!ChangementUnite() || !pLocal)
        return nullptr;
    return pLocal->GetUniteWithNumUnite(FNumUnite);
}

int TValidationSelection::LignePreselectionnee(const QList<const TBaseTerminalLigne*>& pLignes,
                                           const TBaseTerminalLigne& pLigneUnite, bool pLineaire)
{
    // A terminal's line without indicateurs counts as not standard and matches rows whose
    // is_dim_standard is false.
    const bool standardUnite = pLigneUnite.indicateurs && pLigneUnite.indicateurs->is_dim_standard;
    for (qsizetype i = 0; i < pLignes.size(); ++i) {
        const TBaseTerminalLigne* l = pLignes[i];
        if (!l || !l->indicateurs)
            continue;
        if (l->D_mm == pLigneUnite.D_mm && (pLineaire || l->L_mm == pLigneUnite.L_mm) && l->H_mm == pLigneUnite.H_mm &&
            l->indicateurs->is_dim_standard == standardUnite)
            return static_cast<int>(i);
    }
    return -1;
}

TResultatValidation TValidationSelection::Valide(const TLigneChoisie& pChoix, const TSelection& pSelection, TLocal* pLocal,
                                             const TRepartition& pRepartition, TDateTime pMaintenant,
                                             const ReconstructionArbre& pArbre) const
{
    TResultatValidation r;
    // Set before the checks, so an incomplete choice or a deleted terminal still leads to
    // placement; the fit error below is the one exit that clears it.
    r.OuvrirPlacement = true;
    if (!pChoix.Article || !pChoix.Ligne || !pLocal)
        return r;
    TProjet* projet = ProjetDuLocal(pLocal);

    if (ChangementUnite()) {
        TUnite* u = UniteEnCours(pLocal);
        if (!u)
            return r; // deleted while the page waited: nothing to change
        EcritEntrees(*u, pChoix, pSelection);
        // Millimetres become metres: 1250 gives 1.25. The length is read from the terminal's line,
        // where CopieLigne may have put the entered length; height and depth come from the row.
        SetNouvellesDimensions(u, u->TerminalLigne()->LExt_mm / 1000.0, pChoix.Ligne->HExt_mm / 1000.0,
                               pChoix.Ligne->DExt_mm / 1000.0);
        u->SetOptionsParDefautFromProjet();
        r.UniteModifiee = u;
    } else {
        const QList<TDisposition> positions =
            pRepartition.CalculeDisposition(*pChoix.Ligne, pLocal->Longueur_Native(), pLocal->Largeur_Native(),
                                            pLocal->Hauteur_Native(), r.CodeErreur);
        if (r.CodeErreur > 0) {
            r.CaptionsEnRouge = TRepartition::CaptionsEnErreur(r.CodeErreur);
            r.OuvrirPlacement = false;
            return r;
        }
        for (const TDisposition& p : positions) {
            auto nouvelle = std::make_unique<TUnite>(pLocal);
            // Taken before the move below: the room's list then owns the terminal, and this
            // pointer serves the remaining calls and the result.
            TUnite* u = nouvelle.get();
            u->SetIdFam(pChoix.Article->id_fam);
            u->SetPhoto(pSelection.FPhoto);
            EcritEntrees(*u, pChoix, pSelection);
            u->SetCentre(p.FCentre);
            u->SetNormale3D(p.FNormale);
            pLocal->ListeUnites().Add(std::move(nouvelle));
            UniteCourante = u;
            // Seeded with the current dimensions, handed to BoiteParAxe and read back. The normal
            // must already be set, since the axis is derived from it.
            TMyPoint3D boite{u->DimXReele(), u->DimYReele(), u->DimZReele()};
            BoiteParAxe(AxeDeSoufflage(u->Normale3D()), u->TerminalLigne()->LExt_mm / 1000.0, pChoix.Ligne->HExt_mm / 1000.0,
                        pChoix.Ligne->DExt_mm / 1000.0, boite);
            u->SetDimXReele(boite.X);
            u->SetDimYReele(boite.Y);
            u->SetDimZReele(boite.Z);
            u->SetOptionsParDefautFromProjet();
            r.UnitesCreees.append(u);
        }
        if (!r.UnitesCreees.isEmpty() && pArbre)
            pArbre(r.UnitesCreees.last());
    }
    if (projet) {
        projet->SetDateModification(pMaintenant);
        r.ProjetModifie = true;
    }
    return r;
}

// With a row chosen, quick selection gives NouvelleSelection and Pdf, the other mode Annuler and
// Valider.
TBoutonsSelection BoutonsSelection(bool pSelectionRapide, bool pLigneChoisie)
{
    TBoutonsSelection b;
    b.Annuler = !pSelectionRapide;
    b.NouvelleSelection = pSelectionRapide;
    b.Pdf = pSelectionRapide && pLigneChoisie;
    b.Valider = !pSelectionRapide && pLigneChoisie;
    return b;
}

bool AfficherInfoRegistre(bool pRangeeRegistreVisible, const TProjet* pProjet, bool pSelectionRapide)
{
    return pRangeeRegistreVisible && pProjet && pProjet->ShowInfoRegistre() && !pSelectionRapide;
}

void FermeInfoRegistre(TProjet* pProjet, bool pParOk, bool pNePlusAfficher)
{
    if (pProjet && pParOk && pNePlusAfficher)
        pProjet->SetShowInfoRegistre(false);
}
