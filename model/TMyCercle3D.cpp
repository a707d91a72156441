#include "model/TMyCercle3D.h"

#include "model/uf_utilit_geometrie.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Normalises u and v and forms w = u x v; false when one of the three is the null vector.
bool Axes(TMyPoint3D& u, TMyPoint3D& v, TMyPoint3D& w)
{
    if (Normalise3D(u) || Normalise3D(v))
        return false;
    w = ProduitVectoriel3D(u, v);
    return !IsVecteurNul(w);
}

} // namespace

TMyCercle3D::TMyCercle3D(int pnbpoint, const TMyPoint3D& p1, const TMyPoint3D& p2, double rayonX, double RayonY)
{
    nbpoint = std::max(pnbpoint, 0);
    tab.assign(static_cast<size_t>(nbpoint) + 1, TMyPoint3D{});
    if (nbpoint == 0)
        return;

    TMyPoint3D d = Vecteur3D(p2, p1);
    Normalise3D(d);

    // Two axes across d; the first choice fails when d runs along Z, the second along Y or X.
    TMyPoint3D u = ProduitVectoriel3D(d, {0, 0, 1});
    TMyPoint3D v = ProduitVectoriel3D(d, {0, 1, 0});
    TMyPoint3D w;
    if (!Axes(u, v, w)) {
        u = ProduitVectoriel3D(d, {0, 1, 0});
        v = ProduitVectoriel3D(d, {1, 0, 0});
        if (!Axes(u, v, w)) {
            u = ProduitVectoriel3D(d, {0, 1, 1});
            v = ProduitVectoriel3D(d, {1, 0, 0});
            Normalise3D(u);
            Normalise3D(v);
        }
    }

    const double pas = 360.0 / nbpoint;
    for (int i = 1; i <= nbpoint; ++i) {
        const double a = (i - 1) * pas * std::numbers::pi / 180.0;
        const double cu = rayonX * std::cos(a);
        const double sv = RayonY * std::sin(a);
        tab[static_cast<size_t>(i)] = {p2.X + cu * u.X + sv * v.X, p2.Y + cu * u.Y + sv * v.Y,
                                       p2.Z + cu * u.Z + sv * v.Z};
    }

    // Same winding for opposite directions.
    if (d.X < 0 || d.Z > 0 || std::isnan(d.X) || std::isnan(d.Z))
        std::reverse(tab.begin() + 1, tab.end());
}
