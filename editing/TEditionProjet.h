#pragma once

// What the project description page decides apart from its widgets about its number fields: the
// default temperatures are whole numbers; the comfort margins cannot be negative, the comfort
// height is above 0, and a pair of opposite margins must leave a comfort zone in every room of the
// project (left + right below the room's length, front + back below its width).

#include "model/TProjet.h"
#include "platform/TypedNumber.h"

#include <functional>
#include <map>

// The stored values of the page's number fields, native, to give one back.
struct ValeursProjet
{
    static constexpr ControleProjet Champs[] = {
        ControleProjet::edTempSoufflageHiver, ControleProjet::edTempSoufflageEte, ControleProjet::edTempInterieureHiver,
        ControleProjet::edTempInterieureEte,  ControleProjet::edConfortAvant,     ControleProjet::edConfortArriere,
        ControleProjet::edConfortGauche,      ControleProjet::edConfortDroite,    ControleProjet::edConfortSol,
        ControleProjet::edConfortHauteur};

    static ValeursProjet Lit(const TProjet* pProjet);
    // Puts the value of the field back into the project.
    void Restaure(TProjet* pProjet, ControleProjet pControle) const;

    int temperatures[4] = {0, 0, 0, 0}; // supply winter, supply summer, indoor winter, indoor summer
    double marges[6] = {0, 0, 0, 0, 0, 0}; // front, back, left, right, floor, height
};

class TEditionProjet
{
public:
    // The rule of a number field of the page, its range in the session's display unit; false for
    // the other fields.
    static bool Regle(ControleProjet pControle, NumberRule& pRegle);
    // The text a field shows for the value the project stores, for the fields stored coarser than
    // they are typed (the default temperatures are whole °C: 150 °F is stored as 66 °C, 151 °F);
    // empty for the others, stored as typed.
    static QString TexteStocke(const TProjet* pProjet, ControleProjet pControle);
    // Why each number field's text is not stored, translated; fields stored are absent. The margin
    // rule judges only the texts the user edited (pInchange false): a text left alone keeps the
    // stored value anyway.
    static std::map<ControleProjet, QString> Refus(const TProjet* pProjet, const IPageProjet* pPage,
                                                   const std::function<bool(ControleProjet)>& pInchange);
    // Whether the default temperatures differ from pReference, the ones the rooms were given or
    // left with (at entry, or at the last answer): the question of copying them stands while one
    // does, and goes when all four are typed back.
    static bool TemperaturesModifiees(const ValeursProjet& pReference, const TProjet* pProjet);
};
