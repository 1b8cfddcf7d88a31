#include "app/iuiTreeM31.h"

#include <cctype>
#include <cstdlib>

#include "core/Globals.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "sheets/SplitSheetRef.h"
#include "sheets/cmcCellObj.h"

iuiTreeM31::iuiTreeM31(TWinControl* parent, cmcGTex* gtex, const char* prefix, TImageList* images)
    : cuiTree(parent, gtex, prefix, images)
{
    EvMan.Subscribe(&iuiTreeM31::OnEvent, this);
}

iuiTreeM31::~iuiTreeM31()
{
    EvMan.Unsubscribe(&iuiTreeM31::OnEvent, this);
}

void iuiTreeM31::OnEvent(void* data, datEvent* event)
{
    auto* tree = static_cast<iuiTreeM31*>(data);
    if (event->Type != EV_Bank_Label || !tree->TreeNodes() || tree->TreeNodes()->Count() == 0)
        return;
    tree->RenameBankNodes(tree->TreeNodes()->Item(0), int32_t(event->P2), event->Data ? event->Text() : "");
}

int32_t iuiTreeM31::RenameBankNodes(TTreeNode* node, int32_t bank, const std::string& caption)
{
    if (!node)
        return 0;
    int32_t renamed = 0;
    cmcCellObj* cell = CellOf(node);
    if (cell && cell->Value) {
        SheetRef parts = SplitSheetRef(cell->Value);
        if (parts.Tag == "St_ColCut" && !parts.Args.empty() &&
            std::isdigit(static_cast<unsigned char>(parts.Args[0])) && std::atoi(parts.Args.c_str()) == bank) {
            node->SetSelectedIndex(node->ImageIndex());
            node->SetText(caption);
            ++renamed;
        }
    }
    for (int i = node->Count() - 1; i >= 0; --i)
        renamed += RenameBankNodes(node->Item(i), bank, caption);
    return renamed;
}
