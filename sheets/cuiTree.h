#pragma once

#include "sheets/cmcCellList.h"

#include <cstdint>
#include <string>
#include <vector>

class cmcCellObj;
class cmcGTex;
class TImageList;
class TTreeNode;
class TTreeNodes;
class TTreeView;
class TWinControl;
struct datEvent;

// The navigation tree: a tree view built from the sections prefix +
// "_BasicCell" and prefix + "_Body", one parsed cell per node in the node's
// data. It never runs its cells itself; its owner runs the selected one.
// The image list holds four node images, the warning mark (4) and the error
// mark (5); overlay 0 shows the error mark, overlay 1 the warning mark.
class cuiTree {
public:
    // Told just before the tree deletes itself because its parent goes.
    using GoneFunction = void (*)(void* data, cuiTree* tree);

    cuiTree(TWinControl* parent, cmcGTex* gtex, const char* prefix, TImageList* images);
    virtual ~cuiTree();
    cuiTree(const cuiTree&) = delete;
    cuiTree& operator=(const cuiTree&) = delete;

    void Build();
    // The cell of the selected node; none without a view or a selection.
    cmcCellObj* SelectedCell() const;
    // Removes the mark from the node and all below it.
    void ClearOverlays(TTreeNode* node);
    // Marks the node when its value text is listed, and a collapsed node also
    // when any node below it is; returns how many listed nodes the subtree holds.
    int MarkNodes(TTreeNode* node, const std::vector<std::string>& list, int overlay);
    static void OnEvent(void* data, datEvent* event);

    void SetOnGone(GoneFunction function, void* data)
    {
        OnGone = function;
        OnGoneData = data;
    }

    TTreeView* TreeView() const { return View; }
    TTreeNodes* TreeNodes() const { return Nodes; }
    static cmcCellObj* CellOf(const TTreeNode* node);

protected:
    int AddLevel(TTreeNode* parent, const std::string& bodyKey, int firstLine);
    TTreeNode* AddNode(TTreeNode* parent, const std::string& line);

    TWinControl* Parent;
    cmcGTex* GTex;
    std::string Prefix;
    TImageList* Images;
    TTreeView* View;
    TTreeNodes* Nodes;
    cmcCellObj* BasicCell = nullptr;
    cmcCellList CellList;
    GoneFunction OnGone = nullptr;
    void* OnGoneData = nullptr;
};
