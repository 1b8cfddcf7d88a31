// One action on a cell: the call record, the item procedure's answer and what
// the sheet does with it; the redraw requests and the sheet's events.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/InplaceEdit.h"
#include "platform/PopupMenu.h"
#include "platform/Tick.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {

// Repeats pause 30, 24, 18, 12 and 6 ms, painting first, then run flat out.
constexpr int RepeatFirstDelay = 30;
// Five steps bring 30 down to 0, and at 0 DoAction skips the painting as well as the pause.
constexpr int RepeatDelayStep = 6;

bool HasCategory(const cmcCellObj* cell)
{
    return cell->Category != 3;
}

bool HasItem(const cmcCellObj* cell)
{
    return cell->Item != 121;
}

// The filter bits are alternatives: one that fits is enough. c is the cell under test and r the
// reference, and the two are not interchangeable, because the category guard looks at r and the
// item guard at c.
bool Matches(const cmcCellObj* c, const cmcCellObj* r, uint32_t filter)
{
    // The category is left out, so cells of different categories match if item and number agree.
    if ((filter & RF_Self) && c->Item == r->Item && c->Number == r->Number)
        return true;
    if ((filter & RF_Category) && c->Category == r->Category)
        return true;
    if ((filter & RF_Item) && c->Item == r->Item)
        return true;
    if ((filter & RF_Number) && c->Number == r->Number && HasCategory(r) && HasItem(c))
        return true;
    // With a reference number of 5, cells numbered 4, 5 and 6 of the same category match.
    if ((filter & RF_Neighbours) && c->Category == r->Category && std::abs(c->Number - r->Number) <= 1 && HasItem(c))
        return true;
    // The reference plays no part here, so its fields may hold anything.
    if ((filter & RF_AllItems) && HasItem(c))
        return true;
    if ((filter & RF_NumberUp) && c->Number >= r->Number && HasCategory(r) && HasItem(c))
        return true;
    if ((filter & RF_NumberDown) && c->Number <= r->Number && HasCategory(r) && HasItem(c))
        return true;
    return false;
}

}  // namespace

void cuiSheet::FillCapsule(int col, int row, cmcCellCapsule* record)
{
    // Clearing comes first because DoAction uses one record for all its passes: requests such as
    // Goto or Repeat from the last answer must not carry over. Code and Operation are left for the
    // caller to set afterwards.
    record->Clear();
    record->Owner = Grid;
    record->Grid = Grid;
    record->Cell = Cell(col, row);
    CellRect = Grid->CellRect(col, row);
    record->CellRect = &CellRect;
    record->Canvas = nullptr;
    record->Marks = Marks;
    record->Base = BaseCapsule.get();
    // The hooks let the item procedure ask for redraws or edits while it runs, without knowing the
    // sheet's type.
    record->OnRedraw = {&cuiSheet::RedrawHook, this};
    record->OnEdit = {&cuiSheet::EditHook, this};
    if (col == Grid->Col() && row == Grid->Row())
        record->Flags |= CM_Current;
    if (Printer)
        record->Flags |= CM_Printing;
    record->SheetKey = GetKey();
    record->Param = ParamText();
    record->Sheet = this;
    // The range is given in cell numbers, not rows, and is read from the first column after the
    // fixed ones. An anchor row numbered 12 and a cursor row numbered 7 give SelFirst 7 and
    // SelLast 12, whichever way the user selected.
    if (StateBits & SB_MultiActive) {
        record->SelFlags |= 1;
        const int first = Grid->FixedCols();
        int32_t anchor = Cell(first, std::clamp(int(AnchorRow), 0, Grid->RowCount() - 1))->Number;
        int32_t cursor = Cell(first, Grid->Row())->Number;
        record->SelFirst = std::min(anchor, cursor);
        record->SelLast = std::max(anchor, cursor);
    }
}

