/*
 * Builds small named widgets: labels, image buttons, two styles of push button, line edits and
 * clickable texts, along with pictograms drawn in code. PictoEdition scales strokes defined in a
 * 24 x 24 box onto a transparent pixmap, which ImageNommee can hand to a button. The factories
 * return a bare pointer to a widget that its Qt parent, when given, will free. RetireCarte undoes
 * such a build, wiping the object names before a deferred deletion.
 */
#include "editing/ElementsEdition.h"

#include "shell/CouleursQuilmo.h"
#include "shell/TImageBouton.h"
#include "shell/TexteElide.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace {

// Draws in a 24 x 24 box.
void Dessine(QPainter& p, TPictoEdition pic, const QColor& c)
{
    // The width is in box units and scales with the painter: 1.8 becomes 3.6 at a size of 48. The
    // round cap also makes each drawPoint a round dot.
    QPen trait(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    switch (pic) {
    case TPictoEdition::Dossier: {
        QPainterPath d;
        d.moveTo(2, 6);
        d.lineTo(9, 6);
        d.lineTo(11, 8);
        d.lineTo(22, 8);
        d.lineTo(22, 20);
        d.lineTo(2, 20);
        d.closeSubpath();
        // The fill keeps the hue at alpha 70 of 255, about 27 %, so the full-strength outline
        // still stands out.
        p.setBrush(QColor(c.red(), c.green(), c.blue(), 70));
        p.drawPath(d);
        break;
    }
    case TPictoEdition::Puce:
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 12), 4, 4);
        break;
    case TPictoEdition::Croix:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    case TPictoEdition::Monter:
    case TPictoEdition::Descendre: {
        // Both arrows share one drawing that points up. Descendre turns it half a turn about the
        // centre (12, 12), which moves the tip from (12, 5) to (12, 19); save and restore keep
        // that turn out of later drawing.
        p.save();
        if (pic == TPictoEdition::Descendre) {
            p.translate(12, 12);
            p.rotate(180);
            p.translate(-12, -12);
        }
        p.drawLine(QPointF(12, 20), QPointF(12, 5));
        p.drawPolyline(QPolygonF{{QPointF(6, 11), QPointF(12, 5), QPointF(18, 11)}});
        p.restore();
        break;
    }
    case TPictoEdition::Local:
        // A box seen from above: the top face, three upright edges of 9 units, then the lower
        // edges. The corner at (14, 4) gets no upright because it would be hidden.
        p.drawPolygon(QPolygonF{{QPointF(4, 8), QPointF(14, 4), QPointF(20, 7), QPointF(10, 11)}});
        p.drawLine(QPointF(4, 8), QPointF(4, 17));
        p.drawLine(QPointF(10, 11), QPointF(10, 20));
        p.drawLine(QPointF(20, 7), QPointF(20, 16));
        p.drawPolyline(QPolygonF{{QPointF(4, 17), QPointF(10, 20), QPointF(20, 16)}});
        break;
    case TPictoEdition::Interdit: {
        p.drawRect(QRectF(4, 4, 16, 16));
        p.save();
        p.setClipRect(QRectF(4, 4, 16, 16));
        // Each diagonal climbs from y = 20 to y = 4 and overshoots the square; the clip trims it.
        // At i = -11 it runs from (-7, 20) to (9, 4), and only the part right of x = 4 shows.
        for (int i = -16; i < 24; i += 5)
            p.drawLine(QPointF(4 + i, 20), QPointF(20 + i, 4));
        p.restore();
        break;
    }
    case TPictoEdition::Carte:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        // The circle spans about 4.2 to 19.8 at this height, so a line from 5 to 19 stays inside
        // it.
        p.drawLine(QPointF(5, 7.5), QPointF(19, 7.5));
        p.drawLine(QPointF(5, 16.5), QPointF(19, 16.5));
        break;
    case TPictoEdition::ProjetDefaut:
        p.drawRect(QRectF(5, 6, 9, 15));
        p.drawRect(QRectF(14, 11, 6, 10));
        // Three rows of two windows, at x = 8 and 11 and y = 9, 13 and 17, all within the taller
        // building.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 2; ++k)
                p.drawPoint(QPointF(8 + 3 * k, 9 + 4 * r));
        p.drawLine(QPointF(2, 21), QPointF(22, 21));
        break;
    case TPictoEdition::Nouveau:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case TPictoEdition::Importer:
        p.drawPolyline(QPolygonF{{QPointF(4, 14), QPointF(4, 20), QPointF(20, 20), QPointF(20, 14)}});
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawPolyline(QPolygonF{{QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}});
        break;
    case TPictoEdition::Terminal:
        p.drawRect(QRectF(3, 3, 18, 18));
        p.drawRect(QRectF(7, 7, 10, 10));
        p.drawLine(QPointF(3, 3), QPointF(7, 7));
        p.drawLine(QPointF(21, 3), QPointF(17, 7));
        p.drawLine(QPointF(3, 21), QPointF(7, 17));
        p.drawLine(QPointF(21, 21), QPointF(17, 17));
        break;
    case TPictoEdition::Projets:
        p.drawRect(QRectF(3, 8, 14, 12));
        // Only the visible edges of the rear sheet are traced, since the front one has no fill to
        // cover the rest.
        p.drawPolyline(QPolygonF{{QPointF(6, 8), QPointF(6, 5), QPointF(20, 5), QPointF(20, 17), QPointF(17, 17)}});
        p.drawLine(QPointF(6, 13), QPointF(14, 13));
        p.drawLine(QPointF(6, 16), QPointF(12, 16));
        break;
    }
}

} // namespace

