/*
 * Runs one cell through ItemProc with an object and record that live only for the call.
 */
#include "sheets/RunItem.h"

#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/indActiveCell.h"

int32_t RunItem(cmcCellObj* cell, int32_t code)
{
    if (!cell)
        return 0;
    indActiveCell object;
    cmcCellCapsule record;
    record.Cell = cell;
    record.Code = code;
    return ItemProc(&object, &record, 0);
}
