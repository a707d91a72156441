/*
 * Draws icons from vector strokes on a transparent pixmap, so the same coordinates serve whatever
 * size is asked for. Pictogramme works out the physical pixel size, scales a painter so that a
 * 24-unit box fills the pixmap, and hands it to Dessine, which picks the shape by enum value.
 * Dessine may leave the pen, brush or font changed, which is harmless because the painter serves
 * one icon and is then ended.
 */
#include "shell/Pictogrammes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace
{
// Draws in a 24 x 24 box.
void Dessine(QPainter& p, TPictogramme pic, const QColor& c)
{
    // The width is in box units and grows with the icon: 2 units become 4 pixels in a 48-pixel
    // pixmap.
    QPen trait(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    // There is no default: a value without a case here gives a fully transparent icon.
    switch (pic) {
    case TPictogramme::Accueil: {
        QPainterPath toit;
        toit.moveTo(3, 12);
        toit.lineTo(12, 4);
        toit.lineTo(21, 12);
        p.drawPath(toit);
        p.drawPolyline(QPolygonF{{QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)}});
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    }
    case TPictogramme::Parametres: {
        QPainterPath roue;
        const int dents = 8;
        // Sixteen points, 22.5 degrees apart, alternate between radius 9.5 and 7: i = 0 gives the
        // tip (21.5, 12), i = 1 a hollow, and so on for eight teeth.
        for (int i = 0; i < dents * 2; ++i) {
            const double a = M_PI * 2 * i / (dents * 2);
            const double r = (i % 2 == 0) ? 9.5 : 7.0;
            const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
            if (i == 0)
                roue.moveTo(pt);
            else
                roue.lineTo(pt);
        }
        roue.closeSubpath();
        p.drawPath(roue);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case TPictogramme::Pdf:
    case TPictogramme::Devis: {
        QPainterPath feuille;
        feuille.moveTo(5, 3);
        feuille.lineTo(15, 3);
        feuille.lineTo(19, 7);
        feuille.lineTo(19, 21);
        feuille.lineTo(5, 21);
        feuille.closeSubpath();
        p.drawPath(feuille);
        p.drawPolyline(QPolygonF{{QPointF(15, 3), QPointF(15, 7), QPointF(19, 7)}});
        if (pic == TPictogramme::Pdf) {
            QFont f = p.font();
            // Pixel size follows the painter's scale like the strokes do; a point size would also
            // depend on the device's resolution.
            f.setPixelSize(6);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(5, 11, 14, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        } else {
            for (double y : {10.0, 13.0, 16.0})
                p.drawLine(QPointF(8, y), QPointF(16, y));
        }
        break;
    }
    case TPictogramme::Mail:
        p.drawRoundedRect(QRectF(3, 6, 18, 13), 1.5, 1.5);
        p.drawPolyline(QPolygonF{{QPointF(3.5, 7), QPointF(12, 14), QPointF(20.5, 7)}});
        break;
    case TPictogramme::Cad: {
        const QPointF a(12, 3), b(20, 7.5), c2(20, 16.5), d(12, 21), e(4, 16.5), f(4, 7.5), m(12, 12);
        p.drawPolygon(QPolygonF{{a, b, c2, d, e, f}});
        // The three inner edges join alternate corners of the hexagon to its centre, which makes
        // the outline read as three cube faces.
        p.drawLine(f, m);
        p.drawLine(b, m);
        p.drawLine(m, d);
        break;
    }
    case TPictogramme::Aide: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9, 9.5);
        q.cubicTo(9, 6, 15, 6, 15, 9.5);
        q.cubicTo(15, 12, 12, 11.5, 12, 14.5);
        p.drawPath(q);
        // Filling starts only now: drawPath also fills open paths, so an earlier brush would fill
        // the question mark's curve.
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 17.5), 0.8, 0.8);
        break;
    }
    case TPictogramme::Actions:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        // Set after the ring is drawn, otherwise the ring would be a solid disc and hide the dots.
        p.setBrush(c);
        for (double x : {7.5, 12.0, 16.5})
            p.drawEllipse(QPointF(x, 12), 1.2, 1.2);
        break;
    case TPictogramme::Valider:
        p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{{QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6)}});
        break;
    case TPictogramme::Retour:
        p.drawLine(QPointF(20, 12), QPointF(4, 12));
        p.drawPolyline(QPolygonF{{QPointF(10, 6), QPointF(4, 12), QPointF(10, 18)}});
        break;
    case TPictogramme::Ajouter:
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case TPictogramme::Supprimer:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF{{QPointF(9, 6), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6)}});
        p.drawPolygon(QPolygonF{{QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}});
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case TPictogramme::Dupliquer:
        p.drawRoundedRect(QRectF(8, 8, 12, 13), 1.5, 1.5);
        // The rear sheet is left open where the front one overlaps it, since nothing is filled to
        // hide its lines.
        p.drawPolyline(QPolygonF{{QPointF(5, 16), QPointF(4, 16), QPointF(4, 3), QPointF(16, 3), QPointF(16, 4)}});
        break;
    case TPictogramme::Logo: {
        // A square diffuser seen from below, blowing four jets along the ceiling.
        p.setBrush(c);
        p.drawRoundedRect(QRectF(8, 8, 8, 8), 1, 1);
        // Back to no fill, or the curved jets would be painted as solid shapes.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            // Each turn starts again from the unrotated box; without save and restore the
            // translations and rotations would pile up. The jet is drawn upwards from the centre,
            // so i = 1 sends it to the right.
            p.save();
            p.translate(12, 12);
            p.rotate(90 * i);
            QPainterPath jet;
            jet.moveTo(-3, -6);
            jet.cubicTo(-4, -9, -6, -10, -7, -11.5);
            jet.moveTo(3, -6);
            jet.cubicTo(4, -9, 6, -10, 7, -11.5);
            p.drawPath(jet);
            p.restore();
        }
        break;
    }
    }
}
} // namespace

QPixmap Pictogramme(TPictogramme pic, int taille, const QColor& couleur, qreal ratio)
{
    // Zero, the default, means the application's own ratio, or 1 when no GUI application exists
    // yet.
    if (ratio <= 0)
        ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At least one pixel, because a painter cannot open on an empty pixmap. A size of 15 at ratio
    // 1.5 gives 22.5, rounded to 23.
    const int px = qMax(1, qRound(taille * ratio));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales from the rounded px, not from taille * ratio, so the box fills the pixmap exactly.
    p.scale(px / 24.0, px / 24.0);
    Dessine(p, pic, couleur);
    p.end();
    // Set once painting is over: set earlier, the painter would apply the ratio itself, on top of
    // the scale above.
    pm.setDevicePixelRatio(ratio);
    return pm;
}
