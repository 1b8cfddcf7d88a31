#include "sheets/cuiToolBar.h"

#include "core/Globals.h"
#include "platform/ToolBar.h"
#include "platform/ToolButton.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/indActiveCell.h"

cuiToolBar::cuiToolBar(TWinControl* owner, cmcGTex* gtex, const char* prefix, TImageList* images)
    : Owner(owner), GTex(gtex), Name(prefix ? prefix : "")
{
    Bar = new TToolBar(owner);
    Bar->SetParent(owner);
    Bar->SetAutoSize(true);
    Bar->SetImages(images);
    Bar->SetFlat(false);
    Bar->SetIndent(4);
    Bar->SetEdgeBorders(ebTop);
    EvMan.Subscribe(&cuiToolBar::OnEvent, this);
}

cuiToolBar::~cuiToolBar()
{
    EvMan.Unsubscribe(&cuiToolBar::OnEvent, this);
    FreeCells();
    delete BasicCell;
}

void cuiToolBar::FreeCells()
{
    for (int i = 0; i < ButtonCount; ++i)
        delete Cells[i];
    delete[] Cells;
    Cells = nullptr;
    ButtonCount = 0;
}

cmcCellObj* cuiToolBar::CellOf(const TToolButton* button)
{
    return button ? reinterpret_cast<cmcCellObj*>(button->Tag) : nullptr;
}

void cuiToolBar::Build(ClickFunction onClick, void* clickData)
{
    std::string bodyKey = Name + "_Body";
    int count = 0;
    for (;;) {
        std::string line = GTex->GetLine(bodyKey, count);
        if (!line.empty() && line[0] == '#')
            break;
        ++count;
    }
    auto* basic = new cmcCellObj;
    basic->Parse(GTex->GetText(Name + "_BasicCell").c_str(), nullptr, nullptr);
    delete BasicCell;
    BasicCell = basic;
    FreeCells();
    ButtonCount = count;
    Cells = new cmcCellObj*[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i)
        Cells[i] = new cmcCellObj;
    if (!onClick) {
        onClick = [](void* data, TToolButton* button) { static_cast<cuiToolBar*>(data)->OnButtonClick(button); };
        clickData = this;
    }
    // Each new button goes in front, so the last line comes first.
    for (int i = count - 1; i >= 0; --i) {
        auto* button = new TToolButton(Bar);
        cmcCellObj* cell = Cells[i];
        cell->Parse(GTex->GetLine(bodyKey, i).c_str(), nullptr, BasicCell);
        std::string text = cell->GetText();
        if (text == "-") {
            button->SetStyle(tbsSeparator);
            button->SetWidth(8);
        } else if (text == "/") {
            button->SetStyle(tbsSeparator);
            button->SetWidth(1);
            button->SetWrap(true);
            Bar->SetWrapable(false);
        } else {
            button->SetImageIndex(cell->ImageIndex);
            button->Tag = reinterpret_cast<intptr_t>(cell);
            button->SetHint(text);
            button->SetShowHint(true);
            button->OnClick = [onClick, clickData](TToolButton* sender) { onClick(clickData, sender); };
        }
    }
}

void cuiToolBar::Refresh()
{
    for (int i = 0; i < Bar->ButtonCount(); ++i) {
        TToolButton* button = Bar->Buttons(i);
        cmcCellCapsule record;
        record.Owner = Owner;
        cmcCellObj* cell = CellOf(button);
        record.Cell = cell;
        if (cell) {
            // The bits are not cleared first: what the item procedure set stays.
            indActiveCell object;
            ItemProc(&object, &record, 0);
            bool checked = (cell->State & CS_Checked) != 0;
            button->SetStyle(checked ? tbsCheck : tbsButton);
            button->SetDown(checked);
            button->SetEnabled((cell->State & CS_Disabled) == 0);
            if (cell->ImageIndex != button->ImageIndex())
                button->SetImageIndex(cell->ImageIndex);
        } else {
            button->SetDown(false);
            button->SetMarked(false);
        }
    }
}

void cuiToolBar::OnButtonClick(TToolButton* button)
{
    cmcCellObj* cell = CellOf(button);
    if (!cell)
        return;
    cmcCellCapsule record;
    record.Owner = Owner;
    record.Cell = cell;
    record.Code = AC_Enter;
    indActiveCell object;
    ItemProc(&object, &record, 0);
}

void cuiToolBar::OnEvent(void* data, datEvent* event)
{
    if (event->Type == EV_ToolBar_Refresh)
        static_cast<cuiToolBar*>(data)->Refresh();
}
