#pragma once

#include "sheets/cmcCellList.h"

#include <cstdint>
#include <memory>
#include <string>

class cmcCellCapsule;
class cmcCellObj;
class cmcGTex;
class TMenuItem;
class TWinControl;
struct datEvent;

// The entries of a main or popup menu, built from the sections prefix +
// "_BasicCell" and prefix + "_Body" of the text database, one parsed cell per
// entry, kept in step with the item procedure. The platform entries stay with
// their menu, but not past the cells: the entries go when this object goes.
class cuiMenu {
public:
    using ClickFunction = void (*)(void* data, TMenuItem* item);

    // Without a click function every entry runs cuiMenu::OnItemClick.
    cuiMenu(TWinControl* owner, TMenuItem* root, cmcGTex* gtex, const char* prefix,
            ClickFunction onClick = nullptr, void* clickData = nullptr);
    ~cuiMenu();
    cuiMenu(const cuiMenu&) = delete;
    cuiMenu& operator=(const cuiMenu&) = delete;

    // Removes every entry under the root, then builds them from the texts.
    void Build();
    // Asks the item procedure again for the item and everything below it.
    void Refresh(TMenuItem* item);
    // The default click: runs the entry's item with Enter, then refreshes.
    void OnItemClick(TMenuItem* item);
    static void OnEvent(void* data, datEvent* event);

    TMenuItem* RootItem() const { return Root; }
    const char* KeyPrefix() const { return Name.c_str(); }
    // The cell of an entry of this menu; none for the root or a foreign item.
    static cmcCellObj* CellOf(const TMenuItem* item);
    // The first entry, depth first from `from` (the root when none), whose
    // cell's item is `item`.
    TMenuItem* FindItemByType(TMenuItem* from, int32_t item) const;

private:
    int AddLevel(TMenuItem* parent, const std::string& bodyKey, int firstLine, cuiMenu* source);
    TMenuItem* AddItem(TMenuItem* parent, const std::string& line, cuiMenu* source);
    void RefreshItem(TMenuItem* item);
    void ClearItems(TMenuItem* item);
    void PurgeCells();
    bool IsCellUsed(const cmcCellObj* cell, const TMenuItem* under) const;
    bool FindItem(const TMenuItem* item) const;
    void AskPopupCell(TMenuItem* owner);

    TWinControl* Owner;
    cmcGTex* GTex;
    std::string Name;
    TMenuItem* Root;
    std::weak_ptr<void> RootAlive;
    ClickFunction OnClick;
    void* OnClickData;
    cmcCellObj* BasicCell = nullptr;
    cmcCellList CellList;
    const TMenuItem* PopupOwner = nullptr;
    cmcCellCapsule* Capsule;
    cmcCellObj* Cell;
    cmcCellCapsule* LinkedCapsule = nullptr;
};
