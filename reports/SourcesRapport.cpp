#include "reports/SourcesRapport.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TFamillesUniques.h"
#include "model/TLocal.h"
#include "model/TUnite.h"

namespace {

ISourcesRapport* gSources = nullptr;

double SommeDebits(const TLocal& pLocal, std::initializer_list<int> sens)
{
    double total = 0;
    for (const TUnite* u : pLocal.ListeUnites())
        for (int s : sens)
            if (u->Hypotheses().psens_air == s) {
                total += u->Hypotheses().pDebit;
                break;
            }
    return total;
}

// Reals compared exactly, NaN differing from everything.
bool Egal(double a, double b)
{
    return a == b;
}

} // namespace

ISourcesRapport& SourcesRapport()
{
    static TSourcesRapportModele defaut;
    return gSources ? *gSources : defaut;
}

void SetSourcesRapport(ISourcesRapport* pSources)
{
    gSources = pSources;
}

double TSourcesRapportModele::DebitSoufflagePose(const TLocal& pLocal) const
{
    return SommeDebits(pLocal, {1, 8});
}

double TSourcesRapportModele::DebitReprisePose(const TLocal& pLocal) const
{
    return SommeDebits(pLocal, {3, 6, 8});
}

double TSourcesRapportModele::DebitTransfertPose(const TLocal& pLocal) const
{
    return SommeDebits(pLocal, {4});
}

TBaseSpectreOctave TSourcesRapportModele::NiveauAcoustiqueAuPointDEcoute(const TLocal& pLocal) const
{
    TBaseSpectreOctave nan;
    nan.fill(std::numeric_limits<double>::quiet_NaN());
    if (pLocal.ListeUnites().Count() == 0)
        return nan;
    TBaseSpectreOctave somme{};
    for (const TUnite* u : pLocal.ListeUnites()) {
        const auto* a = BaseTechCourante
                            ? dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(u->IdFam()))
                            : nullptr;
        if (!a || !a->can_calcul_acoustic_in_QM3D)
            return nan;
        const TBaseSpectreOctave lp = u->PressionAcoustiqueALOreille();
        for (size_t b = 1; b <= 8; ++b)
            somme[b] += std::pow(10.0, lp[b] / 10.0);
    }
    TBaseSpectreOctave r{};
    r[0] = 0;
    for (size_t b = 1; b <= 8; ++b)
        r[b] = 10.0 * std::log10(somme[b]);
    return r;
}

bool TSourcesRapportModele::IsUnitesIdentiques(const TUnite& a, const TUnite& b)
{
    if (a.IdFam() != b.IdFam() || a.NombreFentesReglables() != b.NombreFentesReglables() ||
        a.NumConfigFentesReglables() != b.NumConfigFentesReglables() || a.FormeJetDAir() != b.FormeJetDAir() ||
        a.Photo() != b.Photo())
        return false;
    const THypotheseCalcul& ha = a.Hypotheses();
    const THypotheseCalcul& hb = b.Hypotheses();
    if (!Egal(ha.pDebit, hb.pDebit) || ha.psens_air != hb.psens_air || ha.pfiltre != hb.pfiltre ||
        ha.pregistre != hb.pregistre || ha.pDeflexionAilettesVert != hb.pDeflexionAilettesVert ||
        ha.pDeflexionHFixe != hb.pDeflexionHFixe || ha.pDeflexionHReglable != hb.pDeflexionHReglable ||
        ha.pIsJetVertical != hb.pIsJetVertical || ha.pautreAngle != hb.pautreAngle || ha.ppose != hb.ppose ||
        !Egal(ha.pLongueur_mm, hb.pLongueur_mm))
        return false;
    const TBaseTerminalLigne* la = a.TerminalLigne();
    const TBaseTerminalLigne* lb = b.TerminalLigne();
    return la->D_mm == lb->D_mm && la->L_mm == lb->L_mm && la->H_mm == lb->H_mm && la->DExt_mm == lb->DExt_mm &&
           la->LExt_mm == lb->LExt_mm && la->HExt_mm == lb->HExt_mm && la->nG == lb->nG && la->nD == lb->nD &&
           Egal(la->debit_confort, lb->debit_confort) && Egal(la->pourcent_DC, lb->pourcent_DC) &&
           Egal(la->Qmin, lb->Qmin) && Egal(la->Qmax, lb->Qmax) && Egal(la->plminAQmax, lb->plminAQmax) &&
           Egal(la->Plmax, lb->Plmax) && Egal(la->Ak_S, lb->Ak_S) && Egal(la->Ak_R, lb->Ak_R) &&
           Egal(la->Ak1, lb->Ak1) && Egal(la->Ak2, lb->Ak2) && Egal(la->Ak3, lb->Ak3) && Egal(la->Ak4, lb->Ak4) &&
           Egal(la->AkV, lb->AkV) && la->code_FERT == lb->code_FERT && la->code_KAMAT == lb->code_KAMAT &&
           la->diffusion_a_voir == lb->diffusion_a_voir;
}

void TSourcesRapportModele::SetListeFamillesUniques(TProjet* pProjet, TLocal& pLocal)
{
    if (pLocal.ListeUnites().Count() == 0)
        return;
    ChargeModele(pProjet, pLocal);
    TFamillesUniques* familles = pLocal.FamillesUniques();
    familles->ListeFamillesUniques().Clear();
    const auto& unites = pLocal.ListeUnites();
    for (int i = 0; i < unites.Count(); ++i) {
        const TUnite* ui = unites.Items(i);
        if (familles->IsNumUniteDejaPresent(ui->NumUnite()))
            continue;
        auto f = std::make_unique<TFamilleUnique>();
        f->SetIdFamille(familles->GetNewIdFamille());
        f->ListeNumUnite().append(ui->NumUnite());
        for (int j = i + 1; j < unites.Count(); ++j) {
            const TUnite* uj = unites.Items(j);
            if (!familles->IsNumUniteDejaPresent(uj->NumUnite()) && !f->ListeNumUnite().contains(uj->NumUnite()) &&
                IsUnitesIdentiques(*ui, *uj))
                f->ListeNumUnite().append(uj->NumUnite());
        }
        familles->ListeFamillesUniques().Add(std::move(f));
    }
}

QList<int> TSourcesRapportModele::GetReperesUnitesIdentiques(const TLocal& pLocal, int pNumUnite) const
{
    const TFamilleUnique* famille = nullptr;
    for (const TFamilleUnique* f : pLocal.FamillesUniques()->ListeFamillesUniques())
        if (f->ListeNumUnite().contains(pNumUnite))
            famille = f;
    QList<int> reperes;
    if (!famille)
        return reperes;
    const auto& unites = pLocal.ListeUnites();
    for (int num : famille->ListeNumUnite())
        for (int i = 0; i < unites.Count(); ++i)
            if (unites.Items(i)->NumUnite() == num) {
                reperes.append(i + 1);
                break;
            }
    return reperes;
}
