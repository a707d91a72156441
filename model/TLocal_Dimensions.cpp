// Resizing a room that already holds terminals and forbidden zones.

#include "model/TLocal.h"

#include "model/TInterdit.h"
#include "model/TUnite.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

bool EstDimension(double v) { return std::isfinite(v) && v > 0.0; }

// A size from which nothing can be scaled: the position is only kept inside the new room.
bool EstTailleNulle(double v) { return !(std::isfinite(v) && v > 0.0); }

double Borne(double c, double demi)
{
    if (std::isnan(c))
        return c;
    return std::clamp(c, -demi, demi);
}

double& Axe(TMyPoint3D& p, int axe) { return axe == 0 ? p.X : (axe == 1 ? p.Y : p.Z); }

// One axis of a zone: S the old room size, S2 the new one, d the zone's size, c its centre.
void RedimensionneZone(double S, double S2, double& d, double& c)
{
    if (!(S2 > d)) {
        d = S2;
        c = 0.0;
        return;
    }
    if (EstTailleNulle(S))
        return; // No old size to measure the gaps against: the zone keeps its place (clamped by the caller).
    const double a = std::fabs(-S / 2.0 - (c - d / 2.0));
    const double b = std::fabs(S / 2.0 - (c + d / 2.0));
    if (IsZeroMilli(a) && IsZeroMilli(b)) {
        d = S2;
        c = 0.0;
    } else if (IsZeroMilli(a)) {
        c = -S2 / 2.0 + d / 2.0;
    } else if (IsZeroMilli(b)) {
        c = S2 / 2.0 - d / 2.0;
    } else if (IsZeroMilli(a - b)) {
        // Centred: stays.
    } else if (a < b) {
        c = -S2 / 2.0 + a * S2 / S + d / 2.0;
    } else {
        c = S2 / 2.0 - b * S2 / S - d / 2.0;
    }
}

} // namespace

bool TLocal::ValideNouvellesDimensions()
{
    const double nouvelles[3] = {NewLongueur, NewLargeur, NewHauteur};
    for (double v : nouvelles)
        if (!EstDimension(v))
            return false;
    const double anciennes[3] = {FLongueur, FLargeur, FHauteur};
    // Faces of the terminals: 3 left / 4 right on X, 5 front / 6 back on Y.
    const int faceBasse[2] = {3, 5};
    const int faceHaute[2] = {4, 6};
    for (int axe = 0; axe < 3; ++axe) {
        const double S = anciennes[axe];
        const double S2 = nouvelles[axe];
        if (S == S2)
            continue;
        for (TUnite* u : FListeUnites) {
            TPoint3DQuilmo c = u->Centre();
            double& x = Axe(c, axe);
            if (EstTailleNulle(S)) {
                x = Borne(x, S2 / 2.0);
            } else if (axe < 2) {
                // The face is read against the old dimensions, with what earlier passes moved.
                const int face = u->IsMur() > 0 ? u->Mur() : -1;
                if (face == faceBasse[axe])
                    x = -S2 / 2.0;
                else if (face == faceHaute[axe])
                    x = S2 / 2.0;
                else
                    x = x * S2 / S;
            } else if (x > 0) {
                x = S2 / 2.0 - (S / 2.0 - x);
            } else if (x < 0) {
                x = -S2 / 2.0 - (-S / 2.0 - x);
            }
            // Keeping the distance to the ceiling or floor of a room that shrinks a lot would put
            // the terminal outside it.
            x = Borne(x, S2 / 2.0);
            u->SetCentre(c);
        }
        for (TInterdit* z : FListeInterdits) {
            double d = axe == 0 ? z->Longueur_Native() : (axe == 1 ? z->Largeur_Native() : z->Hauteur_Native());
            TPoint3DQuilmo c = z->Centre();
            RedimensionneZone(S, S2, d, Axe(c, axe));
            Axe(c, axe) = Borne(Axe(c, axe), std::max(0.0, S2 / 2.0 - d / 2.0));
            z->SetCentre(c);
            if (axe == 0)
                z->SetLongueur_Native(d);
            else if (axe == 1)
                z->SetLargeur_Native(d);
            else
                z->SetHauteur_Native(d);
        }
    }
    FLongueur = nouvelles[0];
    FLargeur = nouvelles[1];
    FHauteur = nouvelles[2];
    ReplaceOrigine(FLongueur, FLargeur, FHauteur);
    return true;
}
