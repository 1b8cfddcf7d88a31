/*
 * Colours a cell's font when there is a canvas and zeroes the action codes it refuses.
 */
#include "transceiver/ReadOnlyCellHandler.h"

#include "platform/Canvas.h"
#include "sheets/cmcCellCapsule.h"

void ReadOnlyCellHandler(cmcCellCapsule* record, int32_t* restricted)
{
    if (record->Canvas)
        record->Canvas->Font.Color = clOlive;
    if (record->Code >= 1 && record->Code <= 126) {
        record->Code = 0;
        *restricted = 1;
    }
}
