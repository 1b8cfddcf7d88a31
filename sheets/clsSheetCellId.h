#pragma once

#include <cstdint>
#include <memory>

#include "sheets/cmcCellObj.h"

// Slot flags: may join a multi-selection, selected, line mark.
enum : uint8_t { SF_MayJoin = 0x01, SF_Selected = 0x02, SF_LineMark = 0x04 };

// One slot of a sheet's cell array: the owned cell and its selection bits.
class clsSheetCellId {
public:
    clsSheetCellId() : Cell(std::make_unique<cmcCellObj>()) {}

    std::unique_ptr<cmcCellObj> Cell;
    uint8_t Flags = SF_MayJoin;
};
