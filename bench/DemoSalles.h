#pragma once

// The demo catalogue and the demo project, loaded afresh by each benchmark that computes rooms, with
// helpers to build rooms of their own from the project's terminals. Nothing is shared between
// benchmarks: a room added by one is never seen by another.

#include "ContexteBench.h"
#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <QFile>

#include <memory>
#include <vector>

inline QString SourceBench(const char* chemin)
{
    return QStringLiteral(QUILMO_SOURCE_DIR) + QString::fromLatin1(chemin);
}

struct SallesDemo
{
    // First member: the current base goes back to what it was after the project and base are gone.
    GlobauxRestaures globaux;
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    std::unique_ptr<TProjet> projet = std::make_unique<TProjet>(nullptr);
    // The rooms of the demo project as read, before any room a benchmark adds.
    std::vector<TLocal*> demo;

    SallesDemo()
    {
        base->LoadBaseTech(SourceBench("Ressource/BaseTech/"), SourceBench("Ressource/"), 1, true);
        BaseTechCourante = base.get();
        QFile f(SourceBench("tests/fixtures/model/projet_demo.xml"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        XmlDocument doc;
        if (!doc.LoadFromData(f.readAll()))
            return;
        projet->ReadXml(doc.FindRoot("projetquilmo_2"), true);
        QString indisponibles;
        projet->RecalculDesUnitesApresOuvertureProjet(indisponibles);
        for (TBatiment* b : projet->ListeBatiments())
            for (TLocal* l : b->ListeLocaux())
                demo.push_back(l);
    }

    SallesDemo(const SallesDemo&) = delete;
    SallesDemo& operator=(const SallesDemo&) = delete;

    // The first terminal of the demo rooms of that family.
    TUnite* Modele(int idfam) const
    {
        for (TLocal* l : demo)
            for (TUnite* u : l->ListeUnites())
                if (u->IdFam() == idfam)
                    return u;
        return nullptr;
    }

    // A new room of the first building, cooled in summer; null without a building.
    TLocal* NouveauLocal(double L, double W, double H) const
    {
        if (projet->ListeBatiments().IsEmpty())
            return nullptr;
        TBatiment* b = projet->ListeBatiments().First();
        auto* l = new TLocal(b);
        b->ListeLocaux().Add(l);
        l->SetLongueur(L);
        l->SetLargeur(W);
        l->SetHauteur(H);
        l->SetTemperatureInterieureEte(26);
        l->SetTemperatureSoufflageEte(16);
        return l;
    }

    static void Ajoute(TLocal* l, TUnite* modele, TPoint3DQuilmo centre, TNormale3D n)
    {
        auto* u = new TUnite(l);
        l->ListeUnites().Add(u);
        u->Assign(modele, false);
        u->SetCentre(centre);
        u->SetNormale3D(n);
    }
};
