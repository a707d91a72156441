#pragma once

// The shipped demo catalogue, loaded on first use, one per test file: its tests compute on the
// families' lines and keep what they computed.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"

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