// Runs the item procedure on a cell, and again for as long as it asks for a repeat. The record is
// refilled on each pass, since a jump may have changed the cell and its rectangle.
void cuiSheet::DoAction(int col, int row, int32_t code, int32_t operation, const std::string* text)
{
    if (!Grid || Cells.empty())
        return;
    auto record = std::make_unique<cmcCellCapsule>();
    int delay = RepeatFirstDelay;
    for (bool first = true;; first = false) {
        FillCapsule(col, row, record.get());
        record->Code = code;
        record->Operation = operation;
        // Typed text replaces the action code, and only on the first pass. A repeat that follows
        // runs with the code the procedure asked for and without the text.
        if (first && text) {
            record->InputKind = IM_Text;
            record->Code = 0;
            record->Input = *text;
        }
        // A chooser does not act on its own cells. The procedure gets a copy of the opener's
        // capsule, with Base pointing to the record of the chosen cell, so the opener's capsule
        // itself stays unchanged. Other codes do nothing here.
        if (Mode & SM_Popup) {
            // A list in a chooser hands the chosen cell to the opener's record.
            if ((code == AC_Enter || code == AC_DblClick) && BaseCapsule) {
                auto chosen = std::make_unique<cmcCellCapsule>(*BaseCapsule);
                chosen->Base = record.get();
                chosen->InputKind = IM_Chosen;
                record->Code = 0;
                ItemProcFn(ItemProcObj, chosen.get(), 1);
                chosen.reset();
                if (Parent)
                    Parent->Hide();
            }
            break;
        }
        int8_t result = ItemProcFn(ItemProcObj, record.get(), 1);
        // The position is read back from the grid, so when no cell matches the action simply goes
        // on from wherever the cursor is.
        if (record->Goto) {
            GotoItem(record->GotoCategory, record->GotoItem, record->GotoNumber);
            col = Grid->Col();
            row = Grid->Row();
        }
        if (result == IR_Changed) {
            ClearSelection();
        } else if (result == IR_Edit) {
            // StartEdit may leave no editor, hence the test. The text is set before the selection
            // because the selection's positions refer to it.
            StartEdit(col, row);
            if (Editor) {
                Editor->SetText(record->Display);
                Editor->SetSelStart(record->SelStart);
                Editor->SetSelLength(record->SelLength);
            }
        }
        // Repeat holds the code of the next pass, and zero ends the loop.
        if (record->Repeat == 0)
            break;
        code = record->Repeat;
        if (delay >= 1) {
            Grid->PaintNow();
            Sleep(uint32_t(delay));
            delay = std::max(0, delay - RepeatDelayStep);
        }
    }
    // Only the last pass can ask for a range, as each refill clears the record. Without such a
    // request the old selection is dropped and a new one starts at the cursor.
    if (MultiSelect != MS_None && (record->SelFlags & 2))
        SelectRange(record.get(), col, row);
    else if (Grid) {
        ClearSelection();
        UpdateSelection(Grid->Col(), Grid->Row());
    }
    record.reset();
    EvMan.Send(EV_Menu_Refresh, 0, 0);
}

// The item procedure asked for a range of numbers of the acted cell's item.
void cuiSheet::SelectRange(cmcCellCapsule* record, int col, int row)
{
    ClearSelection();
    const cmcCellObj* acted = Cell(col, row);
    // The anchor goes to the end of the range away from the acted cell. If that cell has number 7
    // and the range is 7 to 12, the anchor is the row holding 12.
    const int32_t farEnd = acted->Number == record->SelFirst ? record->SelLast : record->SelFirst;
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) {
            // Headings and cells of other items stay unmarked, even if their number falls in the
            // range.
            const cmcCellObj* cell = Cell(c, r);
            if (!cell->IsSelectable() || cell->Item != acted->Item)
                continue;
            if (cell->Number >= record->SelFirst && cell->Number <= record->SelLast)
                SetSelected(c, r, true);
            if (cell->Number == farEnd)
                AnchorRow = r;
        }
    StateBits |= SB_MultiActive;
    UpdateLineMarks();
}

