#include "shell/TexteElide.h"

#include "selection/TexteCoupe.h"

#include <QEvent>
#include <QLabel>

namespace
{

QString Coupe(const QLabel* label, const QString& texte)
{
    return CoupeTexte(texte, label->fontMetrics(), label->contentsRect().width(), 0, TCoupe::Mot);
}

void Applique(QLabel* label)
{
    const QString complet = label->property(ProprieteTexteComplet).toString();
    const QString vu = Coupe(label, complet);
    label->setText(vu);
    label->setToolTip(vu == complet || vu == complet.simplified() ? QString() : complet);
}

// Cuts the text again at each resize and each change of font.
class Recoupe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            Applique(static_cast<QLabel*>(o));
        return false;
    }
};

} // namespace

void AfficheTexteElide(QLabel* label, const QString& texte)
{
    if (!label)
        return;
    if (!label->findChild<Recoupe*>(QString(), Qt::FindDirectChildrenOnly))
        label->installEventFilter(new Recoupe(label));
    label->ensurePolished();
    label->setProperty(ProprieteTexteComplet, texte);
    // A cut text must not ask its layout for the whole text's width.
    label->setMinimumWidth(1);
    Applique(label);
}
