#include "sheets/cuiTree.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"
#include "sheets/IndentedBody.h"
#include "sheets/cmcCellObj.h"

cuiTree::cuiTree(TWinControl* parent, cmcGTex* gtex, const char* prefix, TImageList* images)
    : Parent(parent), GTex(gtex), Prefix(prefix ? prefix : ""), Images(images)
{
    View = new TTreeView(parent);
    View->SetParent(parent);
    Nodes = View->Items();
    View->SetImages(images);
    View->SetReadOnly(true);
    EvMan.Subscribe(&cuiTree::OnEvent, this);
}

cuiTree::~cuiTree()
{
    EvMan.Unsubscribe(&cuiTree::OnEvent, this);
    if (View) {
        View->Hide();
        delete View;
        View = nullptr;
        Nodes = nullptr;
    }
    CellList.Clear();
    delete BasicCell;
}

cmcCellObj* cuiTree::CellOf(const TTreeNode* node)
{
    return node ? static_cast<cmcCellObj*>(node->Data()) : nullptr;
}

void cuiTree::Build()
{
    auto* basic = new cmcCellObj;
    basic->Parse(GTex->GetText(Prefix + "_BasicCell").c_str(), nullptr, nullptr);
    delete BasicCell;
    BasicCell = basic;
    if (BasicCell->Font) {
        TFont font = View->Font();
        CopyFont(&font, BasicCell->Font);
        View->SetFont(font);
    }
    View->SetColor(BasicCell->Color);
    AddLevel(nullptr, Prefix + "_Body", 0);
    if (TTreeNode* first = Nodes->Item(0))
        first->Expand(false);
    // The image list has no overlays of its own; the view maps them.
    View->SetOverlay(0, 5);
    View->SetOverlay(1, 4);
    View->SetHideSelection(false);
}

int cuiTree::AddLevel(TTreeNode* parent, const std::string& bodyKey, int firstLine)
{
    return AddBodyLevel(*GTex, bodyKey, firstLine, parent,
                        [&](TTreeNode* at, const std::string& line) { return AddNode(at, line); });
}

TTreeNode* cuiTree::AddNode(TTreeNode* parent, const std::string& line)
{
    auto* cell = new cmcCellObj;
    CellList.Add(cell);
    cell->Parse(BodyLineCellText(line).c_str(), nullptr, BasicCell);
    TTreeNode* node = Nodes->AddChildObject(parent, cell->GetText(), cell);
    node->SetImageIndex(cell->ImageIndex);
    node->SetSelectedIndex(cell->ImageIndex);
    return node;
}

cmcCellObj* cuiTree::SelectedCell() const
{
    if (!View)
        return nullptr;
    return CellOf(View->Selected());
}

void cuiTree::ClearOverlays(TTreeNode* node)
{
    if (!node)
        return;
    node->SetOverlayIndex(-1);
    for (int i = 0; i < node->Count(); ++i)
        ClearOverlays(node->Item(i));
}

int cuiTree::MarkNodes(TTreeNode* node, const std::vector<std::string>& list, int overlay)
{
    if (!node)
        return 0;
    cmcCellObj* cell = CellOf(node);
    bool own = false;
    if (cell) {
        std::string value = cell->Value ? cell->Value : "";
        own = std::find(list.begin(), list.end(), value) != list.end();
    }
    int count = own ? 1 : 0;
    for (int i = node->Count() - 1; i >= 0; --i)
        count += MarkNodes(node->Item(i), list, overlay);
    if (own || (count > 0 && !node->Expanded()))
        node->SetOverlayIndex(overlay);
    return count;
}

void cuiTree::OnEvent(void* data, datEvent* event)
{
    auto* tree = static_cast<cuiTree*>(data);
    if (event->Type != EV_ControlGone || !tree->Parent || event->P2 != reinterpret_cast<intptr_t>(tree->Parent))
        return;
    // Whoever keeps the tree learns first that it is going.
    if (tree->OnGone)
        tree->OnGone(tree->OnGoneData, tree);
    delete tree;
}

