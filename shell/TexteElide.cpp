#include "shell/TexteElide.h"

#include "selection/TexteCoupe.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStyle>

namespace
{

const char kProprieteGarde[] = "nomGarde";

QString Coupe(const QLabel* label, const QString& texte, const QString& garde)
{
    if (!garde.isEmpty())
        return CoupeGardantNom(texte, garde, label->fontMetrics(), label->contentsRect().width());
    return CoupeTexte(texte, label->fontMetrics(), label->contentsRect().width(), 0, TCoupe::Mot);
}

void Applique(QLabel* label)
{
    const QString complet = label->property(ProprieteTexteComplet).toString();
    const QString vu = Coupe(label, complet, label->property(kProprieteGarde).toString());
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

void AfficheTexteElide(QLabel* label, const QString& texte, const QString& garde)
{
    if (!label)
        return;
    if (!label->findChild<Recoupe*>(QString(), Qt::FindDirectChildrenOnly))
        label->installEventFilter(new Recoupe(label));
    label->ensurePolished();
    label->setProperty(ProprieteTexteComplet, texte);
    label->setProperty(kProprieteGarde, garde);
    // A cut text must not ask its layout for the whole text's width.
    label->setMinimumWidth(1);
    Applique(label);
}

QString TDelegueNomGarde::TexteVu(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString garde = index.data(RoleNomGarde).toString();
    if (garde.isEmpty())
        return opt.text;
    const QWidget* vue = opt.widget;
    QStyle* style = vue ? vue->style() : QApplication::style();
    // The room the style gives the text (no wider than the text itself), less its margins.
    const QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, vue);
    const int place = zone.width() - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1);
    if (opt.fontMetrics.horizontalAdvance(opt.text) <= place)
        return opt.text;
    // A little less when cut: the style lays the text out and elides again what it finds a pixel too
    // wide.
    return CoupeGardantNom(opt.text, garde, opt.fontMetrics, place - 4);
}

void TDelegueNomGarde::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(RoleNomGarde).toString().isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = TexteVu(option, index);
    const QWidget* vue = opt.widget;
    (vue ? vue->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, vue);
}
