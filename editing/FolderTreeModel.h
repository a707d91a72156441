#pragma once

// The browser's folder tree as its view shows it: a picture of the tree taken at each fill, every
// row in one block. The rows go breadth first, so that a node's children are consecutive rows: a
// hundred thousand projects cost no allocation each, and the view never reads the live tree, which
// may change (a folder deleted, a project moved) before the next fill.

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>

#include <vector>

class FolderNode;
class FolderTree;

class FolderTreeModel : public QAbstractItemModel
{
public:
    using QAbstractItemModel::QAbstractItemModel;

    // The view's rows become the tree's, each with the icon of its kind.
    void Remplit(const FolderTree& arbre, const QIcon& dossier, const QIcon& projet);
    // The row that stood for `n` at the last fill; invalid when none did. The node is compared, never
    // read: it may be gone.
    QModelIndex IndexDe(const FolderNode* n) const;
    // The node the row stood for at the last fill: to compare or to hand back to the tree's owner.
    FolderNode* NoeudDe(const QModelIndex& index) const;
    // The rows that have rows below them.
    QList<QModelIndex> RangsParents() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // The text, the icon, and under Qt::UserRole the node as a number.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Rang
    {
        FolderNode* noeud;
        QString texte;
        int parent;  // -1 at the top level
        int ligne;   // its place among its parent's rows
        int premier; // its first child's row
        int nombre;  // its children
        bool dossier;
    };
    const Rang* RangDe(const QModelIndex& index) const;
    QModelIndex IndexDuRang(int rang) const;

    std::vector<Rang> FRangs;
    // The top-level rows are the first ones.
    int FHaut = 0;
    QIcon FDossier;
    QIcon FProjet;
};
