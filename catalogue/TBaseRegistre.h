/*
 * Gives one accessory family its own article and line types, which the loader's dynamic_casts and
 * GetArticleByOrder's class-name match tell apart.
 */
#pragma once

#include "catalogue/AccessoryArticle.h"

class TBaseRegistreLigne : public AccessoryLineFields
{
public:
    void CopyFrom(const TBaseRegistreLigne* AObject)
    {
        if (AObject != nullptr)
            *this = *AObject;
    }
};

class TBaseRegistre : public AccessoryArticle<TBaseRegistreLigne>
{
public:
    QString ClassName() const override { return QStringLiteral("TBaseRegistre"); }
};
