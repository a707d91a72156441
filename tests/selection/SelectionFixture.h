#pragma once

// Small catalogues built in memory for the extended selection: diffusers whose figures can be worked
// by hand (vk = Q / (Ak 3600), pressure drop 2.5 vk², throw 7 sqrt(Ak) vk along the ceiling), a
// slot matrix, and a distribution that counts how it was called.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TMatriceDiffuseurReglable.h"
#include "model/TSelection.h"
#include "selection/TSelectionEtendue.h"

#include <QStringList>

#include <memory>

namespace selection_fixture {

inline TBaseTerminalLigne* Ligne(TBaseDiffuseur& d, int D, int L, int H, double akS, double akR, int kamat, int fert)
{
    auto l = std::make_unique<TBaseTerminalLigne>();
    l->D_mm = D;
    l->L_mm = L;
    l->H_mm = H;
    l->Ak_S = akS;
    l->Ak_R = akR;
    l->code_KAMAT = kamat;
    l->code_FERT = fert;
    TBaseTerminalLigne* brut = l.get();
    d.lignes.Add(std::move(l));
    return brut;
}

inline TBaseDiffuseur* Diffuseur(TBaseTech& base, int idFam)
{
    auto d = std::make_unique<TBaseDiffuseur>();
    d->id_fam = idFam;
    d->K_Lt = 7.0;
    d->K_S_pdc_B = 2.5;
    d->K_S_pdc_C = 2.0;
    d->K_R_pdc_B = 3.0;
    d->K_R_pdc_C = 2.0;
    d->Utilisation = 2; // extract or supply
    d->Pose = 5;        // wall or ceiling
    TBaseDiffuseur* brut = d.get();
    base.articles.Add(std::move(d));
    return brut;
}

// Family 10: three lines in both ranges (Ak 0.02, 0.04 and 0.01 m²); family 20: two lines in the
// standard range only (no configurable code), round 250 and 600 x 300; family 30: a combined
// diffuser with one line of 0.03 m² in both ranges.
struct Catalogue
{
    TBaseTech base;
    TBaseDiffuseur* f10 = nullptr;
    TBaseDiffuseur* f20 = nullptr;
    TBaseDiffuseur* f30 = nullptr;

    Catalogue()
    {
        f10 = Diffuseur(base, 10);
        Ligne(*f10, 0, 600, 300, 0.02, 0.025, 101, 1001);
        Ligne(*f10, 0, 800, 400, 0.04, 0.05, 102, 1002);
        Ligne(*f10, 0, 400, 200, 0.01, 0.0125, 103, 0);
        f20 = Diffuseur(base, 20);
        Ligne(*f20, 250, 0, 0, 0.03, 0.03, 0, 2001);
        Ligne(*f20, 0, 600, 300, 0.02, 0.02, 0, 2002);
        f30 = Diffuseur(base, 30);
        f30->IsCombined = true;
        Ligne(*f30, 0, 600, 600, 0.03, 0.03, 301, 3001);
    }
};

// A slot diffuser (family 40, lines of 4 slots) and a matrix: rows 1-3 for 4 slots, row 4 for 2.
struct CatalogueFentes
{
    TBaseTech base;
    TBaseDiffuseur* f40 = nullptr;

    CatalogueFentes()
    {
        f40 = Diffuseur(base, 40);
        f40->is_diffuseur_fentes_reglables = true;
        f40->is_flag_lineaire = true;
        TBaseTerminalLigne* l = Ligne(*f40, 0, 0, 4, 0.02, 0.02, 401, 4001);
        l->Ak1 = 0.005;
        base.Matrice = std::make_unique<TMatriceDiffuseurReglable>();
        base.Matrice->AjouteLigne({"1", "4", "s4d.png", "", "4D"});
        base.Matrice->AjouteLigne({"2", "4", "s2d2g.png", "", "2D", "2G"});
        base.Matrice->AjouteLigne({"3", "4", "s1d3g.png", "", "1D", "3G"});
        base.Matrice->AjouteLigne({"4", "2", "s2d.png", "", "2D"});
    }
};

class Distribution : public IDistributionSelection
{
public:
    int NombreTotalUnites() const override { return FNombre; }
    void AfficheDistributionSpatiale(int pPose) override
    {
        ++FMisesEnPage;
        FDernierePose = pPose;
        FNombre = FApresMiseEnPage;
    }

    int FNombre = 1;
    int FApresMiseEnPage = 1;
    int FMisesEnPage = 0;
    int FDernierePose = -1;
};

} // namespace selection_fixture
