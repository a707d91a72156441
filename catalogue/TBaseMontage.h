/*
 * Mounting accessory built on the shared article template; copying a line from null leaves the
 * target unchanged.
 */
#pragma once

#include "catalogue/AccessoryArticle.h"

class TBaseMontageLigne : public AccessoryLineFields
{
public:
    void CopyFrom(const TBaseMontageLigne* AObject)
    {
        if (AObject != nullptr)
            *this = *AObject;
    }
};

class TBaseMontage : public AccessoryArticle<TBaseMontageLigne>
{
public:
    QString ClassName() const override { return QStringLiteral("TBaseMontage"); }
};
