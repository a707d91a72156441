/*
 * Copies, writes and reads an accessory together with its options. Both ways of writing end in
 * Ecrit, since SaveToXml only wraps the XML node in a TSortieArbre first. One field table serves
 * writing and reading, so the element names agree in both directions. The option list functions
 * stand outside the class because a terminal uses them for its own list too.
 */
#include "model/TStructureAccessoire.h"

#include "model/ProjetXml.h"

void SaveListeOptionsToXml(const TObjectList<TStructureOption>& pListe, pugi::xml_node pListeNoeud)
{
    if (!pListeNoeud)
        return;
    ProjetXml::TSortieArbre sortie(pListeNoeud);
    EcritListeOptions(pListe, sortie);
}

void EcritListeOptions(const TObjectList<TStructureOption>& pListe, ProjetXml::TSortie& pSortie)
{
    for (const TStructureOption* option : pListe) {
        pSortie.Ouvre("option");
        option->Ecrit(pSortie);
        pSortie.Ferme();
    }
}

void ReadListeOptionsFromXml(TObjectList<TStructureOption>& pListe, pugi::xml_node pListeNoeud)
{
    // A null list node has no first child, so an absent list adds nothing.
    for (pugi::xml_node enfant = pListeNoeud.first_child(); enfant; enfant = enfant.next_sibling()) {
        // Comments and text between the elements are skipped; each would otherwise add an option
        // with default values.
        if (enfant.type() != pugi::node_element)
            continue;
        auto option = std::make_unique<TStructureOption>();
        option->ReadXml(enfant);
        pListe.Add(std::move(option));
    }
}

void CopieListeOptions(TObjectList<TStructureOption>& pCible, const TObjectList<TStructureOption>& pSource)
{
    // Clear would empty the source too if both were the same list.
    if (&pCible == &pSource)
        return;
    pCible.Clear();
    for (const TStructureOption* source : pSource) {
        auto option = std::make_unique<TStructureOption>();
        option->Assign(source);
        pCible.Add(std::move(option));
    }
}

namespace {

const ProjetXml::Champ kChampsAccessoire[] = {
    PROJETXML_CHAMP(TStructureAccessoire, "codearticle", Texte, IdFam),
    PROJETXML_CHAMP(TStructureAccessoire, "checked", Booleen, Checked),
};

} // namespace

void TStructureAccessoire::Assign(const TStructureAccessoire* pSource)
{
    if (!pSource || pSource == this)
        return;
    IdFam = pSource->IdFam;
    Checked = pSource->Checked;
    CopieListeOptions(ListeOptionsAccessoire, pSource->ListeOptionsAccessoire);
}

void TStructureAccessoire::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    ProjetXml::TSortieArbre sortie(pNoeud);
    Ecrit(sortie);
}

void TStructureAccessoire::Ecrit(ProjetXml::TSortie& pSortie) const
{
    // The cast is needed because Champs takes a non-const object, while writing is a const
    // operation here.
    pSortie.Champs(kChampsAccessoire, const_cast<TStructureAccessoire*>(this));
    pSortie.Ouvre("listeoptionsaccessoire");
    EcritListeOptions(ListeOptionsAccessoire, pSortie);
    pSortie.Ferme();
}

void TStructureAccessoire::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    ProjetXml::LitChamps(pNoeud, kChampsAccessoire, this);
    ReadListeOptionsFromXml(ListeOptionsAccessoire, pNoeud.child("listeoptionsaccessoire"));
}
