/*
 * Copies, writes and reads the three fields of an option. Writer and reader share one field table,
 * so an entry added there is both saved and loaded, whereas Assign names its fields one by one and
 * needs the same addition by hand.
 */
#include "model/TStructureOption.h"

#include "model/ProjetXml.h"

namespace {

const ProjetXml::Champ kChampsOption[] = {
    PROJETXML_CHAMP(TStructureOption, "numcarac", Texte, NUM_CARAC),
    PROJETXML_CHAMP(TStructureOption, "idcond", Texte, ID_COND),
    PROJETXML_CHAMP(TStructureOption, "checked", Booleen, Checked),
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
    ProjetXml::TSortieArbre sortie(pNoeud);
    Ecrit(sortie);
}

void TStructureOption::Ecrit(ProjetXml::TSortie& pSortie) const
{
    pSortie.Champs(kChampsOption, const_cast<TStructureOption*>(this));
}

void TStructureOption::ReadXml(pugi::xml_node pNoeud)
{
    ProjetXml::LitChamps(pNoeud, kChampsOption, this);
}
