/*
 * Works out whether a popup menu entry is hidden or disabled for the kind and number in the call.
 * Paste depends on what the clipboard accepts, the carry entries on the position within a list,
 * and the others on the number lying in the kind's range. State bits are only added here, so a
 * cell must arrive without stale ones.
 */
#include "transceiver/ItemCases.h"

#include "sheets/ItemNames.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/ItemCall.h"
#include "transceiver/MainAccess.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/datClipCh.h"

namespace {

constexpr int32_t BankSize = 20;

bool IsFirstOfList(uint8_t kind, int32_t n, int32_t min, int32_t max)
{
    // Each bank of 20 is a list of its own: 19 ends one and 20 starts the next, so no carry
    // crosses between them. The recall entries form one further list.
    if (kind == DK_Channel)
        return n < MemoryMap::RecallFirstIndex ? n % BankSize == 0 : n == MemoryMap::RecallFirstIndex;
    // A number out of range counts as both first and last, which disables both carries.
    return n <= min || n > max;
}

bool IsLastOfList(uint8_t kind, int32_t n, int32_t min, int32_t max)
{
    if (kind == DK_Channel) {
        if (n < MemoryMap::RecallFirstIndex)
            return n % BankSize == BankSize - 1;
        // With a last usable index of 4, entry 204 and those after it cannot be carried down.
        return n >= MemoryMap::RecallFirstIndex + UsableRecallLast();
    }
    return n < min || n >= max;
}

}  // namespace

// The entries only say whether they can run; the command itself comes back
// as the sheet's operation on its current cell.
void RunPopupEntryItem(ItemCall& call)
{
    cmcCellObj* cell = call.Cell;
    const uint8_t kind = call.Kind;
    const int32_t n = call.Number;
    const int32_t min = datCh::MinOf(kind);
    const int32_t max = datCh::MaxOf(kind);
    const bool outside = n < min || n > max;
    bool disabled = false;
    switch (cell->Item) {
    case CL_PMenu_NoItem:
        cell->State |= CS_Hidden;
        disabled = true;
        break;
    case CL_PMenu_Paste: {
        const datClipCh* clip = call.Main.Clipboard();
        disabled = !clip || !clip->AcceptsKind(kind) || outside;
        break;
    }
    case CL_PMenu_CarryUp:
        disabled = IsFirstOfList(kind, n, min, max);
        break;
    case CL_PMenu_CarryDown:
        disabled = IsLastOfList(kind, n, min, max);
        break;
    case CL_PMenu_Copy:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert:
        disabled = outside;
        break;
    default:
        break;
    }
    if (disabled)
        cell->State |= CS_Disabled;
}
