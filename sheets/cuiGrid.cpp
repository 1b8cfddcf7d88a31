/*
 * Passes grid events on to functions that the owner installs, each kept with a data pointer that
 * is handed back in the call. The focus hooks run ahead of the platform's own handling, whereas a
 * timed scroll hook takes its place.
 */
#include "sheets/cuiGrid.h"

cuiGrid::cuiGrid(TWinControl* owner) : TCustomGrid(owner) {}

void cuiGrid::SetOnSetFocusHook(FocusHook function, void* data)
{
    // Without a function the data pointer is dropped too, so no stale pointer stays behind.
    m_setFocus = function;
    m_setFocusData = function ? data : nullptr;
}

void cuiGrid::SetOnKillFocusHook(FocusHook function, void* data)
{
    m_killFocus = function;
    m_killFocusData = function ? data : nullptr;
}

void cuiGrid::SetOnTimedScrollHook(TimedScrollHook function, void* data)
{
    m_timedScroll = function;
    m_timedScrollData = function ? data : nullptr;
}

void cuiGrid::SetOnScrollHook(FocusHook function, void* data)
{
    m_scroll = function;
    m_scrollData = function ? data : nullptr;
}

void cuiGrid::SetOnLayoutHook(FocusHook function, void* data)
{
    m_layout = function;
    m_layoutData = function ? data : nullptr;
}

bool cuiGrid::SelectCell(int col, int row)
{
    // The handler alone decides, and it starts from true: one that leaves canSelect untouched
    // allows the cell.
    if (OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(this, col, row, canSelect);
        return canSelect;
    }
    return TCustomGrid::SelectCell(col, row);
}

void cuiGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

void cuiGrid::TimedScroll(TGridScrollDirection direction)
{
    // With a hook the platform does not scroll here, so the hook has to do it.
    if (m_timedScroll)
        m_timedScroll(m_timedScrollData, direction);
    else
        TCustomGrid::TimedScroll(direction);
}

void cuiGrid::BeforeScroll()
{
    if (m_scroll)
        m_scroll(m_scrollData);
}

void cuiGrid::LayoutChanged()
{
    if (m_layout)
        m_layout(m_layoutData);
}

void cuiGrid::FocusIn()
{
    if (m_setFocus)
        m_setFocus(m_setFocusData);
    TCustomGrid::FocusIn();
}

void cuiGrid::FocusOut()
{
    if (m_killFocus)
        m_killFocus(m_killFocusData);
    TCustomGrid::FocusOut();
}
