/*
 * Turns lines of the text database into menu entries and keeps a parsed cell for each entry,
 * linked through the entry's Tag. Build fills the menu, Refresh runs the item procedure to set
 * checks, visibility and captions, and a click runs the same procedure with AC_Enter. Other code
 * reaches the menu through events that refresh it or clear and fill a submenu. Cells belong to
 * CellList and must outlive the entries that point to them, so entries are removed first
 * throughout.
 */
#include "sheets/cuiMenu.h"

#include <cstring>

#include "core/Globals.h"
#include "platform/MenuItem.h"
#include "platform/ShortCut.h"
#include "sheets/ItemProc.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/IndentedBody.h"
#include "sheets/cmcCellObj.h"
#include "sheets/indActiveCell.h"

cuiMenu::cuiMenu(TWinControl* owner, TMenuItem* root, cmcGTex* gtex, const char* prefix,
                 ClickFunction onClick, void* clickData)
    : Owner(owner), GTex(gtex), Name(prefix ? prefix : ""), Root(root), OnClick(onClick),
      OnClickData(clickData), Capsule(new cmcCellCapsule), Cell(new cmcCellObj)
{
    // A lambda without captures converts to the plain function pointer; the menu itself travels in
    // the data pointer.
    if (!OnClick) {
        OnClick = [](void* data, TMenuItem* item) { static_cast<cuiMenu*>(data)->OnItemClick(item); };
        OnClickData = this;
    }
    if (Root) {
        // A zero tag makes CellOf give null for the root, so searches and refreshes treat it as an
        // entry without a cell.
        Root->Tag = 0;
        // The platform may destroy the root before this object. The weak token shows that without
        // touching the root.
        RootAlive = Root->LifeToken();
    }
    EvMan.Subscribe(&cuiMenu::OnEvent, this);
}

cuiMenu::~cuiMenu()
{
    EvMan.Unsubscribe(&cuiMenu::OnEvent, this);
    // The entries carry our cells in their tags: they go with the cells, so
    // that no later click reaches a freed cell.
    if (Root && !RootAlive.expired())
        Root->Clear();
    CellList.Clear();
    delete BasicCell;
    delete Capsule;
    delete Cell;
    delete LinkedCapsule;
}

cmcCellObj* cuiMenu::CellOf(const TMenuItem* item)
{
    return item ? reinterpret_cast<cmcCellObj*>(item->Tag) : nullptr;
}

void cuiMenu::Build()
{
    if (!Root)
        return;
    // The old entries and their cells go before the new basic cell is set, as AddItem parses new
    // cells against BasicCell.
    ClearItems(Root);
    cmcCellObj* basic = new cmcCellObj;
    basic->Parse(GTex->GetText(Name + "_BasicCell").c_str(), nullptr, nullptr);
    delete BasicCell;
    BasicCell = basic;
    AddLevel(Root, Name + "_Body", 0, nullptr);
}

int cuiMenu::AddLevel(TMenuItem* parent, const std::string& bodyKey, int firstLine, cuiMenu* source)
{
    return AddBodyLevel(*GTex, bodyKey, firstLine, parent,
                        [&](TMenuItem* at, const std::string& line) { return AddItem(at, line, source); });
}

TMenuItem* cuiMenu::AddItem(TMenuItem* parent, const std::string& line, cuiMenu* source)
{
    auto* cell = new cmcCellObj;
    CellList.Add(cell);
    cell->Parse(BodyLineCellText(line).c_str(), nullptr, BasicCell);
    // An entry borrowed from another menu is owned by that menu's root but hangs under parent
    // here. RefreshItem looks at the owner to find out whose popup cell to ask for.
    auto* item = new TMenuItem(source ? source->Root : parent);
    item->SetCaption(cell->GetText());
    if (cell->Value)
        item->SetShortCut(TextToShortCut(cell->Value));
    parent->Add(item);
    item->Tag = reinterpret_cast<intptr_t>(cell);
    ClickFunction click = source ? source->OnClick : OnClick;
    void* clickData = source ? source->OnClickData : OnClickData;
    // Function and data are captured by value, so a borrowed entry goes on calling the click
    // function of its source menu.
    item->OnClick = [click, clickData](TMenuItem* sender) { click(clickData, sender); };
    item->SetImageIndex(cell->ImageIndex);
    return item;
}

void cuiMenu::Refresh(TMenuItem* item)
{
    // Forgetting the last owner makes the next entry with an owner ask for the popup cell again,
    // as the sheet's cursor may have moved since.
    PopupOwner = nullptr;
    if (item)
        RefreshItem(item);
}

void cuiMenu::AskPopupCell(TMenuItem* owner)
{
    delete LinkedCapsule;
    LinkedCapsule = nullptr;
    // The sheet that owns this popup answers the bytes of its current cell.
    for (cmcEvAns* answer = EvMan.Ask(EV_Sheet_AskPopupCell, reinterpret_cast<intptr_t>(owner), 0); answer;
         answer = answer->Next) {
        // An answer of another size cannot be a cell and is passed over; the first one that fits
        // is copied. Without one LinkedCapsule stays null and RefreshItem sets no base.
        if (answer->Data && answer->DataLen == sizeof(cmcCellObj)) {
            Cell->Assign(*reinterpret_cast<const cmcCellObj*>(answer->Data));
            LinkedCapsule = new cmcCellCapsule;
            LinkedCapsule->Cell = Cell;
            break;
        }
    }
}

