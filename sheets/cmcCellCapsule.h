#pragma once

#include <cstdint>
#include <string>

#include "platform/Screen.h"

class TWinControl;
class TCustomGrid;
class TCanvas;
class TImageList;
class cmcCellObj;
class cuiSheet;

// Action codes (Code). A typed character is its signed 8-bit value.
enum : int32_t {
    AC_None = 0,
    AC_Enter = 13,
    AC_DblClick = 256,
    AC_EdgeLeft = 0x2500,
    AC_EdgeRight = 0x2700,
    AC_F1 = 0x7000, AC_F2 = 0x7100, AC_F3 = 0x7200, AC_F4 = 0x7300, AC_F5 = 0x7400, AC_F6 = 0x7500,
    AC_F7 = 0x7600, AC_F8 = 0x7700, AC_F9 = 0x7800, AC_F10 = 0x7900, AC_F11 = 0x7A00, AC_F12 = 0x7B00,
};
// The action code of a typed character: 1 to 127 as typed, 128 to 255 as -128 to -1.
constexpr int32_t AC_Char(int character) { return static_cast<int8_t>(static_cast<uint8_t>(character)); }

// Input modes (InputKind).
enum : uint8_t { IM_Key = 0, IM_Text = 1, IM_Chosen = 2 };

// Results of the item procedure.
enum : int8_t { IR_None = 0, IR_Changed = 1, IR_Edit = 2 };

// Mark bits (Flags): bits 0 and 1 in, bits 2 and 3 out.
enum : uint8_t { CM_Current = 0x01, CM_Printing = 0x02, CM_Warning = 0x04, CM_Error = 0x08 };

// Mark positions (MarkPos).
enum : uint8_t { MP_Auto = 0, MP_Left = 1, MP_Right = 2, MP_AfterText = 3 };

// Redraw filter bits passed to OnRedraw.
enum : uint32_t {
    RF_Self = 0x01,
    RF_Category = 0x02,
    RF_Item = 0x04,
    RF_Number = 0x08,
    RF_Neighbours = 0x10,
    RF_AllItems = 0x20,
    RF_NumberUp = 0x40,
    RF_NumberDown = 0x80,
};

// The call record of the item procedure: the caller fills in which cell and
// what happened, the item procedure answers what to show and what follows.
class cmcCellCapsule {
public:
    // A plain function with a data pointer, called as (data, record, argument).
    struct Hook {
        void (*Function)(void* data, cmcCellCapsule* record, int32_t argument) = nullptr;
        void* Data = nullptr;
        explicit operator bool() const { return Function != nullptr; }
        void operator()(cmcCellCapsule* record, int32_t argument) const
        {
            if (Function)
                Function(Data, record, argument);
        }
    };

    cmcCellCapsule() { Clear(); }
    cmcCellCapsule(const cmcCellCapsule& other) { Assign(other); }
    cmcCellCapsule& operator=(const cmcCellCapsule& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    // Every pointer null, every number 0, mark bits 0 to 3 cleared, both texts empty.
    void Clear();
    // Copies every field; SheetKey and Param stay pointers, Flags bits 4 to 7 are kept.
    void Assign(const cmcCellCapsule& source);

    // A record with no action only asks what to show.
    bool IsAction() const { return Code != 0 || InputKind != 0 || Operation != 0; }

    cmcCellCapsule* Base = nullptr;
    TWinControl* Owner = nullptr;
    TCustomGrid* Grid = nullptr;
    cmcCellObj* Cell = nullptr;
    TCanvas* Canvas = nullptr;
    TImageList* Marks = nullptr;
    TRect* CellRect = nullptr;
    int32_t SelStart = 0;
    int32_t SelLength = 0;
    int32_t Code = 0;
    int32_t Operation = 0;
    std::string Input;
    std::string Display;
    const char* SheetKey = nullptr;
    const char* Param = nullptr;
    uint8_t Flags = 0;
    uint8_t MarkPos = 0;
    uint8_t InputKind = 0;
    int32_t Goto = 0;
    int32_t GotoCategory = 0;
    int32_t GotoItem = 0;
    int32_t GotoNumber = 0;
    int32_t Repeat = 0;
    cuiSheet* Sheet = nullptr;
    uint8_t SelFlags = 0;
    int32_t SelFirst = 0;
    int32_t SelLast = 0;
    Hook OnRedraw;
    Hook OnEdit;
};
