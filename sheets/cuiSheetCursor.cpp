// The cursor placement that the build needs. Keyboard and mouse moves, the
// popup menu per cell and the multi-selection build on these.
#include "sheets/cuiSheet.h"

#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"

void cuiSheet::SetCursor(int col, int row)
{
    if (!Grid || (Grid->Col() == col && Grid->Row() == row))
        return;
    StateBits |= SB_SettingCol;
    Grid->SetCol(col);
    StateBits &= ~SB_SettingCol;
    Grid->SetRow(row);
    CursorChanged(Grid->Col(), Grid->Row(), 0);
}

void cuiSheet::FocusCell(int col, int row)
{
    if (!Grid || (Grid->Col() == col && Grid->Row() == row))
        return;
    Grid->MoveColRow(col, row, false, true);
    CursorChanged(Grid->Col(), Grid->Row(), 0);
}

// Stepping by whole selectable cells comes with the key handling; what every
// move ends with is here: back to the first scrolling cells when the cursor
// is at or before the first selectable column or row, so the headings show.
void cuiSheet::Move(int, int)
{
    if (!Grid)
        return;
    if (Grid->Col() <= FirstCol)
        Grid->SetLeftCol(Grid->FixedCols());
    if (Grid->Row() <= FirstRow)
        Grid->SetTopRow(Grid->FixedRows());
}

int cuiSheet::TiedSelectable(int col, int row, int& selectableCol)
{
    for (int c = col; c >= 0; --c) {
        const cmcCellObj* cell = Cell(c, row);
        if (cell->IsSelectable()) {
            selectableCol = c;
            return 1;
        }
        if (!(cell->State & CS_Tied))
            return 0;
    }
    return 0;
}

// Keeps the popup menu in step with the cursor; the menu itself is built once
// the sheet has one. Until then only the cell last considered is kept.
void cuiSheet::CursorChanged(int col, int row, int)
{
    if (Printer || !Grid || Cells.empty())
        return;
    MenuCell = Cell(col, row);
}

void cuiSheet::OnSelectCell(int col, int row, bool& canSelect)
{
    if (StateBits & SB_SettingCol)
        return;
    const clsSheetCellId& slot = Slot(col, row);
    canSelect = slot.Cell->IsSelectable() && (!(StateBits & SB_MultiActive) || (slot.Flags & SF_MayJoin));
}
