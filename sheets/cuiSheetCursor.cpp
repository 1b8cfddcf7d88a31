// Where the cursor may go and how it gets there: whole selectable cells, the
// neighbour search, tied cells, and the popup menu that follows the cursor.
#include <cstdlib>

#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/PopupMenu.h"
#include "sheets/ItemNames.h"
#include "sheets/clsCellId.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiMenu.h"
#include "sheets/cuiSheet.h"

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The remainder of a negative value is negative in C++, so count is added before a second
// remainder: -1 in a grid of 5 gives 4, and 5 gives 0. The count must not be zero.
int Wrapped(int value, int count)
{
    return ((value % count) + count) % count;
}

}  // namespace

// Moves in two steps, column and then row. The cell at the new column and old row may not be
// selectable, so SB_SettingCol keeps OnSelectCell from judging it, announcing it or building its
// menu. The flag must be down again before the row is set, since that step leads to the real
// target.
void cuiSheet::SetCursor(int col, int row)
{
    if (!Grid || (Grid->Col() == col && Grid->Row() == row))
        return;
    UpdateSelection(col, row);
    StateBits |= SB_SettingCol;
    Grid->SetCol(col);
    StateBits &= ~SB_SettingCol;
    Grid->SetRow(row);
    // Uses the grid's own position rather than the arguments, in case the grid did not accept the
    // move.
    CursorChanged(Grid->Col(), Grid->Row(), 0);
}

// Does the same as SetCursor but in a single grid move, so there is no cell in between to hide
// from OnSelectCell.
void cuiSheet::FocusCell(int col, int row)
{
    if (!Grid || (Grid->Col() == col && Grid->Row() == row))
        return;
    UpdateSelection(col, row);
    Grid->MoveColRow(col, row, false, true);
    CursorChanged(Grid->Col(), Grid->Row(), 0);
}

// Makes the steps one at a time on local variables and moves the real cursor once, at the end. A
// horizontal distance takes precedence: with dx of 2 and dy of 1 it makes two steps sideways and
// none down.
void cuiSheet::Move(int dx, int dy)
{
    if (!Grid || Cells.empty())
        return;
    const int cols = Grid->ColCount(), rows = Grid->RowCount();
    const bool horizontal = dx != 0;
    const int sx = Sign(dx), sy = horizontal ? 0 : Sign(dy);
    const int steps = horizontal ? std::abs(dx) : std::abs(dy);
    const bool popup = Mode & SM_Popup;
    // Only a chooser without scroll bars wraps round, and only for single steps.
    const bool wrap = popup && Grid->ScrollBars() == ssNone && std::abs(dx) <= 1 && std::abs(dy) <= 1;
    int c = Grid->Col(), r = Grid->Row();
    for (int step = 0; step < steps; ++step) {
        bool found = false;
        for (int x = c, y = r;;) {
            x += sx;
            y += sy;
            // Coming back to the starting cell ends the search. Without that test a line with no
            // other selectable cell would loop forever.
            if (wrap) {
                x = Wrapped(x, cols);
                y = Wrapped(y, rows);
                if (x == c && y == r)
                    break;
            } else if (x < 0 || y < 0 || x >= cols || y >= rows) {
                break;
            }
            if (Cell(x, y)->IsSelectable()) {
                c = x;
                r = y;
                found = true;
                break;
            }
        }
        // Nothing straight ahead: the nearest selectable cell of the next
        // column (row) that has one, nearest to where the last move ended.
        if (!found && !popup) {
            if (horizontal) {
                for (int x = c + sx; x >= 0 && x < cols && !found; x += sx)
                    for (int y = 0, best = -1; y < rows; ++y) {
                        if (!Cell(x, y)->IsSelectable())
                            continue;
                        // With the last move at row 6 and selectable rows 2, 5 and 9, the
                        // distances are 4, 1 and 3, so row 5 wins. On a tie the upper row stays,
                        // as only a smaller distance replaces it.
                        if (best < 0 || std::abs(y - MoveMemoryRow) < std::abs(best - MoveMemoryRow)) {
                            best = y;
                            c = x;
                            r = y;
                            found = true;
                        }
                    }
            } else {
                for (int y = r + sy; y >= 0 && y < rows && !found; y += sy)
                    for (int x = 0, best = -1; x < cols; ++x) {
                        if (!Cell(x, y)->IsSelectable())
                            continue;
                        if (best < 0 || std::abs(x - MoveMemoryCol) < std::abs(best - MoveMemoryCol)) {
                            best = x;
                            c = x;
                            r = y;
                            found = true;
                        }
                    }
            }
        }
        // Updated after each step, so the next step measures from where this one ended, even if it
        // found nothing and stayed put.
        MoveMemoryCol = c;
        MoveMemoryRow = r;
    }
    if (dx != 0 || dy != 0)
        SetCursor(c, r);
    // At or before the first selectable column or row the headings show.
    if (Grid->Col() <= FirstCol)
        Grid->SetLeftCol(Grid->FixedCols());
    if (Grid->Row() <= FirstRow)
        Grid->SetTopRow(Grid->FixedRows());
}

