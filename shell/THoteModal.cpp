#include "shell/THoteModal.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

THoteModal::THoteModal(QWidget* fenetre) : QWidget(fenetre)
{
    setObjectName(QStringLiteral("lyMenuActions"));
    setFocusPolicy(Qt::StrongFocus);
    hide();
    fenetre->installEventFilter(this);
}

void THoteModal::Couvre()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus();
}

void THoteModal::Prend(QWidget* panneau)
{
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != panneau)
            w->hide();
    if (panneau->parentWidget() != this)
        panneau->setParent(this);
    FPanneau = panneau;
    panneau->adjustSize();
    panneau->show();
    panneau->raise();
}

void THoteModal::Centre()
{
    if (!FPanneau)
        return;
    const QSize s = FPanneau->size();
    FPanneau->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void THoteModal::OverlayShow(QWidget* panneau)
{
    FClicTraversant = false;
    FClicExterieur = false;
    Couvre();
    FCentre = true;
    if (panneau) {
        Prend(panneau);
        Centre();
    }
    if (FAnim)
        FAnim->stop();
    FVoile = 0.0;
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(0.6);
    anim->setDuration(200);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        FVoile = v.toDouble();
        update();
    });
    FAnim = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void THoteModal::MontreSansVoile(QWidget* panneau, const QPoint& position)
{
    if (FAnim)
        FAnim->stop();
    FVoile = 0.0;
    FClicTraversant = false;
    FClicExterieur = false;
    Couvre();
    FCentre = false;
    Prend(panneau);
    QPoint p = position;
    p.setX(qBound(0, p.x(), qMax(0, width() - panneau->width())));
    p.setY(qBound(0, p.y(), qMax(0, height() - panneau->height())));
    panneau->move(p);
    update();
}

void THoteModal::Ferme()
{
    if (FAnim)
        FAnim->stop();
    FVoile = 0.0;
    if (FPanneau)
        FPanneau->hide();
    FPanneau = nullptr;
    FClicTraversant = false;
    FClicExterieur = false;
    const bool etaitOuvert = isVisible();
    hide();
    if (etaitOuvert)
        Q_EMIT Fermeture();
}

void THoteModal::paintEvent(QPaintEvent*)
{
    if (FVoile <= 0.0)
        return;
    QPainter p(this);
    QColor c(Qt::black);
    c.setAlphaF(static_cast<float>(FVoile));
    p.fillRect(rect(), c);
}

void THoteModal::mousePressEvent(QMouseEvent* event)
{
    // A click on a panel's empty part comes up to the layer too: only one outside closes.
    event->accept();
    FClicExterieur = false;
    if (FVerrouille || (FPanneau && FPanneau->isVisible() && FPanneau->geometry().contains(event->position().toPoint())))
        return;
    // Closed at the release, when the whole click can be handed on.
    if (FClicTraversant) {
        FClicExterieur = true;
        return;
    }
    Ferme();
}

void THoteModal::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!FClicExterieur)
        return;
    QWidget* fond = parentWidget();
    const QPointF global = event->globalPosition();
    // Let go over the panel: only closed, nothing under the panel is meant.
    const bool surPanneau = FPanneau && FPanneau->geometry().contains(event->position().toPoint());
    Ferme();
    if (!fond || surPanneau)
        return;
    // The layer now hidden, the click goes to what lies under it, press and release.
    QPointer<QWidget> cible = fond->childAt(fond->mapFromGlobal(global.toPoint()));
    if (!cible)
        return;
    const QPointF local = cible->mapFromGlobal(global);
    QMouseEvent presse(QEvent::MouseButtonPress, local, global, event->button(), event->button(), event->modifiers());
    QCoreApplication::sendEvent(cible, &presse);
    if (!cible)
        return;
    QMouseEvent relache(QEvent::MouseButtonRelease, local, global, event->button(), Qt::NoButton, event->modifiers());
    QCoreApplication::sendEvent(cible, &relache);
}

void THoteModal::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!FVerrouille)
            Ferme();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool THoteModal::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        if (FCentre)
            Centre();
    }
    return QWidget::eventFilter(o, e);
}
