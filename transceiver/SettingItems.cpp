/*
 * Runs the cells of the common settings, tying each handled item to a byte or text field in the
 * memory image. Items that are a plain list over one byte are looked up in a table first; the
 * others go through a switch. Indication mode, duplex and the recall count show the radio options
 * rather than their image bytes, and an edit writes both so that they agree. The VFO mode byte
 * also decides whether two other cells are greyed.
 */
#include "transceiver/ItemCases.h"

#include "environ/indEnviron.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/ItemCall.h"
#include "transceiver/ListCellHandler.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/NumberCellHandler.h"
#include "transceiver/ReadOnlyCellHandler.h"
#include "transceiver/TextCellHandler.h"

namespace {

// Offsets from the common settings at 0xE40.
enum : int32_t {
    OffBeepLevel = 0,
    OffAlert = 1,
    OffBankNameDisp = 4,
    OffDisplayMode = 5,
    OffIndicationMode = 6,
    OffMemoryWrite = 7,
    OffVfoMode = 8,
    OffVfoTx = 9,
    OffScanVfo = 10,
    OffScanMr = 11,
    OffAbss = 12,
    OffDuplex = 13,
    OffAdjustMode = 14,
    OffRecallMemory = 15,
    OffRecallDelete = 16,
    OffRecallExchange = 17,
    OffRecallWrite = 18,
    OffBankNameWrite = 19,
};

// The cell shows a number of entries, while the byte and the radio option hold the last index, so
// 2 to 10 on screen is 1 to 9 in storage.
constexpr int32_t RecallCountMin = 2;
constexpr int32_t RecallCountMax = 10;

// Ties an item to its byte, counted from the start of the common settings, and to the key of the
// value list it offers. An item with a row here returns before the switch in RunSettingItem, so a
// case there for the same item would not be reached.
struct PlainListRow {
    int32_t Item;
    int32_t Offset;
    const char* ListKey;
};

// The rows whose cell is a value list straight over one byte.
constexpr PlainListRow PlainLists[] = {
    {CL_Common_Alert, OffAlert, "GI_Sheet_Sel_Common_WX_Alert"},
    {CL_Common_Scan_MR, OffScanMr, "GI_Sheet_Sel_Misc_Scan_MR"},
    {CL_Common_ABSS, OffAbss, "GI_Sheet_Sel_Misc_Enable"},
    {CL_Common_Recall_Delete, OffRecallDelete, "GI_Sheet_Sel_Misc_Enable"},
    {CL_Common_Recall_Exchange, OffRecallExchange, "GI_Sheet_Sel_Misc_Enable"},
    {CL_Common_Recall_Write, OffRecallWrite, "GI_Sheet_Sel_Misc_Enable"},
    {CL_Common_Adjust_Mode, OffAdjustMode, "GI_Sheet_Sel_Misc_Enable"},
    {CL_Common_VFO_Mode, OffVfoMode, "GI_Sheet_Sel_Misc_Enable_I"},
    {CL_Common_VFO_Tx, OffVfoTx, "GI_Sheet_Sel_Misc_Enable_I"},
    {CL_Common_Memory_Write, OffMemoryWrite, "GI_Sheet_Sel_Misc_Enable_I"},
    {CL_Common_Display_Mode, OffDisplayMode, "GI_Sheet_Sel_Misc_DispMode"},
    {CL_Common_BankName_Disp, OffBankNameDisp, "GI_Sheet_Sel_Misc_Enable"},
    {CL_Common_BankName_Write, OffBankNameWrite, "GI_Sheet_Sel_Misc_Enable"},
};

// Gives a reference into the image itself, so assigning to the result changes the setting at once.
uint8_t& Setting(ItemCall& call, int32_t offset)
{
    return call.Image[MemoryMap::CommonSettings + offset];
}

// Only a byte of exactly 1 counts as on; any other value is taken as off.
bool VfoModeOn(ItemCall& call)
{
    return Setting(call, OffVfoMode) == 1;
}

bool ByteList(ItemCall& call, int32_t offset, const char* listKey)
{
    uint8_t& byte = Setting(call, offset);
    // The list handler works on an int32_t, so the byte goes through a copy, and a cell that is
    // merely shown leaves the image untouched.
    int32_t value = byte;
    if (!ListCellHandlerDefault(call.Record, listKey, &value, call.ResultByte()))
        return false;
    byte = static_cast<uint8_t>(value);
    return true;
}

// Indication mode and duplex show the radio option, and an edit sets the
// option and the byte together.
void OptionList(ItemCall& call, int32_t offset, const char* listKey, bool option)
{
    int32_t value = option ? 1 : 0;
    if (!ListCellHandlerDefault(call.Record, listKey, &value, call.ResultByte()))
        return;
    Setting(call, offset) = static_cast<uint8_t>(value);
    // SetRadioOptions takes all three options together, so the two that were not edited are passed
    // back with their current values.
    if (offset == OffIndicationMode)
        Environ.SetRadioOptions(RadioOptionU(), value != 0, UsableRecallLast());
    else
        Environ.SetRadioOptions(value != 0, RadioOptionK(), UsableRecallLast());
}

void RecallMemoryCell(ItemCall& call)
{
    // A last index of 4 shows as 5; entering 10 puts 9 in both the byte and the option.
    int32_t value = UsableRecallLast() + 1;
    if (IntCellHandler(call.Record, &value, RecallCountMin, RecallCountMax, call.ResultByte())) {
        Setting(call, OffRecallMemory) = static_cast<uint8_t>(value - 1);
        Environ.SetRadioOptions(RadioOptionU(), RadioOptionK(), value - 1);
    }
}

void ScanVfoCell(ItemCall& call)
{
    // The smaller models have no choice here: they show a fixed text, and their scan byte is
    // neither read nor written.
    if (IsLargeModel(CurrentModelType())) {
        ByteList(call, OffScanVfo, "GI_Sheet_Sel_Misc_Scan_VFO");
    } else {
        ReadOnlyCellHandler(call.Record, &call.Restricted);
        call.Record->Display = "COM";
    }
    if (VfoModeOn(call))
        call.Grey();
}

}  // namespace

