/*
 * Runs the cell that edits a bank's name. TextCellHandler works directly on the name's bytes in
 * the image, and when it returns true the field is normalised and the new label is posted.
 */
#include "transceiver/ItemCases.h"

#include <cstring>

#include "core/Globals.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/BankLabel.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/ItemCall.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/TextCellHandler.h"

void RunBankNameItem(ItemCall& call)
{
    const int32_t bank = call.Cell->Number;
    // Only the ten banks have a name; any other number would reach into the comment.
    if (bank < 0 || bank >= MemoryMap::BankCount)
        return;
    uint8_t* name = call.Image + MemoryMap::BankNames + MemoryMap::BankNameSize * bank;
    if (TextCellHandler(call.Record, name, MemoryMap::BankNameSize, call.ResultByte())) {
        // Normalising comes first, so the label is built from the name as it stays in the image.
        NormaliseNameField(reinterpret_cast<char*>(name), MemoryMap::BankNameSize, true, false);
        char label[16];
        BankLabel(call.Image, bank, label, 0);
        EvMan.PostText(EV_Bank_Label, 0, bank, label);
    }
}
