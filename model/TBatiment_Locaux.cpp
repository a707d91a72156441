// The parts of the building and project that need the room class complete (its list is a member,
// so even the constructor and destructor of a building do).

#include "model/TBatiment.h"

#if __has_include("model/TLocal.h")

#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"

#include <algorithm>

TBatiment::TBatiment(TProjet* pPere) : FPere(pPere)
{
    // The new building is not in the project's list yet, so only its elders count: numbers 1 and 4
    // give 5, and no project or an empty one gives 1. Gaps are not filled.
    int maxi = 0;
    if (FPere)
        for (const TBatiment* b : FPere->ListeBatiments())
            maxi = std::max(maxi, b->NumBatiment());
    FNumBatiment = maxi + 1;
    FNomBatiment = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaubatiment, FNumBatiment});
    // Only a clash with exactly two buildings of the same name gets the suffix.
    if (FPere)
        while (FPere->CombienDeBatimentsAvecLeMemeNom(FNomBatiment) == 2)
            FNomBatiment = Format(QStringLiteral("%s (2)"), {FNomBatiment});
}

TBatiment::~TBatiment() = default;

void TBatiment::Assign(const TBatiment* pSource, bool AvecLesLocaux, bool AvecLesUnites)
{
    // Copying a building onto itself would clear the very rooms to be copied.
    if (!pSource || pSource == this)
        return;
    // Done before the flag is looked at: without AvecLesLocaux the building ends up with no rooms.
    FListeLocaux.Clear();
    if (!AvecLesLocaux)
        return;
    for (const TLocal* l : pSource->ListeLocaux()) {
        auto* copie = new TLocal(this);
        // Added before its Assign runs, so CombienDeLocauxAvecLeMemeNom already counts the copy at
        // that moment.
        FListeLocaux.Add(copie);
        copie->Assign(l, AvecLesUnites);
    }
}

int TBatiment::CombienDeLocauxAvecLeMemeNom(const QString& pNom) const
{
    int n = 0;
    for (const TLocal* l : FListeLocaux)
        if (NomsEgauxSansCasse(l->NomLocal(), pNom))
            ++n;
    return n;
}

void TBatiment::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    XmlReadString(pNoeud, "nombatiment", FNomBatiment);
    for (pugi::xml_node n : XmlChild(pNoeud, "locaux").children()) {
        // Skips comments and stray text; any element counts as a room, whatever its name.
        if (n.type() != pugi::node_element)
            continue;
        auto* l = new TLocal(this);
        // Rooms are appended to those already there, so a second reading would add to the first.
        FListeLocaux.Add(l);
        l->ReadXml(n);
    }
}

void TBatiment::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    XmlWriteString(pNoeud, "nombatiment", FNomBatiment);
    // Written even when there are no rooms.
    pugi::xml_node locaux = XmlAddChild(pNoeud, "locaux");
    for (const TLocal* l : FListeLocaux)
        l->SaveToXml(XmlAddChild(locaux, "local"));
}

int TProjet::CombienDeTerminauxDansLeProjet() const
{
    // Counted afresh at each call, across every room of every building.
    int n = 0;
    for (const TBatiment* b : FListeBatiments)
        for (const TLocal* l : b->ListeLocaux())
            n += l->ListeUnites().Count();
    return n;
}

#endif
