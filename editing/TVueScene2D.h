#pragma once

// One 2D view of the room (top or front) painting the scene's shape records with Qt's graphics
// scene. Scene units are view pixels: no view transform, so the records' rectangles are where the
// shapes show and a pointer position is a record position. A hit goes from the item under the
// pointer to its record, and through the record to its object.

#include "model/u_objets2DQuilmo.h"

#include <QGraphicsView>

#include <vector>

class QGraphicsItem;

class TVueScene2D : public QGraphicsView
{
    Q_OBJECT
    // Opacity of the drawing (the frame's white stays): the fades around a zoom.
    Q_PROPERTY(double opacite READ Opacite WRITE SetOpacite NOTIFY OpaciteChangee)
public:
    // pVue: VUE_DESSUS or VUE_FACE, kept as the records' view code.
    TVueScene2D(const QString& pNom, int pVue, QWidget* pParent = nullptr);
    ~TVueScene2D() override;

    TVue2D& Vue() { return *FSource; }
    const TVue2D& Vue() const { return *FSource; }
    // Paints the records of pVue (a controller's view) instead of the widget's own.
    void SetSource(TVue2D* pVue);
    // The frame's size sets the scale, never the widget's live size.
    void SetTailleCadre(const QSizeF& pTaille);

    // Rebuilds every item from the records.
    void Peindre();
    // Updates the item of one record (place, size, visibility, order) without rebuilding the rest.
    void MetAJourForme(int pIndex);
    // Index of the topmost visible, hit-testable record under pPoint (view pixels); -1 when none.
    int FormeSous(const QPointF& pPoint) const;
    int NombreItems() const;
    // The two guide lines, painted over the shapes: a horizontal one with its top at pY and a
    // vertical one with its left at pX; an aligned line is 2 px purple, else 1 px silver.
    void SetGuides(bool pVisible, double pY, double pX, bool pAligneeH, bool pAligneeV);
    // The item painting record pIndex, null when it paints none (invisible shape).
    QGraphicsItem* Item(int pIndex) const;
    double Opacite() const { return FOpacite; }
    void SetOpacite(double pOpacite);

Q_SIGNALS:
    void Presse(QPointF pPoint, Qt::MouseButton pBouton, Qt::KeyboardModifiers pModifs);
    void Deplace(QPointF pPoint, Qt::MouseButtons pBoutons);
    void Relache(QPointF pPoint, Qt::MouseButton pBouton);
    void DoubleClic(QPointF pPoint);
    void Quitte();
    void OpaciteChangee(double pOpacite);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void drawForeground(QPainter* p, const QRectF& rect) override;

private:
    void PlaceItem(QGraphicsItem* pItem, const TForme2D& pForme, int pIndex);

    TVue2D FVue;
    TVue2D* FSource = &FVue;
    struct
    {
        bool Visible = false;
        double Y = 0, X = 0;
        bool AligneeH = false, AligneeV = false;
    } FGuides;
    std::vector<QGraphicsItem*> FItems; // by record index
    double FOpacite = 1.0;
};
