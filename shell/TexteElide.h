#pragma once

// A label that shows a name (a project's, a product family's) in a fixed room: the name is cut
// after its last whole word that fits (or around the product's own name it keeps), shows "…" and
// is shown whole in the tool tip, and is cut again whenever the label is resized. The fitting check admits such a cut; never use it for a
// value.

#include "shell/TexteCoupe.h"

#include <QString>
#include <QStyledItemDelegate>

class QLabel;
class QLineEdit;

// Dynamic property holding the whole text of a label cut on purpose.
inline constexpr char ProprieteTexteComplet[] = "texteComplet";

// `garde`: the product's own name within `texte` (NomPropreDans), kept whole while the words
// around it are cut (CoupeGardantNom).
void AfficheTexteElide(QLabel* label, const QString& texte, const QString& garde = QString());
// The same for a read-only field that shows a name (the placement page's selected terminal).
void AfficheTexteElide(QLineEdit* champ, const QString& texte, const QString& garde = QString());
// A title that names something (debut « nom ») wrapped over at most `lignes` lines of `largeur`
// pixels, the name cut as CoupeTitreNommant cuts it; the whole title is the tool tip of a cut one.
void TitreNommant(QLabel* titre, const QString& debut, const QString& nom, int largeur, int lignes);

// The width a field gives its text: its contents less the margins it keeps around the text.
int PlaceTexteChamp(const QLineEdit* champ);

// Item views (the project trees): an item whose data RoleNomGarde holds its product's own name is
// cut around that name (CoupeGardantNom) instead of at its end; any item cut shows its whole text
// as its tool tip. However long its text, an item costs what its row shows.
inline constexpr int RoleNomGarde = Qt::UserRole + 20;

class TDelegueNomGarde : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The text the item shows in `option`'s rectangle.
    QString TexteVu(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Whether the item's text is cut in `option`'s rectangle.
    bool EstCoupe(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    int Place(const QStyleOptionViewItem& option) const;
};

// A name on one line (a page's title, a summary label, the name on a card or a row) in whatever
// width its layout gives it: cut at a character, by halves, with "…" and the whole name in its tool
// tip, again at each resize. It asks for the name's width, no wider than its screen, and takes less
// without complaint: however long the name, its page is no wider for it.
class TNomSurUneLigne : public TTexteCoupe
{
    Q_OBJECT
public:
    explicit TNomSurUneLigne(QWidget* parent);
    void SetNom(const QString& nom);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void MesureNom();

    int FLargeurNom = 0;
};
