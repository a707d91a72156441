#include "reports/SourcesRapport.h"

#include "airflow/TGraphique.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"

namespace {

ISourcesRapport* gSources = nullptr;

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

TSourcesRapportModele::TSourcesRapportModele() = default;
TSourcesRapportModele::~TSourcesRapportModele() = default;

double TSourcesRapportModele::DebitSoufflagePose(const TLocal& pLocal) const
{
    return pLocal.GetDebitSoufflagePoseTotal();
}

double TSourcesRapportModele::DebitReprisePose(const TLocal& pLocal) const
{
    return pLocal.GetDebitReprisePoseTotal();
}

double TSourcesRapportModele::DebitTransfertPose(const TLocal& pLocal) const
{
    return pLocal.GetDebitTransfertPoseTotal();
}

TBaseSpectreOctave TSourcesRapportModele::NiveauAcoustiqueAuPointDEcoute(const TLocal& pLocal) const
{
    return pLocal.NiveauAcoustiqueAuPointDEcoute_dB();
}

void TSourcesRapportModele::SetListeFamillesUniques(TProjet* pProjet, TLocal& pLocal)
{
    if (pLocal.ListeUnites().Count() == 0)
        return;
    // The room loads the model through ChargeLocal before it compares the throws.
    FProjet = pProjet;
    pLocal.SetListeFamillesUniques(this);
    FProjet = nullptr;
}

QList<int> TSourcesRapportModele::GetReperesUnitesIdentiques(const TLocal& pLocal, int pNumUnite) const
{
    return pLocal.GetReperesUnitesIdentiques(pNumUnite);
}

void TSourcesRapportModele::Charge(const TProjet* pProjet, const TLocal& pLocal)
{
    if (!pProjet)
        pProjet = pLocal.Pere() ? pLocal.Pere()->Pere() : ProjetCourant;
    static const TProjet sansProjet(nullptr);
    if (!FModele)
        FModele = std::make_unique<TGraphique>();
    FModele->LoadFromScene2DQuilmo(pProjet ? *pProjet : sansProjet, pLocal);
}

void TSourcesRapportModele::ChargeModele(TProjet* pProjet, TLocal& pLocal)
{
    Charge(pProjet, pLocal);
}

void TSourcesRapportModele::ChargeLocal(const TLocal& pLocal)
{
    Charge(FProjet, pLocal);
}

int TSourcesRapportModele::NombreJets(int pIndexUnite) const
{
    if (!FModele || !FModele->local || pIndexUnite < 0 || pIndexUnite >= FModele->local->Unites.Count())
        return -1;
    return FModele->local->Unites.Items(pIndexUnite)->Jets.Count();
}

double TSourcesRapportModele::LtModele(int pIndexUnite, int pJet, int pSaison)
{
    if (pJet < 0 || pJet >= NombreJets(pIndexUnite))
        return std::numeric_limits<double>::quiet_NaN();
    FModele->CurrentSaison = pSaison;
    TGraphiqueJet* jet = FModele->local->Unites.Items(pIndexUnite)->Jets.Items(pJet);
    jet->CalculeAme();
    const double lt = jet->GetLtMaxGraphique();
    FModele->CurrentSaison = 1;
    return lt;
}

double TSourcesRapportModele::PorteeJet(int pIndexUnite, int pJet, int pSaison)
{
    return LtModele(pIndexUnite, pJet, pSaison);
}
