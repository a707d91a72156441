#pragma once

// A label that shows a name (a project's, a product family's) in a fixed room: the name is cut
// after its last whole word that fits (or around the product's own name it keeps), shows "…" and
// is shown whole in the tool tip, and is cut again whenever the label is resized. The fitting check admits such a cut; never use it for a
// value.

#include <QString>
#include <QStyledItemDelegate>

class QLabel;

// Dynamic property holding the whole text of a label cut on purpose.
inline constexpr char ProprieteTexteComplet[] = "texteComplet";

// `garde`: the product's own name within `texte` (NomPropreDans), kept whole while the words
// around it are cut (CoupeGardantNom).
void AfficheTexteElide(QLabel* label, const QString& texte, const QString& garde = QString());

// Item views (the project tree): an item whose data RoleNomGarde holds its product's own name is
// cut around that name (CoupeGardantNom) instead of at its end.
inline constexpr int RoleNomGarde = Qt::UserRole + 20;

class TDelegueNomGarde : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text the item shows in `option`'s rectangle.
    QString TexteVu(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
