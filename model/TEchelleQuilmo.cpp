/*
 * Converts points and lengths between the model's metres and the units of the top and front views.
 * SetCoef stores one coefficient and one centre offset per view; the other methods read them,
 * dividing to go to the view and multiplying to come back, so a view needs a SetCoef call before
 * its first conversion. Vertical values change sign both ways because the view's axis points down.
 */
#include "model/TEchelleQuilmo.h"

void TEchelleQuilmo::SetCoef(double pLargeur, double pHauteur, const QSizeF& pLayout, int pLayoutTag)
{
    LargeurImage = pLayout.width();
    HauteurImage = pLayout.height();
    // Only 85 % of the layout counts: 10 m by 4 m in a 1000 by 500 layout gives cX = 10 / 850 =
    // 0.0118 and cY = 4 / 425 = 0.0094, so 0.0118 is kept.
    const double cX = pLargeur / (LargeurImage - 0.15 * LargeurImage);
    const double cY = pHauteur / (HauteurImage - 0.15 * HauteurImage);
    // The larger coefficient, so that both extents fit.
    const double coef = cY >= cX ? cY : cX;
    if (pLayoutTag == VUE_DESSUS) {
        CoefVueDessus = coef;
        DecalageDessus.SetXY(LargeurImage / 2.0, HauteurImage / 2.0);
    } else if (pLayoutTag == VUE_FACE) {
        CoefVueFace = coef;
        DecalageFace.SetXY(LargeurImage / 2.0, HauteurImage / 2.0);
    }
}

QPointF TEchelleQuilmo::PointReelToEcran(const TPoint2DQuilmo& pPoint, int pVue) const
{
    if (pVue == VUE_DESSUS)
        return {pPoint.X / CoefVueDessus + DecalageDessus.X, -pPoint.Y / CoefVueDessus + DecalageDessus.Y};
    if (pVue == VUE_FACE)
        return {pPoint.X / CoefVueFace + DecalageFace.X, -pPoint.Y / CoefVueFace + DecalageFace.Y};
    return {0.0, 0.0};
}

QPointF TEchelleQuilmo::Point3DReelToEcran(const TPoint3DQuilmo& pPoint, int pVue) const
{
    if (pVue == VUE_DESSUS)
        return {pPoint.X / CoefVueDessus + DecalageDessus.X, -pPoint.Y / CoefVueDessus + DecalageDessus.Y};
    // The front view plots Z where the top view plots Y.
    if (pVue == VUE_FACE)
        return {pPoint.X / CoefVueFace + DecalageFace.X, -pPoint.Z / CoefVueFace + DecalageFace.Y};
    return {0.0, 0.0};
}

TPoint3DQuilmo TEchelleQuilmo::PointEcranToReel(const QPointF& pPoint, int pVue) const
{
    TPoint3DQuilmo r;
    // The front view leaves Y as Init set it, the top view leaves Z, and another view number
    // leaves all three.
    r.Init();
    if (pVue == VUE_DESSUS) {
        r.X = (pPoint.x() - DecalageDessus.X) * CoefVueDessus;
        r.Y = -(pPoint.y() - DecalageDessus.Y) * CoefVueDessus;
    } else if (pVue == VUE_FACE) {
        r.X = (pPoint.x() - DecalageFace.X) * CoefVueFace;
        r.Z = -(pPoint.y() - DecalageFace.Y) * CoefVueFace;
    }
    return r;
}

double TEchelleQuilmo::DimensionEcranToReel(double pDimEcran, int pVue) const
{
    if (pVue == VUE_DESSUS)
        return pDimEcran * CoefVueDessus;
    if (pVue == VUE_FACE)
        return pDimEcran * CoefVueFace;
    return 0.0;
}

double TEchelleQuilmo::DimensionReeleToEcran(double pDimReele, int pVue) const
{
    if (pVue == VUE_DESSUS)
        return pDimReele / CoefVueDessus;
    if (pVue == VUE_FACE)
        return pDimReele / CoefVueFace;
    return 0.0;
}
