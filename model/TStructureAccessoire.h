#pragma once

// One accessory chosen for a terminal, with the options chosen for it.

#include "model/TStructureOption.h"
#include "platform/TObjectList.h"

#include <QString>
#include <pugixml.hpp>

class TStructureAccessoire
{
public:
    TStructureAccessoire() = default;
    ~TStructureAccessoire() = default;
    TStructureAccessoire(const TStructureAccessoire&) = delete;
    TStructureAccessoire& operator=(const TStructureAccessoire&) = delete;

    // Copies IdFam and Checked and replaces the options by copies of the source's.
    void Assign(const TStructureAccessoire* pSource);

    // Appends codearticle, checked and listeoptionsaccessoire to the "accessoire" element.
    void SaveToXml(pugi::xml_node pNoeud) const;
    void Ecrit(ProjetXml::TSortie& pSortie) const;
    // Reads one "accessoire" element; the options read are appended to the list.
    void ReadXml(pugi::xml_node pNoeud);

    QString IdFam;
    bool Checked = false;
    TObjectList<TStructureOption> ListeOptionsAccessoire;
};

// Writes one "option" element per entry into `pListeNoeud`.
void SaveListeOptionsToXml(const TObjectList<TStructureOption>& pListe, pugi::xml_node pListeNoeud);
void EcritListeOptions(const TObjectList<TStructureOption>& pListe, ProjetXml::TSortie& pSortie);
// Appends one option per child element of `pListeNoeud`, whatever its name, in document order.
void ReadListeOptionsFromXml(TObjectList<TStructureOption>& pListe, pugi::xml_node pListeNoeud);
// Replaces `pCible` by copies of `pSource`'s options.
void CopieListeOptions(TObjectList<TStructureOption>& pCible, const TObjectList<TStructureOption>& pSource);
