/*
 * Paints a list of shape records as graphics items, one for each visible record, and turns mouse
 * events into signals that carry scene positions. Peindre rebuilds every item and MetAJourForme
 * refreshes one. Both go through PlaceItem, which stamps the record's index on the item, and
 * FormeSous reads that index back to get from a pointer position to a record. FItems runs parallel
 * to FSource->Formes, with null where no item was made. The scene owns the items, so FItems must
 * be reset whenever the scene is cleared. An item holds a copy of its record, so a changed record
 * shows after one of these two calls.
 */
#include "editing/TVueScene2D.h"

#include "model/TPlacement2D.h"
#include "shell/CouleursQuilmo.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Key of the item data under which PlaceItem stores the record index and FormeSous finds it again.
constexpr int DONNEE_INDEX = 0;

// The result is opaque whatever the top byte of c holds; transparency goes through the items'
// opacity instead.
QColor Rgb(unsigned c)
{
    return QColor::fromRgb(QRgb(0xFF000000u | c));
}

// One record, painted as the record says: a rectangle (some sides stroked, rounded corners), a
// circle, a line along the rectangle's top or left edge, or one of the two pictures.
class TItemForme : public QGraphicsItem
{
public:
    explicit TItemForme(const TForme2D& f) : F(f) {}

    void SetForme(const TForme2D& f)
    {
        // Must come before F changes: boundingRect reads F, and the scene needs the old bounds to
        // erase the old drawing.
        prepareGeometryChange();
        F = f;
        update();
    }

    QRectF boundingRect() const override
    {
        // Half of the stroke lies outside the rectangle, and one more pixel covers the
        // antialiasing. A 100 x 50 shape with a stroke of 2 gets a margin of 3, so bounds of 106 x
        // 56.
        const double m = F.EpaisseurTrait + 1.0;
        return QRectF(0, 0, F.Rect.width(), F.Rect.height()).adjusted(-m, -m, m, m);
    }

    // The outline used for hits: a circle answers inside its ellipse, not in the corners of its
    // rectangle. A line may have no width or no height, so it is widened by 1 px on each side to
    // have an area to hit.
    QPainterPath shape() const override
    {
        QPainterPath p;
        const QRectF r(0, 0, F.Rect.width(), F.Rect.height());
        if (F.Genre == TGenreForme2D::Cercle)
            p.addEllipse(r);
        else if (F.Genre == TGenreForme2D::Ligne)
            p.addRect(r.adjusted(-1, -1, 1, 1));
        else
            p.addRect(r);
        return p;
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r(0, 0, F.Rect.width(), F.Rect.height());
        QPen pen(Rgb(F.CouleurTrait), F.EpaisseurTrait);
        pen.setStyle(F.Trait == TTrait2D::Tirets      ? Qt::DashLine
                     : F.Trait == TTrait2D::Pointille ? Qt::DotLine
                                                      : Qt::SolidLine);
        const bool trait = F.Trait != TTrait2D::Aucun;
        // The two pictures replace the whole drawing: they return before the record's shape, fill
        // and stroke are looked at.
        switch (F.Remplissage) {
        case TRemplissage2D::ModeleFleche: PeintFleche(p, r); return;
        case TRemplissage2D::ModeleOreille: PeintOreille(p, r); return;
        default: break;
        }
        // A default QBrush paints nothing, so an unfilled shape lets what lies under it show
        // through.
        const QBrush fond = F.Remplissage == TRemplissage2D::Couleur ? QBrush(Rgb(F.CouleurFond)) : QBrush();
        if (F.Genre == TGenreForme2D::Ligne) {
            p->setPen(pen);
            // A rectangle without height is a horizontal line; with any height the line runs down
            // the left edge.
            if (r.height() <= 0.0)
                p->drawLine(r.topLeft(), r.topRight());
            else
                p->drawLine(r.topLeft(), r.bottomLeft());
            return;
        }
        if (F.Genre == TGenreForme2D::Cercle) {
            p->setBrush(fond);
            p->setPen(trait ? pen : QPen(Qt::NoPen));
            p->drawEllipse(r);
            return;
        }
        p->setBrush(fond);
        // All sides or none can go in a single call, which is also where rounded corners apply.
        if (!trait || F.CotesTraces == COTES_TOUS) {
            p->setPen(trait ? pen : QPen(Qt::NoPen));
            if (F.RayonCoins > 0)
                p->drawRoundedRect(r, F.RayonCoins, F.RayonCoins);
            else
                p->drawRect(r);
            return;
        }
        // Some sides only: the fill goes first without a pen, then each side whose bit is set is
        // stroked over it.
        p->setPen(Qt::NoPen);
        p->drawRect(r);
        p->setPen(pen);
        if (F.CotesTraces & COTE_HAUT)
            p->drawLine(r.topLeft(), r.topRight());
        if (F.CotesTraces & COTE_BAS)
            p->drawLine(r.bottomLeft(), r.bottomRight());
        if (F.CotesTraces & COTE_GAUCHE)
            p->drawLine(r.topLeft(), r.bottomLeft());
        if (F.CotesTraces & COTE_DROIT)
            p->drawLine(r.topRight(), r.bottomRight());
    }