QPixmap PictoEdition(TPictoEdition p, int taille, const QColor& couleur)
{
    // The pixmap holds taille times ratio real pixels but is laid out as taille. With taille 48
    // and ratio 2 it has 96 pixels a side, and the scale below stays 48 / 24 = 2 because the
    // painter already works in logical units.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pix(QSize(taille, taille) * ratio);
    pix.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it must be cleared before the strokes are laid on it.
    pix.fill(Qt::transparent);
    QPainter painter(&pix);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(taille / 24.0, taille / 24.0);
    Dessine(painter, p, couleur);
    return pix;
}

void StyleTexte(QLabel* l, const QString& nom, int points, bool gras, const QColor& couleur)
{
    l->setObjectName(nom);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(gras);
    l->setFont(f);
    // Changing a copy of the label's palette leaves its other colour roles as they were.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, couleur);
    l->setPalette(pal);
}

QLabel* TexteNomme(QWidget* parent, const QString& nom, const QString& texte, int points, bool gras,
                   const QColor& couleur)
{
    auto* l = new QLabel(texte, parent);
    StyleTexte(l, nom, points, gras, couleur);
    return l;
}

TNomSurUneLigne* NomNomme(QWidget* parent, const QString& nom, int points, bool gras, const QColor& couleur)
{
    // Created without text: unlike TexteNomme, the caller has to set it afterwards.
    auto* l = new TNomSurUneLigne(parent);
    StyleTexte(l, nom, points, gras, couleur);
    return l;
}

TImageBouton* ImageNommee(QWidget* parent, const QString& nom, TPictoEdition p, int taille, double repos,
                          const QColor& couleur)
{
    auto* b = new TImageBouton(parent);
    b->setObjectName(nom);
    // The colour is baked into the pixmap here; showing another one takes a new image.
    b->SetImage(PictoEdition(p, taille, couleur));
    b->SetOpaciteRepos(repos);
    return b;
}

TImageBouton* ImageNommee(QWidget* parent, const QString& nom, TPictogramme p, int taille, double repos,
                          const QColor& couleur)
{
    auto* b = new TImageBouton(parent);
    b->setObjectName(nom);
    b->SetPictogramme(p, taille, couleur);
    b->SetOpaciteRepos(repos);
    return b;
}

QPushButton* BoutonAmbre(QWidget* parent, const QString& nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setCursor(Qt::PointingHandCursor);
    // Both colours are filled in by one arg call. darker(110) divides the brightness by 1.1, so
    // hovering darkens the button by about 9 %.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; padding: 6px 18px;"
                                    " font: 11pt 'Arial'; } QPushButton:hover { background: %2; }")
                         .arg(CouleursQuilmo::Accent.name(), CouleursQuilmo::Accent.darker(110).name()));
    return b;
}

QPushButton* BoutonGris(QWidget* parent, const QString& nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setCursor(Qt::PointingHandCursor);
    // %1 serves twice, as text colour and as border colour on hover, so the border takes the
    // text's colour under the mouse.
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                                    " padding: 6px 18px; font: 11pt 'Arial'; } QPushButton:hover { border-color: %1; }")
                         .arg(CouleursQuilmo::Texte.name(), CouleursQuilmo::Inactif.name()));
    return b;
}

void RetireCarte(QWidget* w)
{
    if (!w)
        return;
    // Deletion waits for the event loop, so the card is hidden now to leave the screen at once.
    w->hide();
    // The search covers all descendants. Until the deletion happens they still exist, and a
    // findChild by name could return one of them instead of a new widget bearing the same name.
    for (QObject* o : w->findChildren<QObject*>())
        o->setObjectName(QString());
    w->setObjectName(QString());
    // Deferred so that a button inside the card can ask for its removal: deleting at once would
    // destroy the sender while its signal is still running.
    w->deleteLater();
}

QLineEdit* EditNomme(QWidget* parent, const QString& nom, const QString& invite)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    if (!invite.isEmpty())
        e->setPlaceholderText(invite);
    return e;
}

void TTexteCliquable::mouseReleaseEvent(QMouseEvent* e)
{
    // The release must fall inside the text, so dragging out before letting go cancels the click.
    // The result is worked out before the base handler sees the event.
    const bool clic = e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    QLabel::mouseReleaseEvent(e);
    // Last: what the click does may take this text away.
    if (clic)
        Q_EMIT clicked();
}

void TTexteCliquable::enterEvent(QEnterEvent* e)
{
    // The base handler runs after the signal, so a slot connected to survol must not delete this
    // text directly; the same holds in leaveEvent.
    Q_EMIT survol(true);
    QLabel::enterEvent(e);
}

void TTexteCliquable::leaveEvent(QEvent* e)
{
    Q_EMIT survol(false);
    QLabel::leaveEvent(e);
}

TTexteCliquable* TexteCliquable(QWidget* parent, const QString& nom, const QString& texte, int points, bool gras,
                                const QColor& couleur)
{
    // Font and colour are set here without StyleTexte, so a change to the common text look has to
    // be made in both places.
    auto* l = new TTexteCliquable(texte, parent);
    l->setObjectName(nom);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(gras);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, couleur);
    l->setPalette(pal);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}
