/*
 * Filter accessory built on the shared article template; copying a line from null leaves the
 * target unchanged.
 */
#pragma once

#include "catalogue/AccessoryArticle.h"

class TBaseFiltreLigne : public AccessoryLineFields
{
public:
    void CopyFrom(const TBaseFiltreLigne* AObject)
    {
        if (AObject != nullptr)
            *this = *AObject;
    }
};

class TBaseFiltre : public AccessoryArticle<TBaseFiltreLigne>
{
public:
    QString ClassName() const override { return QStringLiteral("TBaseFiltre"); }
};