    // The blow arrow points down; the record's rotation turns it.
    static void PeintFleche(QPainter* p, const QRectF& r)
    {
        p->setPen(Qt::NoPen);
        p->setBrush(CouleursQuilmo::Accent);
        const double w = r.width(), h = r.height();
        QPolygonF fl;
        // On a 100 x 100 rectangle the shaft runs from x 35 to 65 down to y 45, the head widens
        // there to the full width, and the tip is at (50, 100).
        fl << QPointF(w * 0.35, 0) << QPointF(w * 0.65, 0) << QPointF(w * 0.65, h * 0.45) << QPointF(w, h * 0.45)
           << QPointF(w * 0.5, h) << QPointF(0, h * 0.45) << QPointF(w * 0.35, h * 0.45);
        p->drawPolygon(fl);
    }

    static void PeintOreille(QPainter* p, const QRectF& r)
    {
        p->setBrush(Qt::white);
        p->setPen(QPen(CouleursQuilmo::Texte, 1.5));
        // Drawn 1 px inside, so that the 1.5 px stroke stays within the rectangle.
        p->drawEllipse(r.adjusted(1, 1, -1, -1));
        p->setBrush(Qt::NoBrush);
        const QRectF in = r.adjusted(r.width() * 0.3, r.height() * 0.2, -r.width() * 0.25, -r.height() * 0.2);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // one starts at 30 degrees and spans 240.
        p->drawArc(in, 30 * 16, 240 * 16);
        p->drawArc(in.adjusted(in.width() * 0.3, in.height() * 0.3, -in.width() * 0.2, -in.height() * 0.3), 60 * 16,
                   200 * 16);
    }

    TForme2D F;
};

} // namespace

TVueScene2D::TVueScene2D(const QString& pNom, int pVue, QWidget* pParent) : QGraphicsView(pParent)
{
    setObjectName(pNom);
    // FSource still points to the widget's own view here; a view given later to SetSource keeps
    // its own code.
    FSource->Tag = pVue;
    setScene(new QGraphicsScene(this));
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Together with the missing scroll bars and anchor, this keeps the scene's origin in the
    // corner, so that a scene unit is a view pixel.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    // Moves must arrive with no button held too, for Deplace to report hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setTransformationAnchor(QGraphicsView::NoAnchor);
}

TVueScene2D::~TVueScene2D() = default;

void TVueScene2D::SetSource(TVue2D* pVue)
{
    FSource = pVue ? pVue : &FVue;
    // Clearing the scene deletes the items, so these pointers go with it. Nothing of the new view
    // shows until it is painted; null returns to the widget's own view.
    FItems.clear();
    scene()->clear();
}

void TVueScene2D::SetGuides(bool pVisible, double pY, double pX, bool pAligneeH, bool pAligneeV)
{
    FGuides.Visible = pVisible;
    FGuides.Y = pY;
    FGuides.X = pX;
    FGuides.AligneeH = pAligneeH;
    FGuides.AligneeV = pAligneeV;
    // The guides are no items but are drawn in drawForeground, so a repaint is enough.
    viewport()->update();
}

void TVueScene2D::SetTailleCadre(const QSizeF& pTaille)
{
    // Written into the view in use now: after a SetSource, the size has to be set again for the
    // new view.
    FSource->Taille = pTaille;
    setFixedSize(pTaille.toSize());
    scene()->setSceneRect(QRectF(QPointF(0, 0), pTaille));
    setSceneRect(QRectF(QPointF(0, 0), pTaille));
}

void TVueScene2D::PlaceItem(QGraphicsItem* pItem, const TForme2D& f, int pIndex)
{
    pItem->setPos(f.Rect.topLeft());
    // The rotation turns about the middle of the shape, not its top left corner.
    pItem->setTransformOriginPoint(f.Rect.width() / 2, f.Rect.height() / 2);
    pItem->setRotation(f.Rotation);
    pItem->setOpacity(f.Opacite);
    // Later records lie above earlier ones, which is also the order in which FormeSous tries them.
    pItem->setZValue(pIndex);
    pItem->setVisible(f.Visible);
    pItem->setData(DONNEE_INDEX, pIndex);
    const bool lueur = f.Lueur || f.LueurApproche;
    if (lueur) {
        // An effect already there is reused. When both glows are asked for, Lueur wins, with its
        // own colour and a radius of 14 instead of 9.
        auto* effet = dynamic_cast<QGraphicsDropShadowEffect*>(pItem->graphicsEffect());
        if (!effet) {
            effet = new QGraphicsDropShadowEffect();
            effet->setOffset(0, 0);
            pItem->setGraphicsEffect(effet);
        }
        effet->setColor(Rgb(f.Lueur ? COULEUR_LUEUR : COULEUR_LUEUR_APPROCHE));
        effet->setBlurRadius(f.Lueur ? 14 : 9);
    } else if (pItem->graphicsEffect()) {
        pItem->setGraphicsEffect(nullptr);
    }
}

