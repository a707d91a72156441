#pragma once

// One chosen value of a configurable characteristic of an article.

#include <QString>
#include <pugixml.hpp>

namespace ProjetXml {
class TSortie;
}

class TStructureOption
{
public:
    TStructureOption() = default;

    void Assign(const TStructureOption* pSource);

    // Appends numcarac, idcond and checked to the "option" element the caller created.
    void SaveToXml(pugi::xml_node pNoeud) const;
    void Ecrit(ProjetXml::TSortie& pSortie) const;
    // Reads the children of one "option" element; a missing child leaves its field as it was.
    void ReadXml(pugi::xml_node pNoeud);

    QString NUM_CARAC;
    QString ID_COND;
    bool Checked = false;
};
