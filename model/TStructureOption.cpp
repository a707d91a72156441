#include "model/TStructureOption.h"

#include "model/ProjetXml.h"

namespace {

const ProjetXml::Champ kChampsOption[] = {
    {"numcarac", ProjetXml::Format::Texte, [](void* o) -> void* { return &static_cast<TStructureOption*>(o)->NUM_CARAC; }},
    {"idcond", ProjetXml::Format::Texte, [](void* o) -> void* { return &static_cast<TStructureOption*>(o)->ID_COND; }},
    {"checked", ProjetXml::Format::Booleen, [](void* o) -> void* { return &static_cast<TStructureOption*>(o)->Checked; }},
};

} // namespace

void TStructureOption::Assign(const TStructureOption* pSource)
{
    if (!pSource)
        return;
    NUM_CARAC = pSource->NUM_CARAC;
    ID_COND = pSource->ID_COND;
    Checked = pSource->Checked;
}

void TStructureOption::SaveToXml(pugi::xml_node pNoeud) const
{
    ProjetXml::EcritChamps(pNoeud, kChampsOption, const_cast<TStructureOption*>(this));
}

void TStructureOption::ReadXml(pugi::xml_node pNoeud)
{
    ProjetXml::LitChamps(pNoeud, kChampsOption, this);
}
