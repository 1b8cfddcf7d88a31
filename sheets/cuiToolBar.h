#pragma once

#include <string>

class cmcCellObj;
class cmcGTex;
class TImageList;
class TToolBar;
class TToolButton;
class TWinControl;
struct datEvent;

// The tool bar: image buttons built from the sections prefix + "_BasicCell"
// and prefix + "_Body", one parsed cell per body line. A line's display text
// is its button's hint; "-" is an 8-pixel gap, "/" a 1-pixel gap that ends
// the row. The platform bar and its buttons belong to the owner.
class cuiToolBar {
public:
    using ClickFunction = void (*)(void* data, TToolButton* button);

    cuiToolBar(TWinControl* owner, cmcGTex* gtex, const char* prefix, TImageList* images);
    ~cuiToolBar();
    cuiToolBar(const cuiToolBar&) = delete;
    cuiToolBar& operator=(const cuiToolBar&) = delete;

    // Without a click function each button runs cuiToolBar::OnButtonClick.
    void Build(ClickFunction onClick = nullptr, void* clickData = nullptr);
    // Asks the item procedure for every button's down and enabled state.
    void Refresh();
    // Runs the button's item with Enter.
    void OnButtonClick(TToolButton* button);
    static void OnEvent(void* data, datEvent* event);

    TToolBar* ToolBar() const { return Bar; }
    int Count() const { return ButtonCount; }
    static cmcCellObj* CellOf(const TToolButton* button);

private:
    void FreeCells();

    TWinControl* Owner;
    cmcGTex* GTex;
    std::string Name;
    TToolBar* Bar;
    int ButtonCount = 0;
    cmcCellObj* BasicCell = nullptr;
    cmcCellObj** Cells = nullptr;
};
