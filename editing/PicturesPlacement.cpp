/*
 * Draws the button and axis pictures of the 2D editors at a requested pixel size. ImagePlacement
 * first hands the pictures the shell already has to Pictogramme, then paints the others on a
 * transparent pixmap. Shapes are given as fractions of the side, so one set of numbers serves any
 * size, and Fleche supplies the arrows.
 */
#include "editing/PicturesPlacement.h"

#include "shell/CouleursQuilmo.h"
#include "shell/Pictogrammes.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void Fleche(QPainter& p, QPointF a, QPointF b, double tete)
{
    p.drawLine(a, b);
    // u is the unit vector along the arrow and v the one across it; each barb goes back by tete
    // and sideways by 0.6 of it. From (10, 50) to (90, 50) with tete 25, the barbs end at (65, 65)
    // and (65, 35).
    const QPointF d = b - a;
    const double n = std::hypot(d.x(), d.y());
    // Equal end points have no direction, and dividing by n would be a division by zero.
    if (n <= 0)
        return;
    const QPointF u = d / n, v(-u.y(), u.x());
    p.drawLine(b, b - u * tete + v * tete * 0.6);
    p.drawLine(b, b - u * tete - v * tete * 0.6);
}

} // namespace

QPixmap ImagePlacement(TImagePlacement pImage, int t, const QString& pTexte)
{
    switch (pImage) {
    case TImagePlacement::Supprimer: return Pictogramme(TPictogramme::Supprimer, t, CouleursQuilmo::Texte);
    case TImagePlacement::Dupliquer: return Pictogramme(TPictogramme::Dupliquer, t, CouleursQuilmo::Texte);
    case TImagePlacement::Cube: return Pictogramme(TPictogramme::Cad, t, CouleursQuilmo::Texte);
    case TImagePlacement::Ajouter: return Pictogramme(TPictogramme::Ajouter, t, CouleursQuilmo::Accent);
    case TImagePlacement::Valider: return Pictogramme(TPictogramme::Valider, t, CouleursQuilmo::Accent);
    // The remaining pictures are painted below; leaving here before the pixmap is made spares the
    // ready-made ones that work.
    default: break;
    }
    QPixmap pix(t, t);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = t;
    // The stroke grows with the picture but stays at 1.5 or more: size 48 gives 3, while 16 would
    // give 1 and is raised to 1.5. Under size 24 the floor applies.
    QPen pen(CouleursQuilmo::Texte, std::max(1.5, s / 16));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    switch (pImage) {
    case TImagePlacement::Pose: {
        // A square diffuser seen from below with its four slots, and a plus.
        p.setBrush(CouleursQuilmo::AccentClair);
        p.drawRect(QRectF(s * 0.08, s * 0.08, s * 0.62, s * 0.62));
        // Without this the inner square would be filled like the outer one; only its outline is
        // wanted.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(s * 0.24, s * 0.24, s * 0.30, s * 0.30));
        p.setPen(QPen(CouleursQuilmo::Accent, s / 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.78, s * 0.62), QPointF(s * 0.78, s * 0.94));
        p.drawLine(QPointF(s * 0.62, s * 0.78), QPointF(s * 0.94, s * 0.78));
        Q_UNUSED(pTexte);
        break;
    }
    case TImagePlacement::Oreille: {
        QPainterPath ear;
        ear.moveTo(s * 0.35, s * 0.85);
        ear.cubicTo(s * 0.15, s * 0.55, s * 0.2, s * 0.1, s * 0.55, s * 0.1);
        ear.cubicTo(s * 0.85, s * 0.1, s * 0.9, s * 0.45, s * 0.7, s * 0.6);
        ear.cubicTo(s * 0.55, s * 0.7, s * 0.6, s * 0.9, s * 0.45, s * 0.92);
        p.drawPath(ear);
        p.drawArc(QRectF(s * 0.38, s * 0.28, s * 0.3, s * 0.3), 0, 200 * 16);
        break;
    }
    case TImagePlacement::RotationH:
    case TImagePlacement::RotationV:
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This one starts at 30 and spans 280 degrees, leaving a gap on the right; the arrow's tip
        // lands near its start. Both rotations share the picture.
        p.drawArc(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.7), 30 * 16, 280 * 16);
        Fleche(p, QPointF(s * 0.75, s * 0.2), QPointF(s * 0.82, s * 0.36), s * 0.12);
        break;
    case TImagePlacement::InverseLH:
        Fleche(p, QPointF(s * 0.15, s * 0.8), QPointF(s * 0.85, s * 0.8), s * 0.14);
        Fleche(p, QPointF(s * 0.2, s * 0.85), QPointF(s * 0.2, s * 0.12), s * 0.14);
        p.drawRect(QRectF(s * 0.35, s * 0.3, s * 0.45, s * 0.35));
        break;
    case TImagePlacement::Options:
        for (int i = 0; i < 3; ++i) {
            // The three sliders lie at heights 0.22, 0.50 and 0.78, with their knobs stepping
            // right at 0.3, 0.5 and 0.7.
            const double y = s * (0.22 + 0.28 * i);
            p.drawLine(QPointF(s * 0.12, y), QPointF(s * 0.88, y));
            p.setBrush(CouleursQuilmo::Accent);
            p.drawEllipse(QPointF(s * (0.3 + 0.2 * i), y), s * 0.08, s * 0.08);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case TImagePlacement::ZoomPlus:
    case TImagePlacement::ZoomMoins:
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.55, s * 0.55));
        p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.9, s * 0.9));
        // The lens spans 0.1 to 0.65, so its centre is 0.375 and the bar from 0.24 to 0.51 is
        // centred on it. The plus only adds the upright bar.
        p.drawLine(QPointF(s * 0.24, s * 0.375), QPointF(s * 0.51, s * 0.375));
        if (pImage == TImagePlacement::ZoomPlus)
            p.drawLine(QPointF(s * 0.375, s * 0.24), QPointF(s * 0.375, s * 0.51));
        break;
    case TImagePlacement::FlecheDroite: Fleche(p, QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5), s * 0.25); break;
    case TImagePlacement::FlecheGauche: Fleche(p, QPointF(s * 0.9, s * 0.5), QPointF(s * 0.1, s * 0.5), s * 0.25); break;
    case TImagePlacement::FlecheHaut: Fleche(p, QPointF(s * 0.5, s * 0.9), QPointF(s * 0.5, s * 0.1), s * 0.25); break;
    case TImagePlacement::FlecheBas: Fleche(p, QPointF(s * 0.5, s * 0.1), QPointF(s * 0.5, s * 0.9), s * 0.25); break;
    default: break;
    }
    return pix;
}
