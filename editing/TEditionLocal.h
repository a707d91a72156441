#pragma once

// What the room description page decides apart from its widgets. The page shows values rounded to
// its formats ("%.2f" m, "%.3f" m/s...): writing those texts back would change a room the user did
// not touch (5.000 m seen in feet coming back as 4.9987 m). This class remembers what the page
// showed and, after the model reads the page back, puts every value whose text the user left alone
// back to what the room held, exactly.

#include "model/TLocal.h"

#include <map>

class TEditionLocal
{
public:
    // The texts the page shows now for the room's own values (right after TLocal::AfficheLocal).
    // Vt and NR shown from the room type's defaults stand for no stored value: they are written
    // at the first edit like any typed text.
    void Memorise(const TLocal* pLocal, const IPageLocal* pPage);
    // TLocal::SaveLocal, then every field whose text was not edited (the name included) gets its
    // stored value back.
    // A change of Vt, from its edit or from the room type, recalculates the terminals.
    void Enregistre(TLocal* pLocal, IPageLocal* pPage);
    // Typed dimensions of a room holding terminals or zones wait for confirmation: the new
    // dimensions are set on the room (a text left alone keeps the room's own value) and true is
    // returned when one differs from the room's.
    bool DimensionsEnAttente(TLocal* pLocal, const IPageLocal* pPage) const;

private:
    std::map<ControleLocal, QString> FTextes;
    int FIndexSabine = -1;
    double FValeurSabine = 0;
};

// Every terminal of the room is recalculated for the room's Vt: its line takes the first valid line
// of its article with the same sizes. A terminal for which no line is valid any more keeps its
// sizes but its line is marked not computed, so that no figure of the former inputs stays shown.
void RecalculeUnitesPourVt(TLocal* pLocal);
