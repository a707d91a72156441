#pragma once

// The results grid as a Qt table model over TGrilleResultats: the rows hold numbers, a cell's text
// is formatted only when the view asks for it (painted cells), and the view's sort goes to the
// rows' numbers and stays over the refills.

#include "selection/TGrilleResultats.h"

#include <QAbstractTableModel>
#include <QHash>

#include <array>

class QFontMetrics;

class TModeleGrilleResultats : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The number a cell sorts on, for views and tests.
    static constexpr int RoleCle = Qt::UserRole + 1;

    explicit TModeleGrilleResultats(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Recomputes the rows (see TGrilleResultats::Remplit) as one reset of the model.
    ResultatRemplissage Remplit(const QList<int>& pListeIdFam, const TSelection& pSel, TBaseTech& pBase);
    void Vide();
    void SetUnites(const UnitesSelection& pUnites);
    const UnitesSelection& Unites() const { return FUnites; }
    TGrilleResultats& Grille() { return FGrille; }
    const TGrilleResultats& Grille() const { return FGrille; }
    LigneGrille* Ligne(int pRow);

    // How many cell texts were formatted since the last call (a view formats only what it paints).
    int TextesFormates();

    // The header of column pCol broken at its words into lines of at most pLargeur pixels of the
    // header's font (0: as written), so that the column can be narrower than its caption's line.
    void SetLargeurEntete(int pCol, int pLargeur);
    // pTexte's lines broken at their words into lines of at most pLargeur pixels of pFm (a word
    // wider stays whole on its own line).
    static QString CoupeEntete(const QString& pTexte, const QFontMetrics& pFm, int pLargeur);

private:
    TGrilleResultats FGrille;
    UnitesSelection FUnites;
    mutable int FTextesFormates = 0;
    std::array<int, NB_COLONNES_GRILLE> FLargeursEntete{};
    // The product's own name of each family name shown, found once.
    mutable QHash<QString, QString> FNomsGardes;
};