void cuiSheet::RedrawMatching(cmcCellCapsule* record, uint32_t filter)
{
    if (!Grid || Cells.empty() || !record || !record->Cell)
        return;
    const cmcCellObj* reference = record->Cell;
    // The row after the last full one is included because it may be partly visible: with top row
    // 10 and 20 visible rows the scan ends at row 30, or at the last row if that comes first.
    const int lastRow = std::min(Grid->RowCount() - 1, Grid->TopRow() + Grid->VisibleRowCount());
    const int lastCol = std::min(Grid->ColCount() - 1, Grid->LeftCol() + Grid->VisibleColCount());
    // Starts at 0 rather than at the top row so that the fixed rows and columns, which stay in
    // view, are covered too.
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c)
            if (Matches(Cell(c, r), reference, filter))
                Grid->InvalidateCell(c, r);
}

void cuiSheet::RedrawHook(void* data, cmcCellCapsule* record, int32_t filter)
{
    static_cast<cuiSheet*>(data)->RedrawMatching(record, uint32_t(filter));
}

void cuiSheet::EditHook(void* data, cmcCellCapsule* record, int32_t flag)
{
    static_cast<cuiSheet*>(data)->EditFromCapsule(record, flag);
}

void cuiSheet::GotoItem(int32_t category, int32_t item, int32_t number)
{
    if (!Grid || Cells.empty())
        return;
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) {
            const cmcCellObj* cell = Cell(c, r);
            // All three values must agree. If no cell has them the cursor does not move.
            if (cell->IsSelectable() && cell->Category == category && cell->Item == item && cell->Number == number) {
                FocusCell(c, r);
                break;
            }
        }
}

void cuiSheet::OnEvent(void* data, datEvent* event)
{
    static_cast<cuiSheet*>(data)->HandleEvent(event);
}

void cuiSheet::HandleEvent(datEvent* event)
{
    if (!Grid || Cells.empty())
        return;
    switch (event->Type) {
    case EV_Sheet_AskPopupCell:
        // The menu's item list identifies the sheet, so one whose menu was not asked about stays
        // silent. While OnSelectCell runs, the answer is the cell being entered, as the grid still
        // reports the old one.
        if (PopupMenu && event->P1 == reinterpret_cast<intptr_t>(PopupMenu->Items()))
            EvMan.AnswerData(m_enteringCell ? m_enteringCell : Cell(Grid->Col(), Grid->Row()), sizeof(cmcCellObj));
        return;
    case EV_Sheet_RedrawAll:
    case EV_Sheet_RedrawCategory:
    case EV_Sheet_RedrawItem:
    case EV_Sheet_RedrawNumber:
    case EV_Sheet_RedrawUpTo:
    case EV_Sheet_RedrawFrom: {
        // A stand-alone cell serves as the pattern to match. It lives on the stack, which is
        // enough because RedrawMatching finishes with it before returning.
        cmcCellObj reference;
        reference.Category = event->Type == EV_Sheet_RedrawCategory ? int32_t(event->P2) : 0;
        reference.Item = event->Type == EV_Sheet_RedrawItem ? int32_t(event->P2) : 0;
        // Relies on the number, up-to and from events having values not below
        // EV_Sheet_RedrawNumber, and the other redraw events lying below it. Reordering them would
        // put the wrong value into the pattern. An up-to event with P2 of 5 redraws the cells
        // numbered 5 or less.
        reference.Number = event->Type >= EV_Sheet_RedrawNumber ? int32_t(event->P2) : -1;
        uint32_t filter = event->Type == EV_Sheet_RedrawAll ? RF_AllItems
                          : event->Type == EV_Sheet_RedrawCategory ? RF_Category
                          : event->Type == EV_Sheet_RedrawItem ? RF_Item
                          : event->Type == EV_Sheet_RedrawNumber ? RF_Number
                          : event->Type == EV_Sheet_RedrawUpTo ? RF_NumberDown
                                                               : RF_NumberUp;
        cmcCellCapsule record;
        record.Cell = &reference;
        RedrawMatching(&record, filter);
        return;
    }
    case EV_Edit_Commit:
        CommitEdit();
        return;
    default:
        return;
    }
}