void RunSettingItem(ItemCall& call)
{
    const int32_t item = call.Cell->Item;
    for (const PlainListRow& row : PlainLists)
        if (row.Item == item) {
            const bool changed = ByteList(call, row.Offset, row.ListKey);
            // VFO mode greys the VFO scan and VFO transmit cells.
            if (changed && item == CL_Common_VFO_Mode)
                call.Redraw |= RF_AllItems;
            // The mode byte is read from the image at each run, so greying needs no state of its
            // own, but the cell has to be run again after the mode changes.
            if (item == CL_Common_VFO_Tx && VfoModeOn(call))
                call.Grey();
            return;
        }
    switch (item) {
    case CL_Common_Beep_Level:
        // The handler gets the address of the byte in the image and stores the new level there
        // itself.
        ByteCellHandler(call.Record, &Setting(call, OffBeepLevel), 0, 9, call.ResultByte());
        break;
    case CL_Common_COMMENT:
        TextCellHandler(call.Record, call.Image + MemoryMap::Comment, MemoryMap::CommentSize, call.ResultByte());
        break;
    case CL_Common_Scan_VFO:
        ScanVfoCell(call);
        break;
    case CL_Common_Indication_Mode:
        OptionList(call, OffIndicationMode, "GI_Sheet_Sel_Misc_Indication_Mode", RadioOptionK());
        break;
    case CL_Common_Opening_Text: {
        char* text = reinterpret_cast<char*>(call.Image + MemoryMap::OpeningText);
        TextCellHandler(call.Record, call.Image + MemoryMap::OpeningText, MemoryMap::NameSize, call.ResultByte());
        // This runs on every call, not just after a commit, and has to follow the handler, which
        // may just have refilled the same bytes. Display was already made from the field before
        // this step.
        NormaliseNameField(text, MemoryMap::NameSize, false, false);
        break;
    }
    case CL_Common_Recall_Memory:
        RecallMemoryCell(call);
        break;
    case CL_Common_Duplex:
        OptionList(call, OffDuplex, "GI_Sheet_Sel_Misc_Enable", RadioOptionU());
        break;
    default:
        break;
    }
}
