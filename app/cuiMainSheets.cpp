// The sheet factory and the position history of the main controller.
#include "app/cuiMain.h"

#include "app/iuiSh_ColCutM31.h"
#include "app/iuiSh_Common.h"
#include "app/iuiTreeM31.h"
#include "core/Globals.h"
#include "platform/Form.h"
#include "platform/Panel.h"
#include "platform/TreeView.h"
#include "sheets/RunItem.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/SplitSheetRef.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

// Builds the sheet shown beside the tree and remembers the cell and scroll position of sheets
// already closed. Opening closes the current sheet first, which files its position at the head of
// a linked history list, then creates the new sheet and looks up its reference in that list. The
// reference string ties it together: it selects the sheet class and is the key that history
// entries are matched by.
cuiSheet* cuiMain::CreateSheet(TWinControl* parent, const char* reference)
{
    SheetRef parts = SplitSheetRef(reference ? reference : "");
    cuiSheet* sheet;
    if (parts.Tag == "St_Common")
        sheet = new iuiSh_Common(parent, nullptr, 0, 0, &GTex, parts.Key.c_str(), TreeImages);
    else if (parts.Tag == "St_ColCut")
        sheet = new iuiSh_ColCutM31(parent, nullptr, 0, 0, &GTex, parts.Key.c_str(), TreeImages);
    else
        sheet = new cuiSheet(parent, nullptr, 0, 0, &GTex, parts.Key.c_str(), TreeImages);
    // The whole reference is the sheet's identity: record key, history key and tree match.
    sheet->SetKey(reference ? reference : "");
    sheet->SetParamText(parts.Args.c_str());
    return sheet;
}

void cuiMain::OpenSheet(const char* referenceText)
{
    // The text may belong to what the close frees.
    const std::string copy = referenceText ? referenceText : "";
    const char* reference = copy.c_str();
    CloseSheet();
    if (!RightPanel)
        return;
    Sheet = CreateSheet(RightPanel, reference);
    int32_t col, row, leftCol, topRow;
    // The lookup comes after CloseSheet, so reopening the sheet that was just showing finds the
    // position saved a moment ago. The cursor is handed over before Rebuild; a sheet without an
    // entry gets no saved cursor.
    if (FindHistory(reference, col, row, leftCol, topRow))
        Sheet->SetSavedCursor(col, row, leftCol, topRow);
    Sheet->Rebuild();
    if (!Form || !Form->Visible() || !Form->Enabled())
        return;
    if (GridHadFocus == 1) {
        cuiGrid* grid = Sheet->GetGrid();
        if (grid && grid->Enabled())
            grid->SetFocus();
    } else if (Tree && Tree->TreeView()) {
        Tree->TreeView()->SetFocus();
    }
}

void cuiMain::CloseSheet()
{
    // Without a showing grid nothing is recorded, and GridHadFocus keeps its value from an earlier
    // close.
    if (Sheet && Sheet->GetGrid() && Sheet->GetGrid()->Showing()) {
        cuiGrid* grid = Sheet->GetGrid();
        auto* entry = new HistoryEntry;
        entry->Key = Sheet->GetKey();
        entry->Col = grid->Col();
        entry->Row = grid->Row();
        entry->LeftCol = grid->LeftCol();
        entry->TopRow = grid->TopRow();
        entry->Next = History;
        History = entry;
        // Keeps one entry per key, newest first. With A, B, C in the list, closing B gives B, A,
        // B, C, and the loop unlinks the second B to leave B, A, C. One removal is enough, as each
        // close adds just one entry.
        for (HistoryEntry* before = entry; before->Next; before = before->Next) {
            if (before->Next->Key == entry->Key) {
                HistoryEntry* old = before->Next;
                before->Next = old->Next;
                FreeHistoryNode(old);
                break;
            }
        }
        // Whether the form keeps its focus on the tree, not whether the tree has
        // it this instant: a question box or a disabled form takes it away.
        bool treeActive = Tree && Tree->TreeView() && Form && Form->IsActiveControl(Tree->TreeView());
        GridHadFocus = treeActive ? 0 : 1;
    }
    delete Sheet;
    Sheet = nullptr;
    WakeTimer();  // it opens the next sheet
}

// The tree's selected cell decides what opens; the newest history entry serves only when there is
// no tree.
void cuiMain::ReopenSheet()
{
    if (!Form || !Form->Visible())
        return;
    if (Tree) {
        RunItem(Tree->SelectedCell(), AC_Enter);
        return;
    }
    if (History)
        OpenSheet(std::string(History->Key).c_str());
}

// Only closes: the position goes into the history, and the timer woken by CloseSheet brings the
// sheet back.
void cuiMain::RebuildSheet()
{
    CloseSheet();
}

bool cuiMain::FindHistory(const char* reference, int32_t& col, int32_t& row, int32_t& leftCol,
                          int32_t& topRow) const
{
    // Cleared first, so a miss or a null reference returns false with all four at zero.
    col = row = leftCol = topRow = 0;
    for (const HistoryEntry* entry = History; entry; entry = entry->Next) {
        if (reference && entry->Key == reference) {
            col = entry->Col;
            row = entry->Row;
            leftCol = entry->LeftCol;
            topRow = entry->TopRow;
            return true;
        }
    }
    return false;
}

int32_t cuiMain::HistoryCount() const
{
    int32_t count = 0;
    for (const HistoryEntry* entry = History; entry; entry = entry->Next)
        ++count;
    return count;
}

void cuiMain::FreeHistoryNode(HistoryEntry* entry)
{
    delete entry;
}