void cuiMenu::RefreshItem(TMenuItem* item)
{
    // One capsule serves the whole recursion. It is cleared on entry, and a parent has finished
    // with it before its children are refreshed.
    Capsule->Clear();
    Capsule->Owner = Owner;
    cmcCellObj* cell = CellOf(item);
    Capsule->Cell = cell;
    // Neighbouring entries with the same owner share one question.
    if (item->Owner() != PopupOwner) {
        AskPopupCell(item->Owner());
        PopupOwner = item->Owner();
    }
    if (LinkedCapsule)
        Capsule->Base = LinkedCapsule;
    if (cell) {
        // The flags start clear because the procedure reports by setting them: an entry disabled
        // last time would otherwise stay disabled when the procedure sets nothing now.
        cell->State &= static_cast<uint8_t>(~(CS_Checked | CS_Hidden | CS_Disabled | CS_CaptionSet));
        indActiveCell object;
        ItemProc(&object, Capsule, 0);
        item->SetChecked((cell->State & CS_Checked) != 0);
        item->SetVisible((cell->State & CS_Hidden) == 0);
        item->SetEnabled((cell->State & CS_Disabled) == 0);
        if ((cell->State & CS_CaptionSet) && item->Caption() != cell->GetText())
            item->SetCaption(cell->GetText());
        if (cell->ImageIndex != item->ImageIndex())
            item->SetImageIndex(cell->ImageIndex);
    } else {
        item->SetChecked(false);
    }
    for (int i = 0; i < item->Count(); ++i)
        RefreshItem(item->Items(i));
}

void cuiMenu::OnItemClick(TMenuItem* item)
{
    if (!FindItem(item))
        return;
    // Only a popup's own root is answered; a click names none.
    EvMan.Ask(EV_Sheet_AskPopupCell, 0, 0);
    // A record of its own, apart from Capsule, which a refresh clears and refills.
    cmcCellCapsule record;
    record.Owner = Owner;
    record.Cell = CellOf(item);
    record.Code = AC_Enter;
    indActiveCell object;
    ItemProc(&object, &record, 0);
    Refresh(Root);
}

void cuiMenu::OnEvent(void* data, datEvent* event)
{
    auto* menu = static_cast<cuiMenu*>(data);
    if (!menu->Root || menu->RootAlive.expired())
        return;  // the platform menu has gone before us
    switch (event->Type) {
    case EV_Menu_Refresh:
        menu->Refresh(menu->Root);
        break;
    case EV_Menu_ClearSub:
        if (TMenuItem* item = menu->FindItemByType(nullptr, static_cast<int32_t>(event->P2)))
            menu->ClearItems(item);
        break;
    case EV_Menu_BuildSub: {
        auto* source = reinterpret_cast<cuiMenu*>(event->P1);
        TMenuItem* item = menu->FindItemByType(nullptr, static_cast<int32_t>(event->P2));
        // New entries are added behind those already there, so a sender that wants to replace a
        // submenu sends EV_Menu_ClearSub first. The text is a key prefix: "Edit" reads the section
        // "Edit_Body".
        if (item && source && event->Data)
            menu->AddLevel(item, std::string(event->Text()) + "_Body", 0, source);
        break;
    }
    default:
        break;
    }
}

void cuiMenu::ClearItems(TMenuItem* item)
{
    // Entries first: PurgeCells keeps a cell as long as some entry under the root still carries
    // it.
    item->Clear();
    PurgeCells();
}

void cuiMenu::PurgeCells()
{
    CellList.RemoveIf([this](const cmcCellObj* cell) {
        return !Root || RootAlive.expired() || !IsCellUsed(cell, Root);
    });
}

bool cuiMenu::IsCellUsed(const cmcCellObj* cell, const TMenuItem* under) const
{
    for (int i = 0; i < under->Count(); ++i) {
        const TMenuItem* item = under->Items(i);
        if (CellOf(item) == cell || IsCellUsed(cell, item))
            return true;
    }
    return false;
}

bool cuiMenu::FindItem(const TMenuItem* item) const
{
    // Climbs from the item to the root, so the cost depends on depth and not on the size of the
    // menu. The root itself does not count as an entry.
    for (const TMenuItem* at = item; at; at = at->Parent()) {
        if (at == Root)
            return item != Root;
    }
    return false;
}

TMenuItem* cuiMenu::FindItemByType(TMenuItem* from, int32_t item) const
{
    TMenuItem* start = from ? from : Root;
    if (!start)
        return nullptr;
    if (cmcCellObj* cell = CellOf(start); cell && cell->Item == item)
        return start;
    for (int i = 0; i < start->Count(); ++i) {
        if (TMenuItem* found = FindItemByType(start->Items(i), item))
            return found;
    }
    return nullptr;
}
