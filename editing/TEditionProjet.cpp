/*
 * Judges the temperatures and comfort margins typed on the project page, and keeps native copies
 * of the project's values to compare with or put back. Lit fills the copies and Restaure writes a
 * single one back, so both must agree on which index belongs to which control. Refus reads the
 * page's texts through the rules from Regle, then tests edited margins against the project's
 * rooms. Only Restaure changes the project; the other functions just read it.
 */
#include "editing/TEditionProjet.h"

#include "editing/BornesSaisie.h"

#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TLocal_Unites.h"
#include "platform/NumberFormat.h"
#include "shell/NumberEdit.h"

#include <algorithm>
#include <iterator>

namespace {

using C = ControleProjet;

// An empty translation falls back to the built-in English text.
QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

} // namespace

ValeursProjet ValeursProjet::Lit(const TProjet* pProjet)
{
    ValeursProjet v;
    // Without a project the result keeps the initial values of ValeursProjet.
    if (!pProjet)
        return v;
    v.temperatures[0] = pProjet->TemperatureSoufflageHiver_Native();
    v.temperatures[1] = pProjet->TemperatureSoufflageEte_Native();
    v.temperatures[2] = pProjet->TemperateureInterieureHiver_Native();
    v.temperatures[3] = pProjet->TemperateureInterieureEte_Native();
    // The order is front, back, left, right, floor, height; Restaure relies on the same indices.
    v.marges[0] = pProjet->ConfortAvant_Native();
    v.marges[1] = pProjet->ConfortArriere_Native();
    v.marges[2] = pProjet->ConfortGauche_Native();
    v.marges[3] = pProjet->ConfortDroite_Native();
    v.marges[4] = pProjet->ConfortSol_Native();
    v.marges[5] = pProjet->ConfortHauteur_Native();
    return v;
}

// Puts back one field only, so that a refused one does not undo the others. A control outside the
// cases changes nothing.
void ValeursProjet::Restaure(TProjet* pProjet, ControleProjet pControle) const
{
    if (!pProjet)
        return;
    switch (pControle) {
    case C::edTempSoufflageHiver: pProjet->SetTemperatureSoufflageHiver_Native(temperatures[0]); break;
    case C::edTempSoufflageEte: pProjet->SetTemperatureSoufflageEte_Native(temperatures[1]); break;
    case C::edTempInterieureHiver: pProjet->SetTemperateureInterieureHiver_Native(temperatures[2]); break;
    case C::edTempInterieureEte: pProjet->SetTemperateureInterieureEte_Native(temperatures[3]); break;
    case C::edConfortAvant: pProjet->SetConfortAvant_Native(marges[0]); break;
    case C::edConfortArriere: pProjet->SetConfortArriere_Native(marges[1]); break;
    case C::edConfortGauche: pProjet->SetConfortGauche_Native(marges[2]); break;
    case C::edConfortDroite: pProjet->SetConfortDroite_Native(marges[3]); break;
    case C::edConfortSol: pProjet->SetConfortSol_Native(marges[4]); break;
    case C::edConfortHauteur: pProjet->SetConfortHauteur_Native(marges[5]); break;
    default: break;
    }
}

// Compares the four temperatures exactly, in native values, and ignores the margins. Without a
// project nothing counts as modified.
bool TEditionProjet::TemperaturesModifiees(const ValeursProjet& pReference, const TProjet* pProjet)
{
    if (!pProjet)
        return false;
    const ValeursProjet v = ValeursProjet::Lit(pProjet);
    return !std::equal(std::begin(v.temperatures), std::end(v.temperatures), std::begin(pReference.temperatures));
}

bool TEditionProjet::Regle(ControleProjet pControle, NumberRule& pRegle)
{
    pRegle = NumberRule();
    switch (pControle) {
    case C::edTempSoufflageHiver:
    case C::edTempSoufflageEte:
    case C::edTempInterieureHiver:
    case C::edTempInterieureEte:
        // Whole numbers only, in line with the "%d" format in which the page shows them.
        pRegle.integer = true;
        pRegle.decimalsShown = 0;
        pRegle = AvecBornes(pRegle, GrandeurBornee::Temperature);
        return true;
    case C::edConfortAvant:
    case C::edConfortArriere:
    case C::edConfortGauche:
    case C::edConfortDroite:
    case C::edConfortSol:
        // A margin may be 0, whereas the height below has to be greater than 0.
        pRegle.bound = NumberBound::NonNegative;
        return true;
    case C::edConfortHauteur:
        pRegle.bound = NumberBound::Positive;
        return true;
    default:
        return false;
    }
}

