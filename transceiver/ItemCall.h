#pragma once

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/datCh.h"

class MainAccess;

// What one call of the item procedure works on: the record, the cell, the
// channel record of the cell's number bound to the current image, and what
// the tail must do afterwards. It lives for one call only.
struct ItemCall {
    ItemCall(cmcCellCapsule* record, MainAccess& main, uint8_t* image)
        : Record(record), Cell(record->Cell), Main(main), Image(image), Working(image)
    {
    }

    bool Drawing() const { return Record->Canvas != nullptr; }
    // Grey text for a cell greyed by the state of its channel or setting.
    void Grey() const
    {
        if (Record->Canvas)
            Record->Canvas->Font.Color = clSilver;
    }
    void Warn(bool on) const
    {
        if (on)
            Record->Flags |= CM_Warning;
    }
    int8_t* ResultByte() { return &Result; }

    cmcCellCapsule* Record;
    cmcCellObj* Cell;
    MainAccess& Main;
    uint8_t* Image;     // the current image's bytes
    datCh Working;      // the channel record of Kind and Number
    uint8_t Kind = DK_None;
    int32_t Number = 0;
    int8_t Result = IR_None;
    uint32_t Redraw = RF_Self;
    bool Skip = false;
    bool Help = false;
    int32_t Restricted = 0;
};
