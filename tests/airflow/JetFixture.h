/*
 * Supplies rooms whose jets depend only on figures set by the test. The source answers the model's
 * requests for throw, area and velocity from a default set or one chosen by family, and the room
 * shares that source with its model, so figures changed between construction and computation take
 * effect. Terminals are added to the room, then prepared, before their jets can be reached by
 * index.
 */
#pragma once

// Rooms built in code with a source of fixed throws, areas and velocities, so that jets can be
// computed without any catalogue.

#include "airflow/TGraphique.h"
#include "catalogue/TMatriceDiffuseurReglable.h"

#include <map>
#include <memory>

// Every terminal gets the same figures unless its family has its own.
struct FiguresJet
{
    double ltAvecEffet = 12.0; // throw with the wall effect
    double ltSansEffet = 10.0; // throw without it
    double ak = 0.02;
    double vk = 4.0;
    double vkLt = 1.0;
    TArticleJet article;
};

class SourceFixe final : public ISourceJets
{
public:
    FiguresJet defaut;
    // Keyed by idfam; a family without an entry falls back to defaut.
    std::map<int, FiguresJet> parFamille;
    TMatriceDiffuseurReglable matrice;
    // Goes up by one per GetLtAkVk call and is not reset here, so a test can check how many
    // lookups a computation makes.
    int appelsLtAkVk = 0;

    const FiguresJet& Pour(const TGraphiqueUnite& u) const
    {
        auto it = parFamille.find(u.idfam);
        return it == parFamille.end() ? defaut : it->second;
    }
    bool Article(const TGraphiqueUnite& u, TArticleJet& a) override
    {
        // Family 0 stands for a terminal without an article: a is left untouched.
        if (u.idfam == 0)
            return false;
        a = Pour(u).article;
        return true;
    }
    bool GetLtAkVk(const TGraphiqueJet& jet, double& lt, double& ak, double& vk) override
    {
        ++appelsLtAkVk;
        const FiguresJet& f = Pour(*jet.pereUnite);
        // The flag is read at the moment of the call, so the same jet gets 12 or 10 by default
        // depending on what its terminal's hypotheses hold then.
        lt = jet.pereUnite->hypotheses.pIsEffetParoi ? f.ltAvecEffet : f.ltSansEffet;
        ak = f.ak;
        vk = f.vk;
        return true;
    }
    // The temperature difference is ignored; a vkLt of 0.8 turns a throw of 10 into 8.
    double CoefficientLtDeltaT(const TGraphiqueUnite& u, double) override { return Pour(u).vkLt; }
    const TLigneMatriceDiffuseurReglable* LigneMatrice(int numero) override
    {
        // Line numbers start at 1 while the list starts at 0: numero 1 reads item 0, and 0 or
        // Count() + 1 gives null.
        if (numero < 1 || numero > matrice.lignes.Count())
            return nullptr;
        return matrice.lignes.Items(numero - 1);
    }
};

struct Salle
{
    // Must stay declared before g, which is initialised from it.
    std::shared_ptr<SourceFixe> source = std::make_shared<SourceFixe>();
    TGraphique g{source};

    Salle(double L, double W, double H, double ambiante = 26, double soufflage = 22)
    {
        TGraphiqueLocal& l = *g.local;
        l.DimX = L;
        l.DimY = W;
        l.DimZ = H;
        l.TempAmbianteEteDeg = ambiante;
        l.TempSoufflageEteDeg = soufflage;
        l.TempAmbianteHiverDeg = 20;
        l.TempSoufflageHiverDeg = 28;
    }

    // A terminal with its jets laid out and its box derived, numbered with the others.
    TGraphiqueUnite* Terminal(TMyPoint3D centre, TNormale3D normale, int forme = 1, int LExt = 400, int HExt = 200,
                              int idfam = 1, int DExt = 0)
    {
        TGraphiqueUnite* u = g.local->AjouteUnite();
        u->centre = centre;
        u->normale = normale;
        u->formeJetDair = forme;
        u->LExt_mm = LExt;
        u->HExt_mm = HExt;
        u->DExt_mm = DExt;
        u->idfam = idfam;
        return u;
    }
    // Settings that shape the jets, such as rotationDeg, must be on the terminal before this call;
    // Place leaves no room for them, so use Terminal and then Prepare.
    void Prepare(TGraphiqueUnite* u)
    {
        u->CreeJetsSelonForme();
        u->Update();
        g.local->NumeroteJets();
    }
    TGraphiqueUnite* Place(TMyPoint3D centre, TNormale3D normale, int forme = 1, int LExt = 400, int HExt = 200,
                           int idfam = 1, int DExt = 0)
    {
        TGraphiqueUnite* u = Terminal(centre, normale, forme, LExt, HExt, idfam, DExt);
        Prepare(u);
        return u;
    }
    TGraphiqueJet& Jet(int unite = 0, int jet = 0) const { return *g.local->Unites.Items(unite)->Jets.Items(jet); }
};
