/*
 * Handles a call from a sheet cell, whether it draws, takes a key or runs a popup operation.
 * RunItemProcedure makes an ItemCall and passes it through three steps: Prelude resets the record
 * and loads the channel, Dispatch hands the call to the handler of the item's family, and Tail
 * redraws and schedules the follow-up. The steps share only that ItemCall, in which Skip, Help,
 * Redraw and Restricted tell later steps what to do. InstallItemProcedure has to run first, as it
 * links the sheets to this code.
 */
#include "transceiver/ItemProcedure.h"

#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiFlector.h"
#include "transceiver/ChannelListCommands.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/ItemCall.h"
#include "transceiver/ItemCases.h"
#include "transceiver/ListCellHandler.h"
#include "transceiver/MainAccess.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"

#include "platform/Colour.h"

namespace {

// Codes up to this one, 0 included, can be redirected to another cell; higher codes stay with the
// cell they came to.
constexpr int32_t HighestCharCode = 127;

// The chooser deletes itself when its window goes.
void OpenValueChooser(cmcCellCapsule* record, const char* listKey, int32_t optionItem, int32_t current)
{
    new cuiFlector(record, optionItem, current, &GTex, listKey);
}

// A channel number outside the channels would read past the image: such a
// cell works on no record at all.
void LoadWorking(ItemCall& call)
{
    // Working stays as the constructor left it, bound to the image but with no record loaded.
    if (call.Kind == DK_None)
        return;
    if (call.Kind == DK_Channel && (call.Number < 0 || call.Number > MemoryMap::LastChannelIndex)) {
        // Both kinds are reset, since ChannelListRange goes by the call's kind and Tail by that of
        // the loaded record.
        call.Kind = DK_None;
        call.Working.Load(DK_None, call.Number);
        return;
    }
    call.Working.Load(call.Kind, call.Number);
}

void PopupHelp(ItemCall& call)
{
    // A cell without a topic of its own gets the contents (context 0).
    call.Main.ShowHelp(call.Main.HelpContextOf(call.Record));
}

// The list the current channel belongs to: its bank, or the usable recall list.
void ChannelListRange(const ItemCall& call, int32_t& lo, int32_t& hi)
{
    lo = datCh::LimitMin(call.Kind);
    hi = datCh::LimitMax(call.Kind);
    if (call.Cell->Category != CT_Conv)
        return;
    if (call.Number < MemoryMap::RecallFirstIndex) {
        // Integer division finds the start of the bank: channel 47 gives 47 / 20 * 20 = 40, so its
        // list runs from 40 to 59.
        lo = call.Number / 20 * 20;
        hi = lo + 19;
    } else {
        lo = MemoryMap::RecallFirstIndex;
        // Stops at the last recall entry the model can use, so list commands do not shift records
        // into entries beyond it.
        hi = MemoryMap::RecallFirstIndex + UsableRecallLast();
    }
}

void RunPopupOperation(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    switch (record->Operation) {
    case CL_PMenu_Edit:
        // Turns the menu choice into an ordinary Enter, which the rest of the call then treats
        // like the key. Operation is cleared so that the choice is not carried out twice.
        record->Code = AC_Enter;
        record->Operation = 0;
        break;
    case CL_PMenu_Help:
        PopupHelp(call);
        break;
    case CL_PMenu_Copy:
    case CL_PMenu_Paste:
    case CL_PMenu_CarryUp:
    case CL_PMenu_CarryDown:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert: {
        int32_t lo, hi;
        ChannelListRange(call, lo, hi);
        ChannelListContext context;
        context.DefaultImage = call.Main.DefaultImageBytes();
        context.ClipCh = call.Main.Clipboard();
        RunChannelListCommand(context, record, &call.Working, lo, hi);
        // The command has already done the work and reloaded the record; the cell's own handler
        // must not act on it as well.
        call.Skip = true;
        break;
    }
    default:
        break;
    }
}

// An empty channel shows nothing but its number, and any key on it goes to its
// receive-frequency cell; a COM channel's transmit cell on the larger model
// hands keys on to the receive cell too.
void ChannelCellPrelude(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    const int32_t item = call.Cell->Item;
    const bool large = IsLargeModel(CurrentModelType());
    // A request for help must not move the user to another cell, so both redirections below are
    // held back.
    if (record->Operation == CL_PMenu_Help)
        call.Help = true;
    if (!call.Skip && !call.Help && !call.Working.InUse() && item != CL_Misc_ChNo_4639Only &&
        record->Code <= HighestCharCode) {
        record->Display.clear();
        // These three cells can fill an empty channel themselves and get the key directly; sending
        // them elsewhere would leave no way to start one.
        if (item != CL_Mch_Freq && item != CL_Mch_FreqRT && item != CL_Mch_WxCh) {
            record->GotoItem = large ? CL_Mch_Freq : CL_Mch_FreqRT;
            record->Goto = 1;
            // Repeat carries the key along, so that it is not lost by the move to the receive
            // cell.
            record->Repeat = record->Code;
            call.Skip = true;
        }
    }
    // Unlike the case above this does not set Skip, so the transmit cell's own handler still runs
    // in this call.
    if (!call.Help && call.Working.InUse() && item == CL_Mch_FreqT && record->Code <= HighestCharCode &&
        !IsNavBand(call.Working.Freq) && large) {
        record->GotoItem = CL_Mch_Freq;
        record->Goto = 1;
        record->Repeat = record->Code;
    }
    // Greys a used channel whose number the current model cannot use. The colour is set before the
    // handler runs, which may still replace it.
    if (call.Drawing() && call.Working.InUse() && item != CL_Misc_ChNo_4639Only &&
        !IsWithinUsableRecall(call.Number))
        call.Grey();
}

void Prelude(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    cmcCellObj* cell = call.Cell;
    call.Kind = ChannelKindOfCategory(cell->Category);
    call.Number = cell->Number;
    // A key or command clears the previous status message; a call with code 0 leaves it standing.
    if (record->Code != 0)
        EvMan.SendText(EV_Main_StatusText, clWindowText, clBtnFace, "");
    record->Display.clear();
    // Handlers only set these flags, so a warning from the last call would stay if it were not
    // removed here.
    record->Flags &= static_cast<uint8_t>(~(CM_Warning | CM_Error));
    LoadWorking(call);
    // The jump target starts as the cell itself; ChannelCellPrelude may change the item
    // afterwards.
    record->GotoCategory = cell->Category;
    record->GotoItem = cell->Item;
    record->GotoNumber = cell->Number;
    // Has to come before the popup operation and the handlers, which know only AC_Enter.
    if (record->Code == AC_DblClick)
        record->Code = AC_Enter;
    RunPopupOperation(call);

    if (cell->Category == CT_PopupMenu) {
        // A popup entry has no channel of its own: it takes kind and number from the cell of its
        // base record. Without one the kind stays DK_None.
        if (record->Base && record->Base->Cell) {
            const cmcCellObj* linked = record->Base->Cell;
            call.Kind = ChannelKindOfCategory(linked->Category);
            call.Number = linked->Number;
            LoadWorking(call);
        }
    } else if (cell->Category == CT_Conv) {
        ChannelCellPrelude(call);
    }
}

void Dispatch(ItemCall& call)
{
    // A skipped call is sent on as CL_Null, so the cell's own handler never sees it.
    const int32_t item = call.Skip ? CL_Null : call.Cell->Item;
    // The tests are ranges over the item numbers, so an item added between two bounds goes to that
    // family without further change. CL_Menu_Edit_Top lies inside this range but is left to the
    // last branch.
    if (item >= CL_Menu_File_New && item <= CL_Help_Contents && item != CL_Menu_Edit_Top)
        RunCommandItem(call);
    else if (item == CallSheet)
        RunCommandItem(call);
    else if (item >= CL_EeDebugWin_Adr && item <= CL_EeDebugWin_F)
        RunMemoryViewItem(call);
    else if (item >= CL_Check_MemoryCH0 && item <= CL_CloneInfo_VorInh)
        RunCheckAndInfoItem(call);
    else if (item == CL_PMenu_NoItem || (item >= CL_PMenu_Copy && item <= CL_PMenu_Insert))
        RunPopupEntryItem(call);
    else if (item == CL_Bank_Name)
        RunBankNameItem(call);
    else if (item >= CL_Mch_Freq && item <= CL_WxCh_Tag)
        RunChannelItem(call);
    else if (item >= CL_Common_Beep_Level && item <= CL_Common_BankName_Write)
        RunSettingItem(call);
    else
        RunSheetFurnitureItem(call);
}

void Tail(ItemCall& call, int32_t notify, bool action)
{
    cmcCellCapsule* record = call.Record;
    // Other cells may show the same channel, so a loaded record widens the redraw from the cell
    // itself to its number.
    if (call.Working.Kind != DK_None)
        call.Redraw |= RF_Number;
    if (notify && call.Redraw && record->OnRedraw)
        record->OnRedraw(record, static_cast<int32_t>(call.Redraw));
    // Uses the answer taken before Prelude, which may since have rewritten Code and Operation.
    if (action) {
        call.Main.ScheduleCheck();
        call.Main.IsModified();
    }
    // Comes after Prelude has blanked the status line, so the message is not wiped by its own
    // call.
    if (call.Restricted)
        EvMan.PostText(EV_Main_StatusText, clYellow, clMaroon, GTex.GetText("GI_Botttom_EditRestrected").c_str());
}

}  // namespace

int8_t RunItemProcedure(indActiveCell* object, cmcCellCapsule* record, int32_t notify)
{
    (void)object;
    // Without a cell or a main controller there is nothing to work on, and the record is left
    // untouched.
    if (!record || !record->Cell || !MainAccessor)
        return IR_None;
    MainAccess& main = *MainAccessor;
    if (cmcFCache* lists = main.ValueLists())
        SetValueListCache(lists);
    // Taken before a handler swallows a refused key: that call was an action too.
    const bool action = record->IsAction();
    // The image is asked for on each call, so a switch to another image takes effect with the next
    // one.
    ItemCall call(record, main, main.CurrentImageData());
    Prelude(call);
    Dispatch(call);
    Tail(call, notify, action);
    // Handlers set this through ResultByte; if none does, it is still IR_None.
    return call.Result;
}

void InstallItemProcedure()
{
    // From here on the sheets reach this code through the two pointers. Calls that come before
    // MainAccessor is set return IR_None.
    SetItemProcImplementation(&RunItemProcedure);
    SetValueChooserOpener(&OpenValueChooser);
}