void TVueScene2D::Peindre()
{
    scene()->clear();
    // One slot per record, those skipped below staying null, so that an index means the same in
    // both lists.
    FItems.assign(FSource->Formes.size(), nullptr);
    for (std::size_t i = 0; i < FSource->Formes.size(); ++i) {
        const TForme2D& f = FSource->Formes[i];
        if (!f.Visible)
            continue;
        auto* item = new TItemForme(f);
        PlaceItem(item, f, int(i));
        item->setOpacity(FOpacite);
        scene()->addItem(item);
        FItems[i] = item;
    }
    viewport()->update();
}

void TVueScene2D::SetOpacite(double pOpacite)
{
    if (pOpacite == FOpacite)
        return;
    FOpacite = pOpacite;
    for (QGraphicsItem* item : FItems)
        if (item)
            item->setOpacity(pOpacite);
    viewport()->update();
    Q_EMIT OpaciteChangee(pOpacite);
}

void TVueScene2D::MetAJourForme(int pIndex)
{
    if (pIndex < 0 || pIndex >= int(FSource->Formes.size()))
        return;
    // A different count means that records came or went since the last painting: the indexes no
    // longer match, so everything is rebuilt.
    if (FItems.size() != FSource->Formes.size()) {
        Peindre();
        return;
    }
    const TForme2D& f = FSource->Formes[pIndex];
    auto* item = static_cast<TItemForme*>(FItems[pIndex]);
    // No item was made while the record was invisible; it is made once the record shows. An item
    // whose record turns invisible is kept, and PlaceItem hides it.
    if (!item) {
        if (!f.Visible)
            return;
        item = new TItemForme(f);
        item->setOpacity(FOpacite);
        scene()->addItem(item);
        FItems[pIndex] = item;
    } else {
        item->SetForme(f);
    }
    PlaceItem(item, f, pIndex);
}

int TVueScene2D::FormeSous(const QPointF& pPoint) const
{
    // Topmost first. A shape that takes no click is passed over, so the one below it can answer.
    for (QGraphicsItem* item : scene()->items(pPoint, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        const int i = item->data(DONNEE_INDEX).toInt();
        // The records may have changed since the items were made, so the stored index is checked
        // before use.
        if (i < 0 || i >= int(FSource->Formes.size()))
            continue;
        const TForme2D& f = FSource->Formes[i];
        if (f.Visible && f.HitTest && f.Clic != TClic2D::Aucun)
            return i;
    }
    return -1;
}

int TVueScene2D::NombreItems() const
{
    return int(scene()->items().size());
}

QGraphicsItem* TVueScene2D::Item(int pIndex) const
{
    return pIndex >= 0 && pIndex < int(FItems.size()) ? FItems[pIndex] : nullptr;
}

void TVueScene2D::mousePressEvent(QMouseEvent* e)
{
    // The base class is not called, so the view does no item handling of its own; the receiver
    // decides what a press means.
    Q_EMIT Presse(mapToScene(e->position().toPoint()), e->button(), e->modifiers());
}

void TVueScene2D::mouseMoveEvent(QMouseEvent* e)
{
    Q_EMIT Deplace(mapToScene(e->position().toPoint()), e->buttons());
}

void TVueScene2D::mouseReleaseEvent(QMouseEvent* e)
{
    Q_EMIT Relache(mapToScene(e->position().toPoint()), e->button());
}

void TVueScene2D::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this in place of the second press, so a double click gives Presse once, then
    // DoubleClic.
    Q_EMIT DoubleClic(mapToScene(e->position().toPoint()));
}

void TVueScene2D::leaveEvent(QEvent* e)
{
    QGraphicsView::leaveEvent(e);
    Q_EMIT Quitte();
}

void TVueScene2D::drawForeground(QPainter* p, const QRectF&)
{
    // The frame's grey border.
    p->setPen(QPen(CouleursQuilmo::Inactif, 1));
    p->setBrush(Qt::NoBrush);
    const QSizeF t = FSource->Taille;
    // The half pixel puts the 1 px pen on whole pixels: a frame 200 wide is stroked from 0.5 to
    // 199.5, its outer columns.
    p->drawRect(QRectF(0.5, 0.5, t.width() - 1, t.height() - 1));
    if (!FGuides.Visible)
        return;
    // From here on the guides fade with the drawing; the border above does not.
    p->setOpacity(FOpacite);
    auto trait = [](bool aligne) {
        QPen pen(aligne ? Rgb(COULEUR_GUIDE_ALIGNE) : Rgb(COULEUR_GUIDE), aligne ? 2.0 : 1.0, Qt::DashLine);
        return pen;
    };
    p->setPen(trait(FGuides.AligneeH));
    p->drawLine(QPointF(0, FGuides.Y + 0.5), QPointF(t.width(), FGuides.Y + 0.5));
    p->setPen(trait(FGuides.AligneeV));
    p->drawLine(QPointF(FGuides.X + 0.5, 0), QPointF(FGuides.X + 0.5, t.height()));
}
