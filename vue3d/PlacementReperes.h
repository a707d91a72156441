#pragma once

// Where the numbered circles of the report's room picture go: each as near its terminal as the
// others leave room for, never over another circle, never past the picture's edge. Positions are in
// the printed frame's pixels (the picture is drawn Echelle times larger).

#include <QList>
#include <QPointF>
#include <QSizeF>

class PlacementReperes
{
public:
    // cadre: the frame's size; diametre: a circle's; ecart: the least gap between two circles.
    PlacementReperes(const QSizeF& cadre, double diametre, double ecart);

    // One centre per anchor (a terminal's centre on the picture), in the anchors' order. A circle
    // sits below and right of its anchor when there is room, else on the nearest free place around
    // it that covers no other anchor; in a frame too full for that, on the free place nearest.
    QList<QPointF> Place(const QList<QPointF>& ancres) const;

    // The circle of that centre is held in the frame, and two circles do not overlap.
    bool DansLeCadre(const QPointF& centre) const;
    bool SeChevauchent(const QPointF& a, const QPointF& b) const;
    // A circle this far from its anchor gets a line to it.
    double DistanceSansTrait() const;

    double Diametre() const { return FDiametre; }

private:
    QPointF Limite(const QPointF& p) const;
    QSizeF FCadre;
    double FDiametre;
    double FEcart;
};
