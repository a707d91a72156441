#include "shell/TPageBase.h"

#include "translation/TTranslation.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

TPageBase::TPageBase(const QString& nomForme, QWidget* parent) : QWidget(parent)
{
    setObjectName(nomForme);
    FlyParent = new QWidget(this);
    FlyParent->setObjectName(QStringLiteral("lyParent"));
    // Its texts keep this form's keys wherever the router puts it (the loading page is harvested
    // while it sits in the main window).
    FlyParent->setProperty(ProprieteFormeProprietaire, nomForme);
    // Shown on its own (a page test), the form lays its root out like the page area does.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(FlyParent);
}

TPageBase::~TPageBase() = default;

void TPageBase::FonduEntree()
{
    if (FFondu)
        FFondu->stop();
    const int duree = DureeFonduEntree();
    if (duree <= 0) {
        FlyParent->setGraphicsEffect(nullptr);
        return;
    }
    auto* effet = new QGraphicsOpacityEffect(FlyParent);
    effet->setOpacity(0.0);
    FlyParent->setGraphicsEffect(effet);
    auto* anim = new QPropertyAnimation(effet, "opacity", FlyParent);
    anim->setDuration(duree);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    // The effect goes once the page is opaque: it would keep redirecting every repaint.
    connect(anim, &QPropertyAnimation::finished, FlyParent, [this] { FlyParent->setGraphicsEffect(nullptr); },
            Qt::QueuedConnection);
    FFondu = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
