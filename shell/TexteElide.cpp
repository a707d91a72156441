#include "shell/TexteElide.h"

#include "shell/TexteCoupe.h"
#include "translation/TTranslation.h"

#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

namespace
{

const char kProprieteGarde[] = "nomGarde";
const char kProprieteRecoupe[] = "recoupeInstalle";

QString Coupe(const QWidget* w, int place, const QString& texte, const QString& garde)
{
    if (!garde.isEmpty())
        return CoupeGardantNom(texte, garde, w->fontMetrics(), place);
    return CoupeTexte(texte, w->fontMetrics(), place, 0, TCoupe::Mot);
}

void Applique(QWidget* w)
{
    const QString complet = w->property(ProprieteTexteComplet).toString();
    const QString garde = w->property(kProprieteGarde).toString();
    QString vu;
    if (auto* champ = qobject_cast<QLineEdit*>(w)) {
        vu = Coupe(w, PlaceTexteChamp(champ), complet, garde);
        champ->setText(vu);
        champ->setCursorPosition(0);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        vu = Coupe(w, label->contentsRect().width(), complet, garde);
        label->setText(vu);
    } else {
        return;
    }
    w->setToolTip(vu == complet || vu == complet.simplified() ? QString() : complet);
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
            Applique(static_cast<QWidget*>(o));
        return false;
    }
};

void Elide(QWidget* w, const QString& texte, const QString& garde)
{
    // Once per widget; a field's own children are no sign of it (findChild cannot tell a class without
    // Q_OBJECT from any QObject).
    if (!w->property(kProprieteRecoupe).toBool()) {
        w->installEventFilter(new Recoupe(w));
        w->setProperty(kProprieteRecoupe, true);
    }
    w->ensurePolished();
    w->setProperty(ProprieteTexteComplet, texte);
    w->setProperty(kProprieteGarde, garde);
    Applique(w);
}

} // namespace

void AfficheTexteElide(QLabel* label, const QString& texte, const QString& garde)
{
    if (!label)
        return;
    // A cut text must not ask its layout for the whole text's width.
    label->setMinimumWidth(1);
    Elide(label, texte, garde);
}

void AfficheTexteElide(QLineEdit* champ, const QString& texte, const QString& garde)
{
    if (champ)
        Elide(champ, texte, garde);
}

void TitreNommant(QLabel* titre, const QString& debut, const QString& nom, int largeur, int lignes)
{
    // Measured in the font its style sheet gives it.
    titre->ensurePolished();
    const QString complet = QStringLiteral("%1 %2").arg(debut, EntreGuillemets(nom));
    const QString vu = CoupeTitreNommant(debut, nom, titre->font(), largeur, lignes);
    titre->setText(vu);
    titre->setProperty(ProprieteTexteComplet, vu == complet ? QVariant() : QVariant(complet));
    titre->setToolTip(vu == complet ? QString() : complet);
}

int PlaceTexteChamp(const QLineEdit* champ)
{
    QStyleOptionFrame opt;
    opt.initFrom(champ);
    opt.rect = champ->rect();
    opt.lineWidth = champ->hasFrame() ? champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, champ) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (champ->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    const QRect r = champ->style()->subElementRect(QStyle::SE_LineEditContents, &opt, champ)
                        .marginsRemoved(champ->textMargins());
    // A field keeps two pixels clear on each side of its text.
    return std::max(0, r.width() - 4);
}

namespace
{

// The style lays out the whole text it is given, to draw it as to measure it: a text far longer than
// any row (a pasted name) is measured on a beginning that is still wider than the row, and drawn as
// what the row shows of it.
constexpr qsizetype kLongueurMesuree = 1000;

QString Debut(const QString& texte)
{
    return texte.size() <= kLongueurMesuree ? texte : texte.left(kLongueurMesuree);
}

} // namespace

int TDelegueNomGarde::Place(const QStyleOptionViewItem& option) const
{
    const QWidget* vue = option.widget;
    QStyle* style = vue ? vue->style() : QApplication::style();
    QStyleOptionViewItem opt = option;
    opt.text = Debut(option.text);
    // The room the style gives the text (no wider than the text itself), less its margins.
    const QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, vue);
    return zone.width() - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1);
}

bool TDelegueNomGarde::EstCoupe(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    return !opt.text.isEmpty() && opt.fontMetrics.horizontalAdvance(Debut(opt.text)) > Place(opt);
}

bool TDelegueNomGarde::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // An item of its own tip keeps it; a cut one gives its whole text.
    if (event && view && event->type() == QEvent::ToolTip && index.data(Qt::ToolTipRole).toString().isEmpty()) {
        if (EstCoupe(option, index))
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                               option.rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QString TDelegueNomGarde::TexteVu(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString garde = index.data(RoleNomGarde).toString();
    if (garde.isEmpty() && opt.text.size() <= kLongueurMesuree)
        return opt.text;
    const int place = Place(opt);
    // As the style cuts it, at a character.
    if (garde.isEmpty())
        return CoupeTexte(opt.text, opt.fontMetrics, place - 4, 0, TCoupe::Caractere);
    if (opt.fontMetrics.horizontalAdvance(Debut(opt.text)) <= place)
        return opt.text;
    // A little less when cut: the style lays the text out and elides again what it finds a pixel too
    // wide.
    return CoupeGardantNom(opt.text, garde, opt.fontMetrics, place - 4);
}

void TDelegueNomGarde::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (index.data(RoleNomGarde).toString().isEmpty() && opt.text.size() <= kLongueurMesuree) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    opt.text = TexteVu(option, index);
    const QWidget* vue = opt.widget;
    (vue ? vue->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, vue);
}

QSize TDelegueNomGarde::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.size() <= kLongueurMesuree || index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    opt.text = Debut(opt.text);
    const QWidget* vue = opt.widget;
    return (vue ? vue->style() : QApplication::style())->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), vue);
}

TNomSurUneLigne::TNomSurUneLigne(QWidget* parent) : TTexteCoupe(parent, TCoupe::Caractere) {}

void TNomSurUneLigne::SetNom(const QString& nom)
{
    SetTexteComplet(nom);
    MesureNom();
}

void TNomSurUneLigne::MesureNom()
{
    // Measured on what a line as wide as the screen shows of it: the cost follows the screen, not
    // the name.
    const QScreen* ecran = screen();
    const int plafond = ecran ? ecran->availableGeometry().width() : 1920;
    const QString vu = CoupeTexte(TexteComplet(), fontMetrics(), plafond, 0, TCoupe::Caractere);
    // Rounded up: a width rounded down has the whole name cut by its last pixel.
    FLargeurNom = std::min(plafond, int(std::ceil(QFontMetricsF(font()).horizontalAdvance(vu))));
    updateGeometry();
}

QSize TNomSurUneLigne::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(FLargeurNom + m.left() + m.right() + 2 * margin(), TTexteCoupe::sizeHint().height());
}

void TNomSurUneLigne::mouseReleaseEvent(QMouseEvent* e)
{
    const bool clic = e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    TTexteCoupe::mouseReleaseEvent(e);
    // Last: what the click does may take this name away.
    if (clic)
        Q_EMIT clicked();
}

void TNomSurUneLigne::changeEvent(QEvent* e)
{
    TTexteCoupe::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        MesureNom();
}
