#pragma once

#include <cstdint>
#include <string>

class TImageList;
class TPopupWindow;
class TWinControl;
class cmcCellCapsule;
class cmcGTex;
class cuiSheet;
struct datEvent;

// The value chooser: a borderless window beside a list cell holding the value
// list as a pop-up selection sheet. A choice goes to the item procedure in a
// copy of the opener's call record. Made with new by its opener, which keeps
// no reference: it deletes itself when its window goes.
class cuiFlector {
public:
    cuiFlector(cmcCellCapsule* opener, int32_t startItem, int32_t startNumber, cmcGTex* gtex, const char* listKey);
    ~cuiFlector();
    cuiFlector(const cuiFlector&) = delete;
    cuiFlector& operator=(const cuiFlector&) = delete;

    // Beside the record's cell, inside the work area.
    static void PlaceAtCell(cmcCellCapsule* record, TPopupWindow* window);

    TPopupWindow* GetForm() const { return Form; }
    cuiSheet* GetSheet() const { return Sheet; }
    const std::string& GetListName() const { return ListName; }

private:
    void OnFormKeyDown(uint16_t& key);
    void OnFormDeactivate();
    void OnFormDestroy();
    static void OnEvent(void* data, datEvent* event);

    TWinControl* Owner;
    cmcGTex* GTex;
    std::string ListName;
    TImageList* Marks;
    TPopupWindow* Form = nullptr;
    cuiSheet* Sheet = nullptr;
};
