#include "shell/TImageBouton.h"

#include "shell/CouleursQuilmo.h"

#include <QPainter>
#include <QVariantAnimation>

TImageBouton::TImageBouton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

TImageBouton::TImageBouton(const QString& nom, TPictogramme picto, int taille, QWidget* parent)
    : TImageBouton(parent)
{
    setObjectName(nom);
    SetPictogramme(picto, taille, CouleursQuilmo::Texte);
}

void TImageBouton::SetImage(const QPixmap& image)
{
    FImage = image;
    updateGeometry();
    update();
}

void TImageBouton::SetPictogramme(TPictogramme picto, int taille, const QColor& couleur)
{
    SetImage(Pictogramme(picto, taille, couleur));
}

void TImageBouton::SetOpaciteRepos(double v)
{
    FOpaciteRepos = v;
    update();
}

QSize TImageBouton::sizeHint() const
{
    const QSize s = FImage.isNull() ? QSize(24, 24) : FImage.deviceIndependentSize().toSize();
    // Room to widen without being clipped.
    return s * FElargissement + QSize(4, 4);
}

void TImageBouton::paintEvent(QPaintEvent*)
{
    if (FImage.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double opacite = isEnabled() ? FOpaciteRepos + (1.0 - FOpaciteRepos) * FSurvol : 0.3;
    p.setOpacity(opacite);
    const QSizeF base = FImage.deviceIndependentSize();
    const double f = 1.0 + (FElargissement - 1.0) * FSurvol;
    const QSizeF s = base * f;
    const QRectF cible(QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0), s);
    p.drawPixmap(cible, FImage, QRectF(QPointF(0, 0), FImage.size()));
}

void TImageBouton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (isEnabled())
        AnimeSurvol(1.0);
}

void TImageBouton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    AnimeSurvol(0.0);
}

void TImageBouton::AnimeSurvol(double cible)
{
    if (FAnim)
        FAnim->stop();
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(FSurvol);
    anim->setEndValue(cible);
    anim->setDuration(qRound(200 * std::abs(cible - FSurvol)));
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        FSurvol = v.toDouble();
        update();
    });
    FAnim = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
