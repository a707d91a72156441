/*
 * Gives the report pieces their room figures and jet throws through one replaceable source. Flows,
 * sound level and families are read straight from the room, while throws come from a jet model
 * that SetListeFamillesUniques or ChargeModele must first fill with a room. FPortees works on the
 * model held by FModele, and each load replaces FPortees but keeps the model object. Before a
 * load, NombreJets answers -1 and LtModele NaN.
 */
#include "reports/SourcesRapport.h"

#include "airflow/PorteesJetsGraphique.h"
#include "airflow/TGraphique.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"

namespace {

ISourcesRapport* gSources = nullptr;

} // namespace

ISourcesRapport& SourcesRapport()
{
    // Built on the first call and kept until the program ends, so the loaded room outlasts a
    // single page.
    static TSourcesRapportModele defaut;
    return gSources ? *gSources : defaut;
}

void SetSourcesRapport(ISourcesRapport* pSources)
{
    gSources = pSources;
}

// Defined here because unique_ptr needs the complete TGraphique, which the header only declares.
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

const TProjet& TSourcesRapportModele::ProjetDe(const TProjet* pProjet, const TLocal& pLocal)
{
    static const TProjet sansProjet(nullptr);
    // A room without a building falls back to ProjetCourant; a building without a project ends at
    // the empty project.
    if (!pProjet)
        pProjet = pLocal.Pere() ? pLocal.Pere()->Pere() : ProjetCourant;
    return pProjet ? *pProjet : sansProjet;
}

TGraphique& TSourcesRapportModele::Modele()
{
    if (!FModele)
        FModele = std::make_unique<TGraphique>();
    return *FModele;
}

void TSourcesRapportModele::SetListeFamillesUniques(TProjet* pProjet, TLocal& pLocal)
{
    // An empty room leaves the previously loaded one in place.
    if (pLocal.ListeUnites().Count() == 0)
        return;
    // The room loads the model through the throws before it compares them.
    FPortees = std::make_unique<TPorteesJetsGraphique>(Modele(), ProjetDe(pProjet, pLocal));
    pLocal.SetListeFamillesUniques(FPortees.get());
}

QList<int> TSourcesRapportModele::GetReperesUnitesIdentiques(const TLocal& pLocal, int pNumUnite) const
{
    return pLocal.GetReperesUnitesIdentiques(pNumUnite);
}

void TSourcesRapportModele::ChargeModele(TProjet* pProjet, TLocal& pLocal)
{
    FPortees = std::make_unique<TPorteesJetsGraphique>(Modele(), ProjetDe(pProjet, pLocal));
    FPortees->ChargeLocal(pLocal);
}

int TSourcesRapportModele::NombreJets(int pIndexUnite) const
{
    if (!FPortees || !FModele || !FModele->local || pIndexUnite < 0 || pIndexUnite >= FModele->local->Unites.Count())
        return -1;
    return FPortees->NombreJets(pIndexUnite);
}

double TSourcesRapportModele::LtModele(int pIndexUnite, int pJet, int pSaison)
{
    // Without a model the count is -1, so this test also rejects jet 0 before FPortees is
    // dereferenced.
    if (pJet < 0 || pJet >= NombreJets(pIndexUnite))
        return std::numeric_limits<double>::quiet_NaN();
    return FPortees->PorteeJet(pIndexUnite, pJet, pSaison);
}
