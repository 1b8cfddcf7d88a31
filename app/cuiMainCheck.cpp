// The warning check of the main controller: which lists hold channels that
// deserve a warning, shown as marks on the tree.
#include "app/cuiMain.h"

#include <string>
#include <vector>

#include "app/iuiTreeM31.h"
#include "core/Globals.h"
#include "core/cmcTick.h"
#include "platform/Form.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/indActiveCell.h"

// The tick is made on the first request and reused by later ones, each calling Start again.
// IsCheckPending is true as long as the tick exists.
void cuiMain::ScheduleCheck()
{
    if (!CheckTick)
        CheckTick = std::make_unique<cmcTick>();
    CheckTick->Start(250);
    WakeTimer();
}

void cuiMain::RunWarningCheck(int32_t* errorCount, int32_t* warningCount)
{
    // Either pointer may be null. The counts are zeroed before the tree test, so a caller without
    // a tree still gets 0.
    if (errorCount)
        *errorCount = 0;
    if (warningCount)
        *warningCount = 0;
    if (!Tree)
        return;
    cmcCellObj cell;
    cmcCellCapsule record;
    indActiveCell object;
    std::vector<std::string> errors, warnings;
    bool lastHadValue = false;
    // Only a line starting with '#' ends the list; an empty line is parsed like the others.
    for (int line = 0;; ++line) {
        std::string text = GTex.GetLine("GI_WarningCheckList", line);
        if (!text.empty() && text[0] == '#')
            break;
        cell.Parse(text.c_str(), nullptr, nullptr);
        // One record serves all entries, so it is cleared before Owner and Cell are set and no
        // flag carries over.
        record.Clear();
        record.Owner = Form;
        record.Cell = &cell;
        // No action: the check only asks, so it schedules no check and marks nothing modified.
        ItemProc(&object, &record, 0);
        lastHadValue = cell.Value != nullptr;
        const char* value = cell.Value ? cell.Value : "";
        // An entry with both flags counts as an error only.
        if (record.Flags & CM_Error) {
            errors.emplace_back(value);
            if (errorCount)
                ++*errorCount;
        } else if (record.Flags & CM_Warning) {
            warnings.emplace_back(value);
            if (warningCount)
                ++*warningCount;
        }
    }
    // The counts are complete by now; returning here leaves only the tree's marks untouched.
    if (!lastHadValue || !Tree)
        return;
    TTreeNodes* nodes = Tree->TreeNodes();
    if (!nodes || nodes->Count() == 0)
        return;
    Tree->ClearOverlays(nodes->Item(0));
    for (int i = nodes->Count() - 1; i >= 0; --i) {
        TTreeNode* node = nodes->Item(i);
        if (node->Level() != 0)
            continue;
        Tree->MarkNodes(node, warnings, 1);
        Tree->MarkNodes(node, errors, 0);
    }
}
