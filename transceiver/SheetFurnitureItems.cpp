/*
 * Fills the cells around the settings: fixed texts, channel number labels and grey bars.
 * RunSheetFurnitureItem chooses by item; texts go into the record's Display, while bars are
 * painted straight onto its canvas. An option in the Dup chooser also follows its record back to
 * the cell that opened it, because the warning mark depends on that cell's channel.
 */
#include "transceiver/ItemCases.h"

#include <cstdio>
#include <string>

#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/ItemCall.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"

#include "platform/Canvas.h"
#include "platform/Colour.h"

namespace {

std::string Decimal(int32_t n)
{
    return std::to_string(n);
}

// The Dup chooser marks its "DUP" option when Dup on the opener's channel
// would be a COM-band duplex on the larger model.
void DupOptionMark(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    record->Display = call.Cell->GetText();
    const cmcCellCapsule* opener = record->Base;
    // The text is already set, so an option without an opener is still shown, just without a mark.
    if (!opener || !opener->Cell)
        return;
    const cmcCellObj* cell = opener->Cell;
    datCh channel(call.Image);
    // The channel comes from the opener's category and number, since call.Cell is the option in
    // the chooser and its Number picks the option, not a channel.
    channel.Load(ChannelKindOfCategory(cell->Category), cell->Number);
    const int model = CurrentModelType();
    // All of these must hold for option 1 to be marked. A WxCh other than 255 prevents the mark
    // only where the model has weather channels: on model 3 it counts, on model 1 it is ignored.
    if (cell->Item == CL_Mch_Dup && call.Cell->Number == 1 && !IsNavBand(channel.Freq) &&
        (channel.WxCh == 255 || !HasWxChannels(model)) && IsLargeModel(model) &&
        IsWithinUsableRecall(channel.Index)) {
        record->MarkPos = MP_AfterText;
        record->Flags |= CM_Warning;
    }
}

void FillGrey(ItemCall& call, bool lowerPartOnly)
{
    cmcCellCapsule* record = call.Record;
    if (!record->Canvas || !record->CellRect)
        return;
    TRect area = *record->CellRect;
    // Keeps the bottom three tenths: a cell from 0 to 20 is filled from 14 down. Multiplying
    // before the whole-number division matters, as 3 / 10 alone would be 0.
    if (lowerPartOnly)
        area.Top = area.Bottom - 3 * (area.Bottom - area.Top) / 10;
    record->Canvas->Brush.Color = clGray;
    record->Canvas->Brush.Style = bsSolid;
    record->Canvas->FillRect(area);
}

}  // namespace

void RunSheetFurnitureItem(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    const int32_t item = call.Cell->Item;
    const int32_t n = call.Cell->Number;
    switch (item) {
    case Flex0:
        record->Display = call.Cell->GetText();
        break;
    case CL_FlexMarking:
        DupOptionMark(call);
        break;
    case FlexSpace:
    case FlexKeyOpt:
    case CL_Menu_Debug_Compare:
    case CL_Menu_Debug_CorrectComp:
    case CL_Menu_Debug_CautionCorrectComp:
    case CL_Menu_Debug_Window:
    case CL_Menu_Debug_EeWindow:
    case CL_Menu_Debug_CorrectCloneRead:
    case CL_Menu_Debug_CorrectCloneWrite:
    case CL_Debug_Info_Expert:
    case CL_Debug_ZCS_LOAD:
    case CL_PMenu_Help:
    case CL_FBits:
    case CL_Mch_No:
    case CL_Mch_CH_Inh:
        // The number shown is the item's own, which tells these placeholder cells apart.
        record->Display = Decimal(item) + " *Yet*";
        break;
    case CL_Misc_ChNo_0Base:
        record->Display = Decimal(n);
        break;
    case CL_Misc_ChNo_1Base:
        record->Display = Decimal(n + 1);
        break;
    case CL_Misc_ChNo_4639Only:
        // Channels are numbered from 0 within their bank of 20, so 45 shows as 5, while recall
        // entry 203 shows as R3.
        record->Display = n < MemoryMap::RecallFirstIndex ? Decimal(n % 20)
                                                          : "R" + Decimal(n - MemoryMap::RecallFirstIndex);
        break;
    case CL_Misc_QuarterPillar:
    case CL_Misc_QuarterPillarSpecial:
    case CL_Misc_QuarterPillar_TX:
        FillGrey(call, true);
        break;
    case CL_Misc_SeparatorPillar_RX:
    case CL_Misc_SeparatorPillar_RT:
    case CL_Misc_SeparatorPillar_DUP:
    case CL_Misc_SeparatorPillar_Name:
        FillGrey(call, false);
        break;
    default:
        // CL_Null, the Edit menu head, the popup Edit entry and cells without an item.
        break;
    }
}
