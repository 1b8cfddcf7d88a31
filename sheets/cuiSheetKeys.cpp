// The grid's keyboard and mouse, its focus and scroll hooks, and the popup menu.
#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/Colour.h"
#include "platform/InplaceEdit.h"
#include "platform/Keys.h"
#include "platform/PopupMenu.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiMenu.h"
#include "sheets/cuiSheet.h"

void cuiSheet::InstallHandlers()
{
    Grid->SetOnSetFocusHook(&cuiSheet::OnGridSetFocus, this);
    Grid->SetOnKillFocusHook(&cuiSheet::OnGridKillFocus, this);
    Grid->SetOnTimedScrollHook(&cuiSheet::OnGridTimedScroll, this);
    Grid->SetOnScrollHook(&cuiSheet::OnGridScroll, this);
    Grid->SetOnLayoutHook(&cuiSheet::OnGridLayout, this);
    Grid->OnKeyDown = [this](TCustomGrid*, uint16_t& key, TShiftState shift) { OnKeyDown(key, shift); };
    Grid->OnKeyUp = [this](TCustomGrid*, uint16_t& key, TShiftState shift) { OnKeyUp(key, shift); };
    Grid->OnKeyPress = [this](TCustomGrid*, char& key) { OnKeyPress(key); };
    Grid->OnMouseDown = [this](TCustomGrid*, TMouseButton button, TShiftState shift, int x, int y) {
        OnMouseDown(button, shift, x, y);
    };
    Grid->OnMouseUp = [this](TCustomGrid*, TMouseButton button, TShiftState shift, int x, int y) {
        OnMouseUp(button, shift, x, y);
    };
    Grid->OnDblClick = [this](TCustomGrid*) { OnDblClick(); };
    Grid->OnMouseMove = [this](TCustomGrid*, TShiftState shift, int x, int y) { OnMouseMove(shift, x, y); };
    Grid->OnSelectCell = [this](TCustomGrid*, int col, int row, bool& canSelect) { OnSelectCell(col, row, canSelect); };
    Grid->OnDrawCell = [this](TCustomGrid* sender, int col, int row, const TRect& rect, TGridDrawState state) {
        OnDrawCell(sender, col, row, rect, state);
    };
    PopupMenu->OnPopup = [this] { OnPopup(); };
}

void cuiSheet::ClearStatusText()
{
    EvMan.SendText(EV_Main_StatusText, intptr_t(clWindowText), intptr_t(clBtnFace), "");
}

void cuiSheet::OnKeyDown(uint16_t& key, TShiftState shift)
{
    EndEdit(1);
    ClearStatusText();
    const int c = Grid->Col(), r = Grid->Row();
    switch (key) {
    case VK_PRIOR:
        Move(0, -10);
        break;
    case VK_NEXT:
        Move(0, 10);
        break;
    case VK_HOME:
    case VK_END:
        break;
    case VK_LEFT:
    case VK_RIGHT:
        Move(key == VK_LEFT ? -1 : 1, 0);
        if (Grid->Col() == c && Grid->Row() == r)
            DoAction(c, r, key == VK_LEFT ? AC_EdgeLeft : AC_EdgeRight, 0, nullptr);
        break;
    case VK_UP:
    case VK_DOWN:
        // Ctrl+Up and Ctrl+Down belong to the popup menu's shortcuts; when no
        // entry took them they do nothing, not even the grid's own move.
        if ((shift & (ssShift | ssAlt | ssCtrl)) != ssCtrl)
            Move(0, key == VK_UP ? -1 : 1);
        break;
    default:
        if (key >= VK_F1 && key <= VK_F12) {
            DoAction(c, r, int32_t(key) << 8, 0, nullptr);
            break;
        }
        return;
    }
    key = 0;
}

void cuiSheet::OnKeyUp(uint16_t&, TShiftState)
{
    // So that the keyboard's context-menu key opens the popup menu.
    PopupMenu->SetAutoPopup(true);
}

void cuiSheet::OnKeyPress(char& key)
{
    DoAction(Grid->Col(), Grid->Row(), AC_Char(static_cast<unsigned char>(key)), 0, nullptr);
}

