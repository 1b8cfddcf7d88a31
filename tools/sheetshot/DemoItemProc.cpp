/*
 * Gives each cell a made-up value worked out from its item and number alone, so the same cell
 * always looks the same. The procedure switches on the item and either writes text to the record's
 * Display, at times with an error or warning flag, or has a separator cell painted directly. It
 * stores nothing between calls, reads no input and always returns IR_None.
 */
#include "tools/sheetshot/DemoItemProc.h"

#include <cstdio>
#include <string>

#include "platform/Canvas.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"

namespace {

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void FillPillar(cmcCellCapsule* record)
{
    // A record without a canvas or a rectangle offers nothing to paint on, so it is passed over.
    if (!record->Canvas || !record->CellRect)
        return;
    record->Canvas->Brush.Style = bsSolid;
    record->Canvas->Brush.Color = 0x808080;
    record->Canvas->FillRect(*record->CellRect);
}

}  // namespace

int8_t DemoItemProc(indActiveCell*, cmcCellCapsule* record, int32_t)
{
    const cmcCellObj* cell = record->Cell;
    if (!cell)
        return IR_None;
    const int n = cell->Number;
    // The pattern repeats every 20 channels, and slots 14 to 19 stay blank in most columns.
    // Channel 45 is slot 5 and shows 122.125.
    const int slot = n % 20;
    switch (cell->Item) {
    case CL_Misc_ChNo_0Base: case CL_Misc_ChNo_4639Only:
        // Numbers from 200 up restart with an r: 203 shows as "r3".
        record->Display = n >= 200 ? "r" + std::to_string(n - 200) : std::to_string(n);
        break;
    case CL_Misc_ChNo_1Base:
        record->Display = std::to_string(n + 1);
        break;
    case CL_Misc_SeparatorPillar_RX: case CL_Misc_SeparatorPillar_RT: case CL_Misc_SeparatorPillar_DUP:
    case CL_Misc_SeparatorPillar_Name: case CL_Misc_QuarterPillar_TX: case CL_Misc_QuarterPillar:
        FillPillar(record);
        break;
    case CL_Mch_Freq: case CL_Mch_FreqRT:
        if (slot < 14)
            record->Display = Format("%.3f", 118.0 + slot * 0.825);
        // One frequency in each 20 carries the error flag, and only in the CL_Mch_Freq column.
        if (cell->Item == CL_Mch_Freq && slot == 9) {
            record->Flags |= CM_Error;
        }
        break;
    case CL_Mch_FreqT:
        // Holds for slots 2, 6 and 10, giving 122.000, 123.000 and 124.000. CL_Mch_Dup uses the
        // same test, so the two columns fill in the same rows; keep them in step.
        if (slot < 14 && slot % 4 == 2)
            record->Display = Format("%.3f", 121.5 + slot * 0.25);
        break;
    case CL_Mch_Dup:
        if (slot < 14 && slot % 4 == 2) {
            record->Display = "DUP";
            if (slot == 6)
                record->Flags |= CM_Warning;
        }
        break;
    case CL_Mch_Tx_Inhibit:
        if (slot < 14 && slot % 5 == 1)
            record->Display = "i";
        break;
    case CL_Mch_Name: {
        static const char* const names[] = {"TOWER", "GROUND", "ATIS", "APP", "DEP", "CTAF", "UNICOM"};
        if (slot < 14)
            record->Display = names[slot % 7];
        break;
    }
    case CL_Mch_WxCh:
        // Slots 0, 3, 6, 9 and 12 show 1, 4, 7, 10 and 3.
        if (slot < 14 && slot % 3 == 0)
            record->Display = std::to_string(slot % 10 + 1);
        break;
    case CL_Mch_Tag: case CL_WxCh_Tag:
        // There is no limit of 14 here, so rows that are otherwise blank can show a tag.
        if (slot % 2 == 0)
            record->Display = "TAG";
        break;
    case CL_Bank_Name:
        record->Display = "Bank " + std::to_string(n + 1);
        break;
    case CL_Common_Alert: record->Display = "ON"; break;
    case CL_Common_Beep_Level: record->Display = "Level 3"; break;
    case CL_Common_COMMENT: record->Display = "Club radio 2"; break;
    case CL_CloneInfo_Model: record->Display = "ZK-M31(WX)"; break;
    case CL_CloneInfo_Comment: record->Display = "Club radio 2"; break;
    default:
        // Relies on the numeric order of the CL_ values: items below CL_Common_Beep_Level keep
        // their Display untouched, later ones alternate by odd and even.
        if (cell->Item >= CL_Common_Beep_Level)
            record->Display = (cell->Item % 2) ? "Enable" : "Disable";
        break;
    }
    return IR_None;
}
