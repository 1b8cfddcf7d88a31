// The main menu, tool bar and navigation tree as the built-in texts make them,
// with a scripted item procedure that checks, disables and marks a few.
#include <cstdio>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MainMenu.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"
#include "platform/ToolBar.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiMenu.h"
#include "sheets/cuiToolBar.h"
#include "sheets/cuiTree.h"

namespace {

// A record with a nonzero Code reports an action and is only printed; a zero Code is a query,
// answered by adding bits to the cell's State. A record without a cell is left alone.
int8_t DemoItemProc(indActiveCell*, cmcCellCapsule* record, int32_t)
{
    cmcCellObj* cell = record->Cell;
    if (!cell)
        return IR_None;
    if (record->Code) {
        std::printf("item %s [%d] code %d\n", ItemName(cell->Item).c_str(), cell->Number, record->Code);
        return IR_None;
    }
    // Entries of one family share an item, so Number picks the one to check: CL_Menu_View_FontSize
    // is checked at 100 and at no other size. The bits are OR-ed in, which keeps whatever State
    // held before.
    if ((cell->Item == CL_Model && cell->Number == 1) || cell->Item == CL_Menu_View_ToolBar ||
        (cell->Item == CL_Menu_View_FontSize && cell->Number == 100) ||
        (cell->Item == CL_Menu_Port_Com && cell->Number == 1) || (cell->Item == CL_Menu_Com_Speed && cell->Number == 0))
        cell->State |= CS_Checked;
    if (cell->Item == CL_Menu_Clone_Write)
        cell->State |= CS_Disabled;
    if (cell->Item == CL_Menu_File_Recent && cell->Number > 0)
        cell->State |= CS_Hidden;
    // Of the recent files only entry 0 gets a text; entries 1 and up were hidden just above.
    if (cell->Item == CL_Menu_File_Recent && cell->Number == 0) {
        cell->SetText("&1 /home/radio/airband.zcf");
        cell->State |= CS_CaptionSet;
    }
    return IR_None;
}

}  // namespace

int main(int argc, char** argv)
{
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);
    AttachBuiltinTexts();
    // Must come before the first Build and Refresh, or the menu would be made without this
    // procedure's checks and captions.
    SetItemProcImplementation(&DemoItemProc);

    auto* form = new TForm;
    form->SetCaption("Mavrel");
    form->SetBounds(40, 40, 720, 480);
    application.MainForm = form;

    auto* bar = new TMainMenu(form);
    bar->SetAutoHotkeys(maManual);
    cuiMenu menu(form, bar->Items(), &GTex, "GI_Menu_Main");
    menu.Build();
    menu.Refresh(bar->Items());

    cuiToolBar tools(form, &GTex, "GI_ToolBar_Main", nullptr);
    tools.ToolBar()->SetBuiltinIcons(bisToolBar);
    tools.Build();
    tools.Refresh();

    auto* left = new TWinControl(form);
    left->SetParent(form);
    left->SetAlign(alLeft);
    left->SetWidth(220);
    auto* tree = new cuiTree(left, &GTex, "GI_Tree_Main", nullptr);
    tree->TreeView()->SetBuiltinIcons(bisTree);
    tree->Build();
    tree->TreeView()->SetAlign(alClient);
    // The handler holds a copy of the tree pointer, so the tree has to live until Run returns. A
    // selection without a cell prints nothing, and a null Value prints as an empty string because
    // %s must not be given null.
    tree->TreeView()->OnChange = [tree](TTreeNode*) {
        if (cmcCellObj* cell = tree->SelectedCell())
            std::printf("open %s\n", cell->Value ? cell->Value : "");
    };
    TTreeNode* root = tree->TreeNodes()->GetFirstNode();
    tree->ClearOverlays(root);
    std::vector<std::string> warnings = {"[St_ColCut]GI_Sheet_MemoryCH,3,60", "[St_Common]GI_Sheet_Common,0"};
    std::vector<std::string> errors = {"[St_ColCut]GI_Sheet_Recall,10,200"};
    // MarkNodes is handed one top-level node at a time, hence the walk over the siblings. Errors
    // are marked after warnings, so on a node that both lists name the error is applied last.
    for (TTreeNode* top = root; top; top = top->GetNextSibling()) {
        tree->MarkNodes(top, warnings, 1);
        tree->MarkNodes(top, errors, 0);
    }
    tree->TreeView()->SetSelected(tree->TreeNodes()->Item(13));

    form->Show();
    int result = application.Run();
    // Deleted by hand once no more events can arrive and while the application still exists; menu
    // and tools are locals and go when main returns.
    delete tree;
    return result;
}
