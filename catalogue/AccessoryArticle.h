#pragma once

#include "catalogue/TBaseArticle.h"
#include "platform/TObjectList.h"

#include <array>
#include <memory>

// Fields shared by the dimension lines of the four accessory kinds: the terminal line the accessory
// fits (its D, L, H) and the duct spigots and article codes.
struct AccessoryLineFields
{
    int DGrille_mm = 0;
    int LGrille_mm = 0;
    int HGrille_mm = 0;
    int DPiquage1_mm = 0;
    int DPiquage2_mm = 0;
    int DPiquage3_mm = 0;
    int code_FERT = 0;
    int code_KAMAT = 0;
};

// Accessory article with its own dimension lines of class TLigne.
template <typename TLigne>
class AccessoryArticle : public TBaseArticle
{
public:
    // Replaces this article's lines by copies of the source's; copies nothing else.
    void CopyFrom(const AccessoryArticle* aObject)
    {
        if (aObject == nullptr || aObject == this)
            return;
        lignes.Clear();
        for (const TLigne* l : aObject->lignes)
        {
            auto copie = std::make_unique<TLigne>();
            copie->CopyFrom(l);
            lignes.Add(std::move(copie));
        }
    }

    // k is 1-based; outside the lines the list's range error (std::out_of_range).
    void GetInfoLigneAccessoire(int k, int& D, int& L, int& H, int& code_FERT, int& code_KAMAT,
                                int& code_configurable_acc, QString& nom_acc) const override
    {
        const TLigne* l = lignes.Items(k - 1);
        D = l->DGrille_mm;
        L = l->LGrille_mm;
        H = l->HGrille_mm;
        code_FERT = l->code_FERT;
        code_KAMAT = l->code_KAMAT;
        code_configurable_acc = code_configurable;
        nom_acc = nom;
    }
    int GetNbLigne() const override { return lignes.Count(); }

    TObjectList<TLigne> lignes;
};
