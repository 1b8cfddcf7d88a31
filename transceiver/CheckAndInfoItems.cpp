/*
 * Fills the warning-check cells and the cells that show a transceiver's identification answer. A
 * check cell returns early with at most the warning flag set and no text of its own; the others
 * read the answer bytes held by the main controller. Without an answer the flag byte counts as 0,
 * so the flag cells still show a text.
 */
#include "transceiver/ItemCases.h"

#include <string>

#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/ItemCall.h"
#include "transceiver/MainAccess.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/TextCellHandler.h"

namespace {

constexpr int32_t IdentCommentSize = 16;
// The flag byte follows directly on the comment, which takes bytes 0 to 15.
constexpr int32_t IdentFlagsByte = 16;

const char* EnableText(bool on)
{
    return on ? "Enable" : "Disable";
}

}  // namespace

void RunCheckAndInfoItem(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    const int32_t item = call.Cell->Item;
    if (item >= CL_Check_MemoryCH0 && item <= CL_Check_MemoryCH9) {
        // An item 3 places after the first one checks channels 60 to 79; the end passed on is
        // exclusive.
        const int32_t first = 20 * (item - CL_Check_MemoryCH0);
        call.Warn(CheckChannelRange(call.Image, first, first + 20));
        return;
    }
    if (item == CL_Check_Recall) {
        call.Warn(CheckChannelRange(call.Image, MemoryMap::RecallFirstIndex,
                                    MemoryMap::RecallFirstIndex + MemoryMap::RecallEntryCount));
        return;
    }
    const uint8_t* answer = call.Main.IdentAnswerBytes();
    const uint8_t flags = answer ? answer[IdentFlagsByte] : 0;
    switch (item) {
    case CL_CloneInfo_Model:
        record->Display = GTex.GetLine("GI_AppInd_Model", flags & 3);
        break;
    case CL_CloneInfo_Comment: {
        // The transceiver's answer is shown, never edited: the cell works on a copy.
        uint8_t comment[IdentCommentSize] = {};
        if (answer)
            for (int32_t i = 0; i < IdentCommentSize; ++i)
                comment[i] = answer[i];
        TextCellHandler(record, comment, IdentCommentSize, call.ResultByte());
        break;
    }
    case CL_CloneInfo_WxInh:
        record->Display = EnableText((flags & 2) != 0);
        break;
    case CL_CloneInfo_VorInh:
        record->Display = EnableText((flags & 1) != 0);
        break;
    default:
        break;
    }
}
