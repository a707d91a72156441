#pragma once

// What the report reads of the room calculations and of the air-jet model, behind one interface so
// that the pieces need no page and tests can hand in their own figures. The default sources compute
// from the model as it stands: flows, sound level, families of identical terminals compared by their
// properties, and no jet model (the family pages then print catalogue throws).

#include "model/TLocal.h"
#include "model/uf_utilit_octaves.h"

#include <QList>

#include <cmath>
#include <limits>
#include <memory>

class TGraphique;
class TLocal;
class TProjet;

class ISourcesRapport
{
public:
    virtual ~ISourcesRapport() = default;

    // Installed flows, m³/h: supply (directions 1 and 8), extract (3, 6 and 8), transfer (4).
    virtual double DebitSoufflagePose(const TLocal& pLocal) const = 0;
    virtual double DebitReprisePose(const TLocal& pLocal) const = 0;
    virtual double DebitTransfertPose(const TLocal& pLocal) const = 0;
    // Sound pressure at the listening point per octave band (1..8); NaN bands when it cannot be had.
    virtual TBaseSpectreOctave NiveauAcoustiqueAuPointDEcoute(const TLocal& pLocal) const = 0;

    // Groups the room's terminals into families of identical terminals (the room's FamillesUniques),
    // loading the room into the jet model first.
    virtual void SetListeFamillesUniques(TProjet* pProjet, TLocal& pLocal) = 0;
    // 1-based positions in the room's list of the terminals of that terminal's family.
    virtual QList<int> GetReperesUnitesIdentiques(const TLocal& pLocal, int pNumUnite) const = 0;

    // The jet model of the room, for the family pages (a model of their own, not the 3D page's).
    virtual void ChargeModele(TProjet* pProjet, TLocal& pLocal) = 0;
    // Jets of the model terminal at that place of the room's list; -1 when there is no model.
    virtual int NombreJets(int pIndexUnite) const = 0;
    // Throw shown of jet pJet (0-based) of that terminal for a season (1 summer, 2 winter), in metres;
    // NaN when the model cannot give it.
    virtual double LtModele(int pIndexUnite, int pJet, int pSaison) = 0;
};

// The sources the pieces use: those set by SetSourcesRapport, else the default ones.
ISourcesRapport& SourcesRapport();
// Not owned; nullptr restores the default sources.
void SetSourcesRapport(ISourcesRapport* pSources);

// The default sources: the room's own calculations, and for the throws a jet model of the report's
// own (never the 3D page's), loaded with the room being printed; a throw is computed once per
// terminal, jet and season while the room stays loaded.
class TSourcesRapportModele : public ISourcesRapport
{
public:
    TSourcesRapportModele();
    ~TSourcesRapportModele() override;

    double DebitSoufflagePose(const TLocal& pLocal) const override;
    double DebitReprisePose(const TLocal& pLocal) const override;
    double DebitTransfertPose(const TLocal& pLocal) const override;
    TBaseSpectreOctave NiveauAcoustiqueAuPointDEcoute(const TLocal& pLocal) const override;
    void SetListeFamillesUniques(TProjet* pProjet, TLocal& pLocal) override;
    QList<int> GetReperesUnitesIdentiques(const TLocal& pLocal, int pNumUnite) const override;
    void ChargeModele(TProjet* pProjet, TLocal& pLocal) override;
    int NombreJets(int pIndexUnite) const override;
    double LtModele(int pIndexUnite, int pJet, int pSaison) override;

private:
    // The room's project, else the current one, else an empty project.
    static const TProjet& ProjetDe(const TProjet* pProjet, const TLocal& pLocal);
    TGraphique& Modele();
    std::unique_ptr<TGraphique> FModele;
    std::unique_ptr<IPorteesJetsLocal> FPortees;
};
