#pragma once

// The shipped demo catalogue, loaded on first use, one per test file: its tests compute on the
// families' lines and keep what they computed. Terminals are put on its lines as the program leaves them.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/TLocal.h"
#include "model/TUnite.h"

#include <gtest/gtest.h>

#include <memory>

static inline TBaseTech& Base()
{
    static std::unique_ptr<TBaseTech> base = [] {
        auto b = std::make_unique<TBaseTech>();
        b->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"), QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1,
                        true);
        return b;
    }();
    return *base;
}

// A diffuser family of the demo catalogue, null when the family is another kind of article.
static inline TBaseDiffuseur* Famille(int idFam)
{
    return dynamic_cast<TBaseDiffuseur*>(Base().GetArticleByIdFam(idFam));
}

static inline THypotheseCalcul Entrees(const TBaseDiffuseur* d, double debit)
{
    THypotheseCalcul h = InitHypotheseCalcul();
    h.psens_air = d->Utilisation == 3 ? 3 : 1;
    h.ppose = d->Pose == 6 ? 2 : d->Pose == 5 ? 1 : d->Pose;
    h.pDebit = debit;
    return h;
}

// A selected terminal on the first line of the family whose comfort flow is valid, computed as the
// program leaves it; its flow is that line's comfort flow unless given.
static inline TUnite* Terminal(TLocal& l, int idFam, int D, int L, int H, double debit = -1)
{
    TBaseDiffuseur* d = Famille(idFam);
    const TBaseTerminalLigne* source = d->GetLigneFromDim(D, L, H);
    EXPECT_NE(source, nullptr) << idFam << " " << D << " " << L << " " << H;
    TUnite* u = Construit::Unite(l, idFam);
    const THypotheseCalcul h = Entrees(d, debit >= 0 ? debit : source->debit_confort);
    d->CalculeIndicateurs(h, true);
    u->TerminalLigne()->CopyFrom(d->GetLigneFromDim(D, L, H));
    u->SetHypotheses(h);
    u->SetNormale3D(TNormale3D(0, 0, -1));
    if (d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes)
        u->SetNumConfigFentesReglables(1); // the first row of the slot matrix
    u->SetSelected(true);
    EXPECT_TRUE(u->TerminalLigne()->indicateurs->calculok) << idFam << " " << D << " " << L << " " << H;
    return u;
}
