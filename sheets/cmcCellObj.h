#pragma once

#include <cstdint>

#include "platform/Colour.h"
#include "sheets/clsCellId.h"

class TFont;

// State bits: the cursor may stop on the cell, it is highlighted with the
// selectable cell on its left, and the flags the item procedure sets.
enum : uint8_t {
    CS_Selectable = 0x01,
    CS_Tied = 0x02,
    CS_Checked = 0x04,     // Flag0
    CS_Hidden = 0x08,      // Flag1
    CS_Disabled = 0x10,    // Flag2
    CS_CaptionSet = 0x20,  // Flag3
    CS_Flag4 = 0x40,
    CS_Flag5 = 0x80,
};
// State2 bits.
enum : uint8_t { CS2_Flag6 = 0x01, CS2_Flag7 = 0x02 };

// Layout: horizontal alignment in bits 0-1, vertical in bits 2-3, then flags.
enum : uint8_t {
    LY_HAlignMask = 0x03,
    LY_AlignLeft = 0x00,
    LY_AlignCentre = 0x01,
    LY_AlignRight = 0x02,
    LY_VAlignMask = 0x0C,
    LY_AlignTop = 0x00,
    LY_AlignMiddle = 0x04,
    LY_AlignBottom = 0x08,
    LY_Widen = 0x10,      // 'W': the text widens its column
    LY_Heighten = 0x20,   // 'H': the text heightens its row
    LY_Joined = 0x40,     // '+': drawn as one cell with the cell on its left
    LY_BottomRule = 0x80, // 'B': a one-pixel rule along the bottom
};

constexpr int CellCounterCount = 10;

// One parsed cell of the definition language. Strings and the font belong to
// the cell; the model must outlive the cells that inherit from it.
class cmcCellObj {
public:
    cmcCellObj();
    ~cmcCellObj();
    cmcCellObj(const cmcCellObj&) = delete;
    cmcCellObj& operator=(const cmcCellObj&) = delete;

    // Cuts the first cell off a row and parses it (unless countOnly) with the
    // given model and counters; returns the rest of the row, after the '|'
    // that ended the cell, or the row's end.
    const char* Parse(const char* row, int32_t* counters, cmcCellObj* model, bool countOnly = false);

    // Defaults, then everything but the font and popup menu copied from the model.
    void Reset();
    void Clear();
    // A deep copy, the model link included.
    void Assign(const cmcCellObj& source);

    const char* GetText() const { return Text ? Text : ""; }
    void SetText(const char* text);
    // Own popup menu key when set and not empty, else the model's; null when none.
    const char* PopupMenuName() const;
    void GetId(clsCellId& id) const;

    int HAlign() const { return Layout & LY_HAlignMask; }
    int VAlign() const { return (Layout & LY_VAlignMask) >> 2; }
    bool IsSelectable() const { return (State & CS_Selectable) != 0; }

    cmcCellObj* Model = nullptr;
    int32_t* Counters = nullptr;
    int32_t Category = 3;
    int32_t Item = 121;
    int32_t Number = 0;
    char* Value = nullptr;
    int32_t ImageIndex = -1;
    uint8_t Layout = 0;
    uint8_t State = 0;
    uint8_t State2 = 0;
    TColor Color = clWindow;
    TFont* Font = nullptr;
    char* PopupMenu = nullptr;
    char* Text = nullptr;

private:
    struct ModelChain;

    void ReadAttributes(const char* text, const ModelChain* chain);
    void ApplyGroup(const char* group, const ModelChain* chain);
    void ApplyModel(const char* name, const ModelChain* chain);
    void ApplyItemReference(const char* reference);
    void ApplyCounterOperation(const char* operation);
    void ResolveDisplayText(const char* text);
    int32_t& CounterAt(const char* reference) const;
};
