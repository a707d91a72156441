// The technical base as the jets' source of throws, areas and velocities.

#include "airflow/TGraphique.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TMatriceDiffuseurReglable.h"

namespace {

// Adapts the catalogue to what the jets ask for. Each call finds the terminal's diffuser again
// from its family number, so no pointer into the catalogue is held between calls.
class SourceJetsCatalogue final : public ISourceJets
{
public:
    explicit SourceJetsCatalogue(const TBaseTech* base) : FBase(base) {}

    bool Article(const TGraphiqueUnite& u, TArticleJet& a) override
    {
        const TBaseDiffuseur* d = Diffuseur(u);
        if (!d)
            return false;
        a.K_TMA = d->K_TMA;
        a.K_TMB = d->K_TMB;
        a.K_TMC = d->K_TMC;
        a.isLineaire = d->is_flag_lineaire;
        a.isCombined = d->IsCombined;
        a.AngleDeflexionHorizontalDeg = d->AngleDeflexionHorizontalDeg;
        // These coefficients depend on the terminal's current Vt, so an article read before a
        // change of hypotheses.pVT does not fit the new velocity.
        d->Get_Coefficients_Pour_Autre_Vt(u.hypotheses.pVT, a.KAutreVtAvecEffetPlafond, a.KAutreVtSansEffetPlafond);
        return true;
    }

    bool GetLtAkVk(const TGraphiqueJet& jet, double& pLt, double& pAk, double& pvK) override
    {
        // The outputs are zeroed first, so the failures below leave no value from an earlier jet.
        pLt = pAk = pvK = 0.0;
        const TGraphiqueUnite& u = *jet.pereUnite;
        TBaseDiffuseur* d = Diffuseur(u);
        if (!d)
            return false;
        // The indicators are computed for this terminal's hypotheses before the size's row is
        // read, because the throw, area and velocity are taken from that row.
        d->CalculeIndicateurs(u.hypotheses, false);
        TBaseTerminalLigne* ligne = d->GetLigneFromDim(u.D_mm, u.L_mm, u.H_mm);
        if (!ligne || !ligne->indicateurs)
            return false;
        if (u.formeJetDair == 6) {
            const TBaseTech* base = Base();
            // The matrix computation takes row numbers from 1, so the index is shifted by one.
            const int nolig = d->lignes.IndexOf(ligne) + 1;
            const int config = u.NumConfigFentesReglables;
            if (!base || !base->Matrice || nolig < 1 || config < 1 || config > base->Matrice->lignes.Count())
                return false;
            const_cast<TBaseTech*>(base)->CalculePorteeEtLwDiffuseurReglable(d, nolig, config, u.hypotheses);
            // The jets of one adjustable terminal can differ in throw: each reads its own group
            // through noconfig, the number given when the jet was created.
            ligne->indicateurs->GetLtAkVkFromNumero(jet.noconfig, pLt, pAk, pvK);
        } else {
            pLt = ligne->indicateurs->lt;
            pAk = ligne->indicateurs->Ak;
            pvK = ligne->indicateurs->vk;
        }
        return true;
    }

    double CoefficientLtDeltaT(const TGraphiqueUnite& u, double deltaT) override
    {
        double k = 1.0;
        if (const TBaseDiffuseur* d = Diffuseur(u))
            d->Get_Coefficient_Lt_DeltaT_Ex(u.hypotheses.ppose, deltaT, k);
        // An unknown diffuser leaves the factor at 1, so the throw is not corrected.
        return k;
    }

    const TLigneMatriceDiffuseurReglable* LigneMatrice(int numero) override
    {
        const TBaseTech* base = Base();
        if (!base || !base->Matrice || numero < 1 || numero > base->Matrice->lignes.Count())
            return nullptr;
        // Settings count from 1: number 1 reads item 0, and 0 or a number past the end has already
        // returned null.
        return base->Matrice->lignes.Items(numero - 1);
    }

private:
    // The current base is looked up at each call, so a source made without a base follows a later
    // change of it.
    const TBaseTech* Base() const { return FBase ? FBase : BaseTechCourante; }

    TBaseDiffuseur* Diffuseur(const TGraphiqueUnite& u) const
    {
        const TBaseTech* base = Base();
        // An article of another kind fails the cast and gives null, like an unknown family.
        return base ? dynamic_cast<TBaseDiffuseur*>(base->GetArticleByIdFam(u.idfam)) : nullptr;
    }

    const TBaseTech* FBase;
};

} // namespace

std::shared_ptr<ISourceJets> CreeSourceJetsCatalogue(const TBaseTech* base)
{
    return std::make_shared<SourceJetsCatalogue>(base);
}
