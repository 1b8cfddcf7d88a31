// The in-place editor over a cell, and the multi-selection by cell or line.
#include <algorithm>

#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/InplaceEdit.h"
#include "platform/Keys.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {
constexpr int EditorMaxLength = 1024;
}

void cuiSheet::StartEdit(int col, int row)
{
    if (!Grid)
        return;
    if (!Editor) {
        Editor = new TInplaceEdit(Grid);
        Editor->Hide();
        Editor->SetParent(Grid->Parent());
        Editor->SetMaxLength(EditorMaxLength);
        Editor->OnExit = [this] { CommitEdit(); };
        Editor->OnKeyDown = [this](uint16_t& key, TShiftState shift) { OnEditorKeyDown(key, shift); };
    }
    ClearSelection();
    FocusCell(col, row);
    TRect rect = Grid->CellRect(col, row);
    rect.Left += Grid->Left();
    rect.Right += Grid->Left();
    rect.Top += Grid->Top();
    rect.Bottom += Grid->Top();
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top - 1;
    if (width < 1 || height < 1)
        return;
    m_editCellRect = Grid->CellRect(col, row);
    const cmcCellObj* cell = Cell(col, row);
    TFont font = Grid->Font();
    ApplyCellFont(cell, &font);
    Editor->SetFont(font);
    TCanvas* canvas = Grid->Canvas();
    canvas->Font = font;
    const int textHeight = canvas->TextHeight("A");
    int top = rect.Top, editHeight = height;
    if (height > textHeight) {
        editHeight = textHeight;
        switch (cell->VAlign()) {
        case 1: top = rect.Top + (rect.Bottom - rect.Top - textHeight) / 2; break;
        case 2: top = rect.Bottom - textHeight - 1; break;
        default: break;
        }
    }
    Editor->SetBounds(rect.Left, top, width, editHeight);
    Editor->ClearUndo();
    Editor->Show();
    if (Editor->Showing())
        Editor->SetFocus();
    EditCol = col;
    EditRow = row;
}

void cuiSheet::EndEdit(int flag)
{
    if (!Editor)
        return;
    if (flag == 1 && Editor->Showing() && Grid && Grid->Showing()) {
        Grid->SetFocus();
        // A window without the activation moves no focus; commit all the same.
        if (Editor->Visible() && Editor->OnExit)
            CommitEdit();
    }
    Editor->Hide();
}

void cuiSheet::CommitEdit()
{
    if (!Editor || !Editor->Visible() || m_committing)
        return;
    m_committing = true;
    std::string text = Editor->Text();
    DoAction(EditCol, EditRow, AC_Enter, 0, &text);
    m_committing = false;
    EndEdit(0);
}

void cuiSheet::EditFromCapsule(cmcCellCapsule* record, int32_t flag)
{
    if (!Grid || !record || flag != 0 || record->Cell != Cell(Grid->Col(), Grid->Row()))
        return;
    StartEdit(Grid->Col(), Grid->Row());
    if (Editor) {
        Editor->SetText(record->Display);
        Editor->SetSelStart(record->SelStart);
        Editor->SetSelLength(record->SelLength);
    }
}

void cuiSheet::OnEditorKeyDown(uint16_t& key, TShiftState shift)
{
    ClearStatusText();
    if (!Editor || !Editor->Visible())
        return;
    switch (key) {
    case VK_RETURN:
        EndEdit(1);
        break;
    case VK_UP:
    case VK_DOWN:
        EndEdit(1);
        Move(0, key == VK_UP ? -1 : 1);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        EndEdit(1);
        uint16_t gridKey = key;
        OnKeyDown(gridKey, shift);
        break;
    }
    case VK_ESCAPE: {
        // Closed without the commit that the focus loss would bring.
        auto onExit = std::move(Editor->OnExit);
        Editor->OnExit = nullptr;
        EndEdit(1);
        Editor->OnExit = std::move(onExit);
        break;
    }
    default:
        return;
    }
    key = 0;
}

void cuiSheet::UpdateSelection(int col, int row)
{
    if (!Grid || Cells.empty())
        return;
    const int c = Grid->Col(), r = Grid->Row();
    const bool extend = (GetShiftState() & ssShift) || (StateBits & SB_MouseHeld);
    const bool joinable = ((MultiSelect != MS_None && (col != c || row != r)) || (StateBits & SB_MultiActive)) &&
                          (Slot(c, r).Flags & SF_MayJoin) && (Slot(col, row).Flags & SF_MayJoin);
    if (!(joinable && extend && AnchorCol >= 0 && AnchorRow >= 0)) {
        AnchorCol = col;
        AnchorRow = row;
    }
    if (extend && joinable) {
        const int left = std::min({int(AnchorCol), c, col}), right = std::max({int(AnchorCol), c, col});
        const int top = std::min({int(AnchorRow), r, row}), bottom = std::max({int(AnchorRow), r, row});
        const int fromCol = std::min(int(AnchorCol), col), toCol = std::max(int(AnchorCol), col);
        const int fromRow = std::min(int(AnchorRow), row), toRow = std::max(int(AnchorRow), row);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                SetSelected(x, y, x >= fromCol && x <= toCol && y >= fromRow && y <= toRow);
        StateBits |= SB_MultiActive;
    } else if (StateBits & SB_MultiActive) {
        ClearSelection();
    } else {
        SetSelected(c, r, false);
        SetLineMark(c, r, false);
    }
    SetSelected(col, row, true);
    UpdateLineMarks();
}

void cuiSheet::ClearSelection()
{
    if (!(StateBits & SB_MultiActive) || Cells.empty())
        return;
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c)
            SetSelected(c, r, false);
    UpdateLineMarks();
    StateBits &= ~SB_MultiActive;
}

void cuiSheet::SetSelected(int col, int row, bool on)
{
    clsSheetCellId& slot = Slot(col, row);
    if (!slot.Cell->IsSelectable() || bool(slot.Flags & SF_Selected) == on)
        return;
    slot.Flags = uint8_t(on ? slot.Flags | SF_Selected : slot.Flags & ~SF_Selected);
    Grid->InvalidateCell(col, row);
}

void cuiSheet::SetLineMark(int col, int row, bool on)
{
    clsSheetCellId& slot = Slot(col, row);
    if (bool(slot.Flags & SF_LineMark) == on)
        return;
    slot.Flags = uint8_t(on ? slot.Flags | SF_LineMark : slot.Flags & ~SF_LineMark);
    Grid->InvalidateCell(col, row);
}

void cuiSheet::UpdateLineMarks()
{
    if (!(StateBits & SB_MultiActive) || MultiSelect != MS_Line || Cells.empty())
        return;
    for (int r = 0; r < Grid->RowCount(); ++r) {
        bool any = false;
        for (int c = 0; c < Grid->ColCount() && !any; ++c)
            any = Slot(c, r).Flags & SF_Selected;
        for (int c = Grid->FixedCols(); c < Grid->ColCount(); ++c)
            SetLineMark(c, r, any);
    }
}

void cuiSheet::InvalidateMarked()
{
    if (!Grid || Cells.empty())
        return;
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) {
            const clsSheetCellId& slot = Slot(c, r);
            if ((slot.Flags & SF_MayJoin) && (slot.Flags & (SF_Selected | SF_LineMark)))
                Grid->InvalidateCell(c, r);
        }
}
