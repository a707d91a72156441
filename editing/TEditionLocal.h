#pragma once

// What the room description page decides apart from its widgets. The page shows values rounded to
// its formats ("%.2f" m, "%.3f" m/s...): writing those texts back would change a room the user did
// not touch (5.000 m seen in feet coming back as 4.9987 m). This class remembers what the page
// showed and, after the model reads the page back, puts every value whose text the user left alone
// back to what the room held, exactly. A typed text that does not read, or that physics refuses
// (sizes <= 0; flows or absorption < 0; a room not larger than the project's comfort margins), is
// not stored either: the room keeps its value and the page marks the field with the reason.

#include "model/TLocal.h"
#include "platform/TypedNumber.h"

#include <map>

class TEditionLocal
{
public:
    // The rule of a number field of the page, its range in the session's display unit; false for
    // the name and the type.
    static bool Regle(ControleLocal pControle, NumberRule& pRegle);
    // The texts the page shows now for the room's own values (right after TLocal::AfficheLocal).
    // Vt and NR shown from the room type's defaults stand for no stored value: they are written
    // at the first edit like any typed text.
    void Memorise(const TLocal* pLocal, const IPageLocal* pPage);
    // The user enters a number field: a text refused from now on gives back the values held now
    // (also taken by Memorise).
    void DebutSaisie(const TLocal* pLocal);
    // TLocal::SaveLocal, then every number field showing the text the page showed gets back the
    // value the room held then, exactly; every refused one the value it had when the user entered
    // the field. A name left alone since the previous key keeps the room's name (renamed elsewhere).
    // A change of Vt, from its edit or from the room type, recalculates the terminals.
    void Enregistre(TLocal* pLocal, IPageLocal* pPage);
    // Typed dimensions of a room holding terminals or zones wait for confirmation: the new
    // dimensions are set on the room (a text left alone keeps the room's own value, a refused one
    // the dimension waiting before it) and true is returned when one differs from the room's.
    bool DimensionsEnAttente(TLocal* pLocal, const IPageLocal* pPage);
    // Why each number field's text is not stored, translated; fields stored are absent. The
    // comfort-margin rule judges only texts the user edited.
    std::map<ControleLocal, QString> Refus(const TLocal* pLocal, const IPageLocal* pPage) const;

private:
    struct Valeurs
    {
        double L = 0, l = 0, H = 0, vt = 0, qe = 0, qs = 0, qt = 0, tih = 0, tie = 0, tsh = 0, tse = 0, sabine = 0;
        int nr = 0;
    };
    static Valeurs Lit(const TLocal* pLocal);
    bool Inchange(ControleLocal pControle, const IPageLocal* pPage) const;

    std::map<ControleLocal, QString> FTextes;
    // What the room held when the page showed FTextes: a text typed back to the one shown gives
    // back this value, not the one the previous key stored.
    Valeurs FAffichees;
    // The name's text at the previous save: left alone since, the room keeps the name it holds.
    QString FNomPrecedent;
    Valeurs FAvantSaisie;
    double FEnAttente[3] = {0, 0, 0};
    double FEnAttenteAvantSaisie[3] = {0, 0, 0};
    int FIndexSabine = -1;
    double FValeurSabine = 0;
};

// Every terminal of the room is recalculated for the room's Vt: its line takes the first valid line
// of its article with the same sizes. A terminal for which no line is valid any more keeps its
// sizes but its line is marked not computed, so that no figure of the former inputs stays shown.
void RecalculeUnitesPourVt(TLocal* pLocal);
