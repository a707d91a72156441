/*
 * Copies a folder tree into a flat array of rows and answers the view's questions from that array.
 * Remplit walks the tree inside a model reset; the lookups then work by arithmetic on row numbers,
 * which travel in the internal id of the QModelIndex. An index obtained before a fill must not be
 * used after it, since the same number may then stand for another row.
 */
#include "editing/FolderTreeModel.h"

#include "model/FolderTree.h"

void FolderTreeModel::Remplit(const FolderTree& arbre, const QIcon& dossier, const QIcon& projet)
{
    beginResetModel();
    FRangs.clear();
    // One block of the right size: grown by doubling, a hundred thousand rows were copied and their
    // fresh pages touched several times over.
    FRangs.reserve(static_cast<size_t>(arbre.Root()->Descendants()));
    FDossier = dossier;
    FProjet = projet;
    const FolderNode* racine = arbre.Root();
    // The root gets no row of its own: its children form the top level, with parent -1, and take
    // array positions 0 to FHaut - 1.
    FHaut = racine->Count();
    for (int i = 0; i < FHaut; ++i) {
        FolderNode* n = racine->Child(i);
        FRangs.push_back({n, n->Text, -1, i, 0, 0, n->IsFolder()});
    }
    // Each row's children at the end, in turn: the rows are their own queue.
    for (size_t r = 0; r < FRangs.size(); ++r) {
        // Rows are reached by number, not by a kept reference, because push_back may move the
        // array. With A (two children) and B (one child) on top, A and B are rows 0 and 1, A's
        // children 2 and 3, B's child 4: A.premier is 2, B.premier 4.
        const FolderNode* n = FRangs[r].noeud;
        const int nombre = n->Count();
        FRangs[r].premier = static_cast<int>(FRangs.size());
        FRangs[r].nombre = nombre;
        for (int i = 0; i < nombre; ++i) {
            FolderNode* c = n->Child(i);
            FRangs.push_back({c, c->Text, static_cast<int>(r), i, 0, 0, c->IsFolder()});
        }
    }
    endResetModel();
}

const FolderTreeModel::Rang* FolderTreeModel::RangDe(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= FRangs.size())
        return nullptr;
    return &FRangs[index.internalId()];
}

QModelIndex FolderTreeModel::IndexDuRang(int rang) const
{
    if (rang < 0 || static_cast<size_t>(rang) >= FRangs.size())
        return {};
    return createIndex(FRangs[static_cast<size_t>(rang)].ligne, 0, static_cast<quintptr>(rang));
}

QModelIndex FolderTreeModel::IndexDe(const FolderNode* n) const
{
    if (!n)
        return {};
    // A linear search: its cost grows with the number of rows.
    for (size_t r = 0; r < FRangs.size(); ++r)
        if (FRangs[r].noeud == n)
            return IndexDuRang(static_cast<int>(r));
    return {};
}

FolderNode* FolderTreeModel::NoeudDe(const QModelIndex& index) const
{
    const Rang* r = RangDe(index);
    return r ? r->noeud : nullptr;
}

QList<QModelIndex> FolderTreeModel::RangsParents() const
{
    QList<QModelIndex> parents;
    for (size_t r = 0; r < FRangs.size(); ++r)
        if (FRangs[r].nombre > 0)
            parents.append(IndexDuRang(static_cast<int>(r)));
    return parents;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < FHaut ? IndexDuRang(row) : QModelIndex();
    const Rang* p = RangDe(parent);
    if (!p || row >= p->nombre)
        return {};
    // Siblings sit side by side, so an offset is enough; the test against nombre keeps it out of
    // the next node's children.
    return IndexDuRang(p->premier + row);
}

QModelIndex FolderTreeModel::parent(const QModelIndex& index) const
{
    const Rang* r = RangDe(index);
    // A top-level row has parent -1, which IndexDuRang turns into the invalid index Qt expects
    // there.
    return r ? IndexDuRang(r->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return FHaut;
    const Rang* p = RangDe(parent);
    return p && parent.column() == 0 ? p->nombre : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const Rang* r = RangDe(index);
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r->texte;
    case Qt::DecorationRole:
        return r->dossier ? FDossier : FProjet;
    case Qt::UserRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(r->noeud));
    default:
        return {};
    }
}
