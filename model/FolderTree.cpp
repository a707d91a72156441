/*
 * Keeps a tree in which each node owns its children and points back to its parent. A node also
 * stores its place among its siblings and the number of nodes below it, so a change to FChildren
 * must renumber the places from there on and carry the difference up to the root. IndexOf answers
 * from the stored place, and removal, moves and the walk in Next rely on it. FolderTree adds a
 * hidden root, which lets top-level nodes be handled like the others.
 */
#include "model/FolderTree.h"

#include <algorithm>

FolderNode* FolderNode::AddChild(int tag, const QString& text, int dataInteger)
{
    FChildren.push_back(std::make_unique<FolderNode>(tag, text, dataInteger, this));
    FChildren.back()->FIndex = Count() - 1;
    AjouteDescendants(1);
    return FChildren.back().get();
}

void FolderNode::AjouteDescendants(int n)
{
    for (FolderNode* p = this; p; p = p->FParent)
        p->FDescendants += n;
}

void FolderNode::Renumerote(size_t debut)
{
    for (size_t i = debut; i < FChildren.size(); ++i)
        FChildren[i]->FIndex = static_cast<int>(i);
}

void FolderNode::RemoveChild(FolderNode* child)
{
    const int i = IndexOf(child);
    if (i < 0)
        return;
    // Read before the erase, which frees the child: a folder with 3 nodes below it takes 4 off
    // each count above.
    const int partis = 1 + child->FDescendants;
    FChildren.erase(FChildren.begin() + i);
    Renumerote(static_cast<size_t>(i));
    AjouteDescendants(-partis);
}

int FolderNode::IndexOf(const FolderNode* child) const
{
    return child && child->FParent == this ? child->FIndex : -1;
}

std::unique_ptr<FolderNode> FolderNode::TakeChild(FolderNode* child)
{
    const int i = IndexOf(child);
    if (i < 0)
        return nullptr;
    // Moved out first, so that the erase removes an empty slot and the node survives.
    std::unique_ptr<FolderNode> p = std::move(FChildren[static_cast<size_t>(i)]);
    FChildren.erase(FChildren.begin() + i);
    Renumerote(static_cast<size_t>(i));
    AjouteDescendants(-(1 + p->FDescendants));
    p->FParent = nullptr;
    p->FIndex = 0;
    return p;
}

FolderNode* FolderNode::InsertChild(std::unique_ptr<FolderNode> node, int index)
{
    if (!node)
        return nullptr;
    index = std::clamp(index, 0, Count());
    node->FParent = this;
    FolderNode* n = node.get();
    FChildren.insert(FChildren.begin() + index, std::move(node));
    Renumerote(static_cast<size_t>(index));
    AjouteDescendants(1 + n->FDescendants);
    return n;
}

bool FolderNode::Contains(const FolderNode* other) const
{
    for (const FolderNode* n = other; n; n = n->FParent)
        if (n == this)
            return true;
    return false;
}

FolderTree::FolderTree() : FRoot(std::make_unique<FolderNode>(0, QString(), -1, nullptr)) {}

void FolderTree::Clear()
{
    // Frees the old nodes: pointers to them must not be used afterwards.
    FRoot = std::make_unique<FolderNode>(0, QString(), -1, nullptr);
}

FolderNode* FolderTree::AddNode(FolderNode* parent, int tag, const QString& text, int dataInteger)
{
    return (parent ? parent : FRoot.get())->AddChild(tag, text, dataInteger);
}

namespace {
FolderNode* FindDossierBelow(const FolderNode* node, int numero)
{
    for (int i = 0; i < node->Count(); ++i) {
        FolderNode* c = node->Child(i);
        if (c->IsFolder() && c->DataInteger == numero)
            return c;
        if (FolderNode* found = FindDossierBelow(c, numero))
            return found;
    }
    return nullptr;
}
} // namespace

FolderNode* FolderTree::FindDossier(int numero) const
{
    return FindDossierBelow(FRoot.get(), numero);
}

QHash<int, FolderNode*> FolderTree::IndexDossiers() const
{
    QHash<int, FolderNode*> index;
    // The walk meets folders in FindDossier's order; the contains test stops a later duplicate
    // from replacing the first.
    for (FolderNode* n = Next(nullptr); n; n = Next(n))
        if (n->IsFolder() && !index.contains(n->DataInteger))
            index.insert(n->DataInteger, n);
    return index;
}

FolderNode* FolderTree::MoveNode(FolderNode* node, FolderNode* parent, int index)
{
    if (!node || node == FRoot.get() || !node->Parent())
        return nullptr;
    FolderNode* cible = parent ? parent : FRoot.get();
    // Also true when node is its own target. Going on would make the sub-tree its own ancestor.
    if (node->Contains(cible))
        return nullptr;
    // The node is out before the index is applied: moving A to 1 in A, B, C gives B, A, C.
    return cible->InsertChild(node->Parent()->TakeChild(node), index);
}

FolderNode* FolderTree::Next(const FolderNode* node) const
{
    if (!node)
        return FRoot->Count() > 0 ? FRoot->Child(0) : nullptr;
    if (node->Count() > 0)
        return node->Child(0);
    // No child: climbs to the nearest ancestor with a next sibling. The root has no parent, which
    // ends the walk.
    for (const FolderNode* n = node; n && n->Parent(); n = n->Parent()) {
        const FolderNode* p = n->Parent();
        const int i = p->IndexOf(n);
        if (i + 1 < p->Count())
            return p->Child(i + 1);
    }
    return nullptr;
}