void cuiSheet::OnMouseDown(TMouseButton button, TShiftState, int x, int y)
{
    PopupMenu->SetAutoPopup(false);
    if (button == mbRight) {
        if ((StateBits & SB_MultiActive) || CellAt(x, y, false)) {
            int screenX = 0, screenY = 0;
            GetMouseScreenPos(screenX, screenY);
            PopupMenu->Popup(screenX, screenY);
        }
        return;
    }
    StateBits |= SB_MouseHeld;
}

void cuiSheet::OnMouseUp(TMouseButton button, TShiftState, int, int)
{
    PopupMenu->SetAutoPopup(false);
    StateBits &= ~SB_MouseHeld;
    if ((Mode & SM_Popup) && button == mbLeft)
        OnDblClick();
}

void cuiSheet::OnDblClick()
{
    int x = 0, y = 0;
    GetMouseScreenPos(x, y);
    Grid->ScreenToClient(x, y);
    int col = -1, row = -1;
    Grid->MouseToCell(x, y, col, row);
    if (col < 0 || row < 0)
        return;
    if (!Cell(col, row)->IsSelectable() && !TiedSelectable(col, row, col))
        return;
    if (col == Grid->Col() && row == Grid->Row())
        DoAction(col, row, AC_DblClick, 0, nullptr);
}

void cuiSheet::OnMouseMove(TShiftState, int x, int y)
{
    if ((Mode & SM_Popup) && MouseX >= 0 && (x != MouseX || y != MouseY) && !(Editor && Editor->Visible()))
        CellAt(x, y, false);
    MouseX = x;
    MouseY = y;
}

void cuiSheet::OnGridSetFocus(void* data)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    sheet->CursorChanged(sheet->Grid->Col(), sheet->Grid->Row(), 1);
    sheet->InvalidateMarked();
}

void cuiSheet::OnGridKillFocus(void* data)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    sheet->DropMenu();
    EvMan.Send(EV_Menu_ClearSub, 0, CL_Menu_Edit_Top);
    EvMan.Send(EV_Menu_Refresh, 0, 0);
    sheet->InvalidateMarked();
}

void cuiSheet::DropMenu()
{
    Menu.reset();
}

void cuiSheet::OnGridTimedScroll(void* data, TGridScrollDirection direction)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    int dx = ((direction & sdRight) ? 1 : 0) - ((direction & sdLeft) ? 1 : 0);
    int dy = ((direction & sdDown) ? 1 : 0) - ((direction & sdUp) ? 1 : 0);
    sheet->Move(dx, dy);
}

// The editor lies over its cell and does not move with the cells: before they
// scroll it is committed and closed, as a move to another cell would do.
void cuiSheet::OnGridScroll(void* data)
{
    static_cast<cuiSheet*>(data)->EndEdit(1);
}

// The editor lies over its cell as it was when the editor opened. A resize or
// new cell sizes that move the cell, or leave nothing of it in view (its
// rectangle is then empty), end the edit as a scroll does: the text goes to
// the cell it was typed for, and nothing more goes into a box the user cannot
// see. A cell still partly in view keeps its editor, as a partly shown cell
// gets one.
void cuiSheet::OnGridLayout(void* data)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    if (!sheet->Editor || !sheet->Editor->Visible())
        return;
    const TRect now = sheet->Grid->CellRect(sheet->EditCol, sheet->EditRow);
    const TRect& then = sheet->m_editCellRect;
    if (now.Left != then.Left || now.Top != then.Top || now.Right != then.Right || now.Bottom != then.Bottom)
        sheet->EndEdit(1);
}

void cuiSheet::OnPopup()
{
    CursorChanged(Grid->Col(), Grid->Row(), 0);
}

void cuiSheet::OnPopupItemClick(void* data, TMenuItem* item)
{
    auto* sheet = static_cast<cuiSheet*>(data);
    const cmcCellObj* cell = cuiMenu::CellOf(item);
    if (!cell || !sheet->Grid)
        return;
    sheet->DoAction(sheet->Grid->Col(), sheet->Grid->Row(), 0, cell->Item, nullptr);
}