// Covers the four temperatures only; a margin, like a null project, gives an empty text.
QString TEditionProjet::TexteStocke(const TProjet* pProjet, ControleProjet pControle)
{
    if (!pProjet)
        return QString();
    int temperature = 0;
    switch (pControle) {
    case C::edTempSoufflageHiver: temperature = pProjet->TemperatureSoufflageHiver(); break;
    case C::edTempSoufflageEte: temperature = pProjet->TemperatureSoufflageEte(); break;
    case C::edTempInterieureHiver: temperature = pProjet->TemperateureInterieureHiver(); break;
    case C::edTempInterieureEte: temperature = pProjet->TemperateureInterieureEte(); break;
    default: return QString();
    }
    // As the page shows it.
    return Format(QStringLiteral("%d"), {temperature});
}

// First judges each text alone, then the margins in pairs against every room. Without a page the
// map is empty, and without a project only the first pass runs. An empty pInchange makes every
// field count as edited.
std::map<ControleProjet, QString> TEditionProjet::Refus(const TProjet* pProjet, const IPageProjet* pPage,
                                                        const std::function<bool(ControleProjet)>& pInchange)
{
    std::map<ControleProjet, QString> refus;
    if (!pPage)
        return refus;
    for (ControleProjet c : ValeursProjet::Champs) {
        NumberRule regle;
        Regle(c, regle);
        const NumberReading lu = ReadTypedNumber(pPage->Text(c), regle);
        if (!lu.Accepted())
            refus[c] = NumberVerdictText(lu.verdict, regle);
    }
    if (!pProjet)
        return refus;
    // The margin each field would give: the typed one when edited and readable, else the stored one.
    auto marge = [&](ControleProjet c, double stockee) {
        // An untouched or refused field returns the stored number itself, which lets the
        // comparisons below tell an edited margin from the others without rounding noise.
        if ((pInchange && pInchange(c)) || refus.count(c))
            return stockee;
        NumberRule regle;
        Regle(c, regle);
        return UnitesAffichage::LongueurNative(ReadTypedNumber(pPage->Text(c), regle).value);
    };
    // Margins are judged in pairs because both are taken off the same room dimension. Floor and
    // height are not checked against the rooms.
    const struct
    {
        C c1, c2;
        double stockee1, stockee2;
        bool longueur; // along the room's length (X), else its width (Y)
    } paires[] = {{C::edConfortGauche, C::edConfortDroite, pProjet->ConfortGauche_Native(),
                   pProjet->ConfortDroite_Native(), true},
                  {C::edConfortAvant, C::edConfortArriere, pProjet->ConfortAvant_Native(),
                   pProjet->ConfortArriere_Native(), false}};
    // The first room left without a comfort zone along the axis, nullptr when none.
    auto sansZone = [&](double m1, double m2, bool longueur) -> const TLocal* {
        // Margins that just use up the room are already too large: 0.5 + 2.5 in a room 3 m long
        // leaves nothing, so that room is returned. This matches the room page, where the size
        // must exceed the sum.
        for (const TBatiment* b : pProjet->ListeBatiments())
            for (const TLocal* l : b->ListeLocaux()) {
                const double dimension = longueur ? l->Longueur_Native() : l->Largeur_Native();
                // A room without a size (a damaged file) has no zone whatever the margins.
                if (dimension > 0 && m1 + m2 >= dimension)
                    return l;
            }
        return nullptr;
    };
    for (const auto& p : paires) {
        const double m1 = marge(p.c1, p.stockee1), m2 = marge(p.c2, p.stockee2);
        // A pair without a change is skipped, so a room that was already too small for the stored
        // margins does not block edits to other fields.
        if (m1 == p.stockee1 && m2 == p.stockee2)
            continue;
        const TLocal* l = sansZone(m1, m2, p.longueur);
        if (!l)
            continue;
        const QString raison = Format(Libelle(MessagesTraduits::lb_margessanszoneconfort,
                                              "With these margins, room \"%s\" has no comfort zone left: the "
                                              "previous value is kept."),
                                      {l->NomLocal()});
        // The field the user changed carries the refusal.
        if (m1 != p.stockee1)
            refus.emplace(p.c1, raison);
        // With a left margin raised from 0.5 to 2 and the right one untouched, only the left field
        // is marked; when both were changed, both get the reason.
        if (m2 != p.stockee2)
            refus.emplace(p.c2, raison);
    }
    return refus;
}
