#pragma once

#include "model/u_geometrie.h"

#include <QPointF>
#include <QSizeF>

// View numbers of the 2D editors (the Tag of the view's layout).
constexpr int VUE_FACE = 1;
constexpr int VUE_DESSUS = 3;

// Scale of the two 2D views. A view's coefficient is in model metres per view unit; its offset is
// where the model's origin (the room's centre) lies in the view. The view's vertical axis points
// down. A coefficient of 0 means "not set yet": the scene resets it before each redraw and the first
// object drawn (the room) sets it.
struct TEchelleQuilmo
{
    double LargeurImage = 0.0;
    double HauteurImage = 0.0;
    double CoefVueDessus = 0.0;
    double CoefVueFace = 0.0;
    TPoint2DQuilmo DecalageDessus;
    TPoint2DQuilmo DecalageFace;

    // Fits an object of pLargeur x pHauteur metres (X extent, and Y extent in the top view or Z
    // extent in the front view) into the layout of size pLayout and view number pLayoutTag, leaving
    // 15 % of the layout free as margin. Other view numbers only record the layout's size.
    void SetCoef(double pLargeur, double pHauteur, const QSizeF& pLayout, int pLayoutTag);

    QPointF PointReelToEcran(const TPoint2DQuilmo& pPoint, int pVue) const;
    QPointF Point3DReelToEcran(const TPoint3DQuilmo& pPoint, int pVue) const;
    // The coordinate the view does not show comes back as NaN (see TPoint3DQuilmo::SetXYZ).
    TPoint3DQuilmo PointEcranToReel(const QPointF& pPoint, int pVue) const;
    double DimensionEcranToReel(double pDimEcran, int pVue) const;
    double DimensionReeleToEcran(double pDimReele, int pVue) const;
};
