/*
 * Puts a full-size help picture over a host widget and takes it away on a click. FichierAide
 * chooses the file, AfficheAide lends FlyParent to the host and fades it in, and the click filter
 * leads to imgAideClick, which fades it out. At the end of that fade the overlay returns to this
 * form. FlyParent's current parent is the state that Affichee relies on.
 */
#include "shell/TfrmAide.h"

#include "model/TSysteme.h"

#include <QEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

QString FichierAide(int pFormActuelle, bool menuActionsVisible, int langue)
{
    const char* nom = nullptr;
    switch (pFormActuelle) {
    case 1: nom = "FrmNouveauOuvrir%1.png"; break;
    case 2: nom = "FrmProjet%1.png"; break;
    case 3: nom = "FrmOuvrir%1.png"; break;
    case 7: nom = "FrmLocal%1.png"; break;
    // Page 8 has two pictures, chosen by the actions menu: with the menu visible and language 1
    // the result is "FrmSelectionSimple_Terminal_FR.png", without it "FrmSaisieTerminaux_FR.png".
    case 8: nom = menuActionsVisible ? "FrmSelectionSimple_Terminal%1.png" : "FrmSaisieTerminaux%1.png"; break;
    case 9: nom = "FrmSelectionSimple%1.png"; break;
    case 11: nom = "FrmSelectionEtendue%1.png"; break;
    case 13: nom = "FrmGestionBatiment%1.png"; break;
    case 14: nom = "FrmGestionLocal%1.png"; break;
    case 16: nom = "FrmSaisieInterdits%1.png"; break;
    default: return QString();
    }
    return QString::fromLatin1(nom).arg(langue == 1 ? QStringLiteral("_FR") : QStringLiteral("_EN"));
}

namespace
{
// A click anywhere on the picture closes the overlay.
class FiltreClic : public QObject
{
public:
    FiltreClic(TfrmAide* aide) : QObject(aide), FAide(aide) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            // Returning true consumes the release, so neither the clicked widget nor its parents
            // handle it; other events pass through.
            FAide->imgAideClick();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    TfrmAide* FAide;
};
} // namespace

TfrmAide::TfrmAide(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAide"));
    FlyParent = new QWidget(this);
    FlyParent->setObjectName(QStringLiteral("lyParent"));
    auto* l = new QVBoxLayout(FlyParent);
    l->setContentsMargins(0, 0, 0, 0);
    auto* rectFondAide = new QWidget(FlyParent);
    rectFondAide->setObjectName(QStringLiteral("rectFondAide"));
    rectFondAide->setStyleSheet(QStringLiteral("#rectFondAide { background: white; }"));
    auto* lf = new QVBoxLayout(rectFondAide);
    lf->setContentsMargins(0, 0, 0, 0);
    FimgAide = new QLabel(rectFondAide);
    FimgAide->setObjectName(QStringLiteral("imgAide"));
    FimgAide->setAlignment(Qt::AlignCenter);
    FimgAide->setScaledContents(false);
    lf->addWidget(FimgAide);
    l->addWidget(rectFondAide);
    auto* filtre = new FiltreClic(this);
    FlyParent->installEventFilter(filtre);
    FimgAide->installEventFilter(filtre);
    rectFondAide->installEventFilter(filtre);
    FlyParent->hide();
}

bool TfrmAide::AfficheAide(int pFormActuelle, QWidget* lyFond, bool menuActionsVisible)
{
    // Cleared before the checks, so a call that returns false leaves no earlier page's picture in
    // the label.
    FimgAide->clear();
    if (!SystemeCourant || !lyFond)
        return false;
    const QString nom = FichierAide(pFormActuelle, menuActionsVisible, SystemeCourant->CurrentLanguage());
    if (nom.isEmpty())
        return false;
    QPixmap image(SystemeCourant->PathAide() + nom);
    if (image.isNull())
        return false;
    // setParent hides the widget, which is why show must follow; raise then places it above its
    // siblings in the host.
    FlyParent->setParent(lyFond);
    FlyParent->setGeometry(lyFond->rect());
    // The proportions are kept: a 1000 x 500 picture over an 800 x 600 host becomes 800 x 400,
    // centred on the white background.
    FimgAide->setPixmap(image.scaled(lyFond->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    FlyParent->show();
    FlyParent->raise();
    Fondu(0.0, 1.0, false);
    return true;
}

void TfrmAide::imgAideClick()
{
    if (Affichee())
        Fondu(1.0, 0.0, true);
}

bool TfrmAide::Affichee() const
{
    return FlyParent->parentWidget() != this && FlyParent->isVisible();
}

void TfrmAide::Fondu(double de, double a, bool fermer)
{
    // The running fade is stopped before its effect is replaced, since setGraphicsEffect deletes
    // the old one. A fade stopped midway does not emit finished, so its closing step is not run.
    if (FAnimation)
        FAnimation->stop();
    auto* effet = new QGraphicsOpacityEffect(FlyParent);
    effet->setOpacity(de);
    FlyParent->setGraphicsEffect(effet);
    auto* anim = new QPropertyAnimation(effet, "opacity", FlyParent);
    anim->setDuration(250);
    anim->setStartValue(de);
    anim->setEndValue(a);
    // Queued, so that the effect is deleted from the event loop and not while the animation that
    // drives it is still ending.
    connect(anim, &QPropertyAnimation::finished, this, [this, fermer] {
        FlyParent->setGraphicsEffect(nullptr);
        if (fermer) {
            // Back to its own form: the main window is as it was.
            FlyParent->hide();
            FlyParent->setParent(this);
        }
    }, Qt::QueuedConnection);
    FAnimation = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
