#pragma once

#include "reports/ReportDrivers.h"
#include "reports/TPieceRapport.h"

#include <QList>

class TLocal;
class TUnite;

// A page listing up to 22 terminals of a room: the number of the numbered picture, the product, its
// sizes in the small-length unit and its position from the room's origin.
class TRapportPositions : public TPieceRapport
{
public:
    TRapportPositions(const QString& pDossier, int pNumPage);
    // pListeUnites belong to pLocal; their numbers are their places in the whole room's list.
    bool LoadPdf(const TLocal& pLocal, const QList<const TUnite*>& pListeUnites);

    // The text of a size column: "-" below 1 mm, else the whole number in the session's small-length unit.
    static QString TexteDimension(int pMillimetres);
    // D, L and H of the terminal's product line; a slot diffuser's H_mm is its slot count, so its
    // outer height is shown.
    static int HauteurAffichee(const TUnite& pUnite);

private:
    int FNumPage;
};

// The positions pages of the room, 22 terminals a page, numbered from the counter; nothing for a room
// without terminals.
TResultatSection PrintPositionsUnites(const QString& pDossier, TLocal& pLocal, int& vPageEnCours);
