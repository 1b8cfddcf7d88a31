/*
 * Forwards item calls through one program-wide function pointer.
 */
#include "sheets/ItemProc.h"

#include "sheets/cmcCellCapsule.h"

namespace {
TItemProc Implementation = nullptr;
}

int8_t ItemProc(indActiveCell* object, cmcCellCapsule* record, int32_t notify)
{
    // An implementation never sees a null record, but object is passed on unchecked.
    if (!Implementation || !record)
        return IR_None;
    return Implementation(object, record, notify);
}

void SetItemProcImplementation(TItemProc implementation)
{
    Implementation = implementation;
}

TItemProc ItemProcImplementation()
{
    return Implementation;
}