int cuiSheet::CellAt(int x, int y, bool testOnly)
{
    if (!Grid || Cells.empty())
        return 0;
    int col = -1, row = -1;
    Grid->MouseToCell(x, y, col, row);
    if (col < 0 || row < 0)
        return 0;
    // The second col receives the result: a click on a tied cell counts as a click on the
    // selectable cell to its left.
    if (!Cell(col, row)->IsSelectable() && !TiedSelectable(col, row, col))
        return 0;
    if (!testOnly)
        SetCursor(col, row);
    return 1;
}

// Walks left for as long as cells are tied. If columns 3 and 4 are tied and column 2 is
// selectable, a start at 4 gives 2. A cell that is neither selectable nor tied ends the walk with
// 0.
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

// The popup menu follows the cursor cell's popup-menu key, built only when
// the key changes; with the keyboard focus elsewhere it is left alone.
void cuiSheet::CursorChanged(int col, int row, int force)
{
    if (Printer || !Grid || Cells.empty() || !PopupMenu || !Grid->Focused())
        return;
    const cmcCellObj* cell = Cell(col, row);
    // OnSelectCell and SetCursor may both report the same move; the second report stops here.
    if (cell == MenuCell && !force)
        return;
    MenuCell = cell;
    const char* key = cell->PopupMenuName();
    // A cell without a key keeps the menu of the cell before it, unless the call is forced. The
    // refresh is still sent, because the entries' states depend on the cell and not just on the
    // key.
    if ((!key || MenuName == key) && !force) {
        EvMan.Send(EV_Menu_Refresh, 0, 0);
        return;
    }
    MenuName = key ? key : "";
    // The old menu goes before the new one is made, as both work on the same popup item list.
    Menu.reset();
    EvMan.Send(EV_Menu_ClearSub, 0, CL_Menu_Edit_Top);
    if (key) {
        Menu = std::make_unique<cuiMenu>(Grid, PopupMenu->Items(), GTex, key, &cuiSheet::OnPopupItemClick, this);
        Menu->Build();
        EvMan.SendText(EV_Menu_BuildSub, reinterpret_cast<intptr_t>(Menu.get()), CL_Menu_Edit_Top, key);
    }
    EvMan.Send(EV_Menu_Refresh, 0, 0);
}

void cuiSheet::OnSelectCell(int col, int row, bool& canSelect)
{
    ClearStatusText();
    if (!(StateBits & SB_SettingCol)) {
        const clsSheetCellId& slot = Slot(col, row);
        // During a multi-selection a cell must be selectable and also be flagged as one that may
        // join.
        canSelect = slot.Cell->IsSelectable() && (!(StateBits & SB_MultiActive) || (slot.Flags & SF_MayJoin));
        if (col != Grid->Col() || row != Grid->Row()) {
            clsCellId id;
            slot.Cell->GetId(id);
            EvMan.PostData(EV_Sheet_CellSelected, &id, sizeof id);
        }
        // The grid moves its cursor only after this answer; the entries'
        // states are asked for now and must be the ones of the cell it goes to.
        m_enteringCell = canSelect ? slot.Cell.get() : nullptr;
        CursorChanged(col, row, 0);
        m_enteringCell = nullptr;
        UpdateSelection(col, row);
    }
    // Runs for the in-between cell of SetCursor too, so any cursor move closes the editor.
    EndEdit(1);
}
