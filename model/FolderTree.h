#pragma once

// The project browser's folder tree as plain data: the core reads and writes it ("directories.xml")
// and hangs the projects under their folders; the browser page shows it through an adapter.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TProjet;

// Kinds of node, kept in the node's Tag.
constexpr int TagDossier = 1;        // user folder, element "dir"
constexpr int TagDossierSpecial = 2; // special folder, element "dir_spe"
constexpr int TagProjet = 3;         // project, not written to the file

class FolderNode
{
public:
    FolderNode(int tag, const QString& text, int dataInteger, FolderNode* parent)
        : Tag(tag), Text(text), DataInteger(dataInteger), FParent(parent)
    {
    }
    FolderNode(const FolderNode&) = delete;
    FolderNode& operator=(const FolderNode&) = delete;

    int Tag = TagDossier;
    QString Text;
    // A folder's own number, or for a project the number of its folder.
    int DataInteger = 0;
    // The session's project summary of a project node; not owned.
    TProjet* DataObject = nullptr;

    FolderNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    FolderNode* Child(int i) const { return FChildren.at(static_cast<size_t>(i)).get(); }
    bool IsFolder() const { return Tag == TagDossier || Tag == TagDossierSpecial; }

    FolderNode* AddChild(int tag, const QString& text, int dataInteger);
    // Frees the child and everything below it.
    void RemoveChild(FolderNode* child);
    // The child's place among this node's children, -1 when it is not one; at once, without looking
    // through the children: the depth-first walk asks it at every step.
    int IndexOf(const FolderNode* child) const;
    // Takes the child out, alive, with everything below it; nullptr when it is not a child.
    std::unique_ptr<FolderNode> TakeChild(FolderNode* child);
    // Puts a node taken out elsewhere at `index` (clamped) among the children.
    FolderNode* InsertChild(std::unique_ptr<FolderNode> node, int index);
    // True when `other` is this node or lies below it.
    bool Contains(const FolderNode* other) const;
    // The nodes below this one at any depth, kept as nodes come and go: a view of the whole tree
    // takes its rows in one block without walking the tree to count them first.
    int Descendants() const { return FDescendants; }

private:
    // The children's places from `debut` on, after an insertion or a removal there.
    void Renumerote(size_t debut);
    // Adds `n` to the count of this node and of every node above it.
    void AjouteDescendants(int n);

    FolderNode* FParent = nullptr;
    // Its place among its parent's children.
    int FIndex = 0;
    int FDescendants = 0;
    std::vector<std::unique_ptr<FolderNode>> FChildren;
};

class FolderTree
{
public:
    FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // The invisible root: its children are the tree's top-level nodes.
    FolderNode* Root() const { return FRoot.get(); }
    int Count() const { return FRoot->Count(); }
    FolderNode* Item(int i) const { return FRoot->Child(i); }
    bool IsEmpty() const { return FRoot->Count() == 0; }
    void Clear();

    // Adds a node under `parent`, at the top level when `parent` is nullptr.
    FolderNode* AddNode(FolderNode* parent, int tag, const QString& text, int dataInteger);

    // The first folder node (Tag 1 or 2), depth first, whose number is `numero`; nullptr if none.
    FolderNode* FindDossier(int numero) const;
    // Every folder by its number, in one walk: FindDossier for each number at once (a number that
    // two folders carry gives the first one, depth first).
    QHash<int, FolderNode*> IndexDossiers() const;

    // Moves `node` with its sub-tree under `parent` (the top level when nullptr) at `index`
    // (clamped). Refused (nullptr) when `parent` lies inside `node`'s own sub-tree.
    FolderNode* MoveNode(FolderNode* node, FolderNode* parent, int index);
    // The node after `node` in depth-first order; the first top-level node for nullptr.
    FolderNode* Next(const FolderNode* node) const;

private:
    std::unique_ptr<FolderNode> FRoot;
};
