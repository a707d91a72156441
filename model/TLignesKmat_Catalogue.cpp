/*
 * Lists the family ids, as text, of the accessories of one diffuser that belong to a given class.
 * The four loaders share one template and differ only in the class they ask for. Ids are added to
 * the caller's list without clearing it, and a null diffuser leaves it unchanged.
 */
#include "model/TLignesKmat.h"

#include "catalogue/TBaseDiffuseur.h"

namespace {

// Family ids of the diffuser's accessory references of class TRef (a subclass counts), in order.
template <typename TRef>
void AjouteAccessoires(const TBaseDiffuseur* terminal, QStringList& liste)
{
    if (!terminal)
        return;
    // Accessory order is kept, and two matching accessories of one family give its id twice.
    for (const TBaseAccessoire* a : terminal->Accessoires)
        if (dynamic_cast<const TRef*>(a))
            liste.append(QString::number(a->id_fam));
}

} // namespace

void TLignesKmat::LoadListeFiltreTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const
{
    AjouteAccessoires<TBaseAccFiltre>(pTerminal, pListe);
}

void TLignesKmat::LoadListeMontageTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const
{
    AjouteAccessoires<TBaseAccMontage>(pTerminal, pListe);
}

void TLignesKmat::LoadListePlenumTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const
{
    AjouteAccessoires<TBaseAccPlenum>(pTerminal, pListe);
}

void TLignesKmat::LoadListeRegistreTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const
{
    AjouteAccessoires<TBaseAccRegistre>(pTerminal, pListe);
}
