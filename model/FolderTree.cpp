#include "model/FolderTree.h"

#include <algorithm>

FolderNode* FolderNode::AddChild(int tag, const QString& text, int dataInteger)
{
    FChildren.push_back(std::make_unique<FolderNode>(tag, text, dataInteger, this));
    return FChildren.back().get();
}

void FolderNode::RemoveChild(FolderNode* child)
{
    auto it = std::find_if(FChildren.begin(), FChildren.end(),
                           [child](const std::unique_ptr<FolderNode>& p) { return p.get() == child; });
    if (it != FChildren.end())
        FChildren.erase(it);
}

FolderTree::FolderTree() : FRoot(std::make_unique<FolderNode>(0, QString(), -1, nullptr)) {}

void FolderTree::Clear()
{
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
