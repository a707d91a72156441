#pragma once

#include "catalogue/AccessoryArticle.h"

class TBasePlenumLigne : public AccessoryLineFields
{
public:
    void CopyFrom(const TBasePlenumLigne* AObject)
    {
        if (AObject != nullptr)
            *this = *AObject;
    }

    // Five pairs of alternative spigot diameters: tabPlenumAlt[pair 1..5][value 1..2].
    std::array<std::array<int, 3>, 6> tabPlenumAlt{};
};

class TBasePlenum : public AccessoryArticle<TBasePlenumLigne>
{
public:
    QString ClassName() const override { return QStringLiteral("TBasePlenum"); }

    // DPiquage1_mm of the last line fitting D, L, H; 0 when none.
    int getDiametrePlenum(int D, int L, int H) const;
    // The last line fitting L x H; null when none.
    TBasePlenumLigne* GetLigneFromLxH(int L, int H) const;
};
