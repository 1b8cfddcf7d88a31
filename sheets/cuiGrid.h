#pragma once

#include "platform/CustomGrid.h"

// The grid inside every sheet: the platform grid with hooks through which the
// sheet learns of focus changes and of scrolling, and takes over the
// scrolling of a drag that leaves the grid. The sheet draws every cell.
class cuiGrid : public TCustomGrid {
public:
    using FocusHook = void (*)(void* data);
    using TimedScrollHook = void (*)(void* data, TGridScrollDirection direction);

    explicit cuiGrid(TWinControl* owner);

    void SetOnSetFocusHook(FocusHook function, void* data);
    void SetOnKillFocusHook(FocusHook function, void* data);
    void SetOnTimedScrollHook(TimedScrollHook function, void* data);
    // Called before the first shown column or row changes, for any reason.
    void SetOnScrollHook(FocusHook function, void* data);
    // Called after a resize or new cell sizes, once the scroll bars agree.
    void SetOnLayoutHook(FocusHook function, void* data);

protected:
    bool SelectCell(int col, int row) override;
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void TimedScroll(TGridScrollDirection direction) override;
    void BeforeScroll() override;
    void LayoutChanged() override;
    void FocusIn() override;
    void FocusOut() override;

private:
    FocusHook m_setFocus = nullptr;
    void* m_setFocusData = nullptr;
    FocusHook m_killFocus = nullptr;
    void* m_killFocusData = nullptr;
    TimedScrollHook m_timedScroll = nullptr;
    void* m_timedScrollData = nullptr;
    FocusHook m_scroll = nullptr;
    void* m_scrollData = nullptr;
    FocusHook m_layout = nullptr;
    void* m_layoutData = nullptr;
};
