/*
 * Calls the item procedure cell by cell, without a sheet, to check commands, menu states, popup
 * operations on channels, warnings and the display and editing of single cells. A test makes cells
 * with MakeCell and passes them to Draw, Key, Type, Call or MenuState, or straight to ItemProc or
 * RunItem. It then reads the returned Shown, the kept Record, the commands noted by Main, the
 * image or the events seen. Posted events have to be drained before they are looked at, while sent
 * ones are there at once. Record is filled anew by each Call, so it must be read before the next
 * one.
 */
#include "ItemProcedureTestSupport.h"

#include "platform/CodePage.h"
#include "sheets/RunItem.h"
#include "sheets/cuiSheet.h"

namespace {

using ItemProcedure = ItemProcedureFixture;

TEST_F(ItemProcedure, WithoutAControllerNothingHappens)
{
    // SetUp has pointed the accessor at Main. Main itself lives on, so it can still be asked
    // whether anything reached it.
    MainAccessor = nullptr;
    cmcCellObj& cell = MakeCell(CT_None, CL_Menu_File_New, 0);
    EXPECT_EQ(Key(cell, AC_Enter).Result, IR_None);
    EXPECT_TRUE(Main.Commands.empty());
    EXPECT_EQ(Main.Checks, 0);
}

// Value is the cell's text value, null for none; Command is the exact line RecordingMain writes
// down, arguments included.
struct CommandCase {
    int32_t Item;
    int32_t Number;
    const char* Value;
    const char* Command;
};

TEST_F(ItemProcedure, CommandItemsRunTheirCommandOnEnterOnly)
{
    // Without this the CL_Menu_Clone_Adj row would be refused and run nothing.
    Environ.AdjustEnabled = 1;
    // Save expects the dialog because Main starts out untitled. In "SetModel 2 1" the 2 is the
    // cell's number and the 1 is the ask argument.
    const CommandCase cases[] = {
        {CL_Menu_File_New, 0, nullptr, "FileNew"},
        {CL_Menu_File_Open, 0, nullptr, "FileOpenDialog"},
        {CL_Menu_File_Save, 0, nullptr, "FileSaveAsDialog"},
        {CL_Menu_File_SaveAs, 0, nullptr, "FileSaveAsDialog"},
        {CL_Menu_File_Print_Current, 0, nullptr, "PrintStart 0"},
        {CL_Menu_File_Print_All, 0, nullptr, "PrintStart 1"},
        {CL_Menu_File_Exit, 0, nullptr, "ExitProgram"},
        {CL_Menu_View_FontSize, 120, nullptr, "SetFontSize 120"},
        {CL_Menu_View_ToolBar, 0, nullptr, "ToggleToolBar"},
        {CL_Menu_Port_Com, 3, nullptr, "SelectComPort 3"},
        {CL_Menu_Port_Usb, 0, nullptr, "ComPortDialog"},
        {CL_Menu_Com_Speed, 1, nullptr, "SelectComSpeed 1"},
        {CL_Menu_Clone_Read, 0, nullptr, "CloneRead"},
        {CL_Menu_Clone_Write, 0, nullptr, "CloneWrite"},
        {CL_Menu_Clone_Adj, 0, nullptr, "CloneAdjust"},
        {CL_Model, 2, nullptr, "SetModel 2 1"},
        {CL_Help_About, 0, nullptr, "ShowAbout"},
        {CL_Help_Contents, 0, nullptr, "ShowHelp 0"},
        {CallSheet, 0, "[St_ColCut]GI_Sheet_MemoryCH,3,60", "OpenSheet [St_ColCut]GI_Sheet_MemoryCH,3,60"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(ItemName(c.Item));
        cmcCellObj& cell = MakeCell(CT_None, c.Item, c.Number, c.Value);
        Main.Commands.clear();
        // Neither painting the cell nor a key other than Enter may run its command.
        Draw(cell);
        Key(cell, ' ');
        EXPECT_TRUE(Main.Commands.empty());
        Key(cell, AC_Enter);
        // Comparing the whole list also proves that the command ran once and nothing else did.
        EXPECT_EQ(Main.Commands, std::vector<std::string>{c.Command});
        Main.Commands.clear();
        Key(cell, AC_DblClick);
        EXPECT_EQ(Main.Commands, std::vector<std::string>{c.Command});
    }
}

TEST_F(ItemProcedure, SaveOfANamedFileSavesUnderItsName)
{
    // With a name known, Save goes straight to SaveFile; the same item on an untitled file asks
    // through the dialog.
    Main.Untitled = 0;
    Main.FileName = "/home/user/radio/field.zcf";
    RunItem(&MakeCell(CT_None, CL_Menu_File_Save, 0), AC_Enter);
    EXPECT_EQ(Main.Commands, std::vector<std::string>{"SaveFile /home/user/radio/field.zcf"});
}

TEST_F(ItemProcedure, CloneInfoIsSentToTheModelController)
{
    RunItem(&MakeCell(CT_None, CL_Menu_Clone_Info, 0), AC_Enter);
    EXPECT_TRUE(Main.Commands.empty());
    // No Drain is needed: a sent event reaches the listener before RunItem returns, as the EM_Sent
    // mode below confirms.
    const std::vector<SeenEvent> sent = EventsOf(EV_Clone_InfoCommand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Mode, EM_Sent);
}

TEST_F(ItemProcedure, TreeNodeWithoutASheetReferenceOpensNothing)
{
    // A null value and an empty one are both taken as no reference. Each Enter still counts as an
    // action, so two checks are scheduled.
    RunItem(&MakeCell(CT_None, CallSheet, 0), AC_Enter);
    RunItem(&MakeCell(CT_None, CallSheet, 0, ""), AC_Enter);
    EXPECT_TRUE(Main.Commands.empty());
    EXPECT_EQ(Main.Checks, 2);
}

TEST_F(ItemProcedure, AdjustModeIsHiddenAndRefusedUnlessEnabled)
{
    Environ.AdjustEnabled = 0;
    cmcCellObj& cell = MakeCell(CT_None, CL_Menu_Clone_Adj, 0);
    // The entry is hidden and disabled, and Enter is refused as well, so the guard does not rest
    // on the menu alone.
    EXPECT_EQ(MenuState(cell), CS_Hidden | CS_Disabled);
    RunItem(&cell, AC_Enter);
    EXPECT_TRUE(Main.Commands.empty());
    Environ.AdjustEnabled = 1;
    // The same cell gives a new answer because its state is worked out from the settings at each
    // asking.
    EXPECT_EQ(MenuState(cell), 0);
}

// State is the full set of bits expected; 0 means shown, enabled and unchecked.
struct StateCase {
    const char* Name;
    int32_t Item;
    int32_t Number;
    uint8_t State;
};

TEST_F(ItemProcedure, MenuEntriesAreCheckedByTheSettings)
{
    // Port 6 is shown by a mark on the CL_Menu_Port_Usb entry, while the numbered entries 1 and 4
    // stay unmarked. With port 3, further down, the mark moves to the numbered entry.
    Environ.ComPort = 6;
    Environ.ComSpeedHigh = 1;
    Environ.ModelType = MT_SmallWx;
    Environ.FontSizePercentage = 80;
    Environ.ToolbarVisible = 1;
    const StateCase cases[] = {
        {"Com1", CL_Menu_Port_Com, 1, 0},          {"Com4", CL_Menu_Port_Com, 4, 0},
        {"MorePorts", CL_Menu_Port_Usb, 0, CS_Checked}, {"Normal", CL_Menu_Com_Speed, 0, 0},
        {"High", CL_Menu_Com_Speed, 1, CS_Checked}, {"Model0", CL_Model, 0, 0},
        {"Model2", CL_Model, 2, CS_Checked},         {"Font80", CL_Menu_View_FontSize, 80, CS_Checked},
        {"Font100", CL_Menu_View_FontSize, 100, 0},  {"ToolBar", CL_Menu_View_ToolBar, 0, CS_Checked},
        {"New", CL_Menu_File_New, 0, 0},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MenuState(MakeCell(CT_None, c.Item, c.Number)), c.State);
    }
    Environ.ComPort = 3;
    EXPECT_EQ(MenuState(MakeCell(CT_None, CL_Menu_Port_Com, 3)), CS_Checked);
    EXPECT_EQ(MenuState(MakeCell(CT_None, CL_Menu_Port_Usb, 0)), 0);
    // Only the value 1 is expected to give the mark; 2 does not, so a test for nonzero would be
    // wrong here.
    Environ.ToolbarVisible = 2;
    EXPECT_EQ(MenuState(MakeCell(CT_None, CL_Menu_View_ToolBar, 0)), 0);
    // Asking changes nothing and runs nothing.
    EXPECT_TRUE(Main.Commands.empty());
    EXPECT_EQ(Main.Checks, 0);
}

TEST_F(ItemProcedure, PrintCurrentNeedsAPrintableSheet)
{
    cmcCellObj& cell = MakeCell(CT_None, CL_Menu_File_Print_Current, 0);
    // A mode of -1 and SM_NoPrint both rule out printing. Enter is tried in each, because the
    // command must be refused even when the menu state is not consulted.
    Main.SheetMode = -1;
    EXPECT_EQ(MenuState(cell), CS_Disabled);
    RunItem(&cell, AC_Enter);
    Main.SheetMode = SM_NoPrint;
    EXPECT_EQ(MenuState(cell), CS_Disabled);
    RunItem(&cell, AC_Enter);
    EXPECT_TRUE(Main.Commands.empty());
    Main.SheetMode = 0;
    EXPECT_EQ(MenuState(cell), 0);
}

TEST_F(ItemProcedure, RecentFileEntriesShowTheListAndOpenTheFullName)
{
    ASSERT_TRUE(Environ.Recent);
    // The list belongs to the global Environ; the fixture puts the saved one back afterwards.
    Environ.Recent->Clear();
    cmcCellObj& first = MakeCell(CT_None, CL_Menu_File_Recent, 0);
    cmcCellObj& third = MakeCell(CT_None, CL_Menu_File_Recent, 2);
    // With an empty list the first entry stays visible but disabled, and the later ones are hidden
    // too.
    EXPECT_EQ(MenuState(first), CS_Disabled);
    EXPECT_EQ(MenuState(third), CS_Disabled | CS_Hidden);

    Environ.Recent->AddToEnd("/home/user/radio/tower.zcf");
    Environ.Recent->AddToEnd("/tmp/other.zcf");
    cmcCellObj& second = MakeCell(CT_None, CL_Menu_File_Recent, 1);
    EXPECT_EQ(MenuState(first), CS_CaptionSet);
    // The cell's number counts from 0 and the caption from 1. A file in the controller's last
    // folder shows its bare name; the other one keeps its whole path.
    EXPECT_STREQ(first.GetText(), "&1 tower.zcf");
    EXPECT_EQ(MenuState(second), CS_CaptionSet);
    EXPECT_STREQ(second.GetText(), "&2 /tmp/other.zcf");
    EXPECT_EQ(MenuState(third), CS_Disabled | CS_Hidden);
    // The command gets the full path, not the shortened caption. The third entry lies beyond the
    // two files and runs nothing.
    RunItem(&first, AC_Enter);
    RunItem(&third, AC_Enter);
    EXPECT_EQ(Main.Commands, std::vector<std::string>{"OpenFile /home/user/radio/tower.zcf"});
}

TEST_F(ItemProcedure, ARecentFileWithANonAsciiNameShowsItsLettersAndOpensTheFileSystemName)
{
    ASSERT_TRUE(Environ.Recent);
    Environ.Recent->Clear();
    // German and Cyrillic letters: the second have no byte in code page 1252.
    Environ.Recent->AddToEnd("/tmp/gr\xC3\xBC\xC3\x9F-\xD0\x9D\xD0\xB0.zcf");
    cmcCellObj& first = MakeCell(CT_None, CL_Menu_File_Recent, 0);
    EXPECT_EQ(MenuState(first), CS_CaptionSet);
    // The caption is read back through AnsiToUtf8, so even the letters outside code page 1252 must
    // survive in the cell's text.
    EXPECT_EQ(AnsiToUtf8(first.GetText()), "&1 /tmp/gr\xC3\xBC\xC3\x9F-\xD0\x9D\xD0\xB0.zcf");
    RunItem(&first, AC_Enter);
    // The path handed on is byte for byte the one in the list, not one rebuilt from the caption.
    EXPECT_EQ(Main.Commands, std::vector<std::string>{"OpenFile /tmp/gr\xC3\xBC\xC3\x9F-\xD0\x9D\xD0\xB0.zcf"});
}

TEST_F(ItemProcedure, EveryActionClearsTheStatusLineAndRunsTheDeferredCheck)
{
    cmcCellObj& cell = MakeCell(CT_None, CL_Null, 0);
    // Painting comes first as the counter-example: it must not clear the status line, schedule a
    // check or ask for changes.
    Draw(cell);
    EXPECT_EQ(Main.Checks, 0);
    EXPECT_EQ(Main.ModifiedTests, 0);
    EXPECT_TRUE(EventsOf(EV_Main_StatusText).empty());
    Key(cell, 'a');
    const std::vector<SeenEvent> status = EventsOf(EV_Main_StatusText);
    ASSERT_EQ(status.size(), 1u);
    // The empty text clears the line, and P1 and P2 put the normal text and background colours
    // back.
    EXPECT_EQ(status[0].Text, "");
    EXPECT_EQ(status[0].P1, clWindowText);
    EXPECT_EQ(status[0].P2, clBtnFace);
    EXPECT_EQ(Main.Checks, 1);
    EXPECT_EQ(Main.ModifiedTests, 1);
    // Typed text is an action just as a key is, so the count goes from 1 to 2.
    Type(cell, "x");
    EXPECT_EQ(Main.Checks, 2);
}

TEST_F(ItemProcedure, PopupHelpShowsTheCellsTopicAndStillCountsAsAnAction)
{
    // An empty channel is used because Enter on its name cell would send the cursor on to the
    // receive cell; help must not do that.
    EmptyChannel(15);
    cmcCellObj& cell = MakeCell(CT_Conv, CL_Mch_Name, 15);
    Call(cell, 0, IM_Key, {}, false, CL_PMenu_Help);
    // RecordingMain makes up the topic as 1000 plus the item, which shows that the topic belongs
    // to this very cell.
    EXPECT_EQ(Main.Commands, std::vector<std::string>{"ShowHelp " + std::to_string(1000 + CL_Mch_Name)});
    EXPECT_EQ(Record.Goto, 0);  // help on an empty channel stays on its cell
    EXPECT_EQ(Main.Checks, 1);
    EXPECT_EQ(Main.ModifiedTests, 1);
}

TEST_F(ItemProcedure, PopupHelpOnACellWithoutTopicShowsTheContents)
{
    // For this item HelpContextOf now returns 0, the same context the CL_Help_Contents entry
    // opens.
    Main.ItemWithoutTopic = CL_Common_BankName_Disp;
    Call(MakeCell(CT_None, CL_Common_BankName_Disp, 0), 0, IM_Key, {}, false, CL_PMenu_Help);
    EXPECT_EQ(Main.Commands, std::vector<std::string>{"ShowHelp 0"});
}

TEST_F(ItemProcedure, PopupEditActsAsEnter)
{
    PutChannel(15, 121500000, 121500000, "TOWER ");
    const Shown shown = Call(MakeCell(CT_Conv, CL_Mch_Name, 15), 0, IM_Key, {}, false, CL_PMenu_Edit);
    EXPECT_EQ(shown.Result, IR_Edit);
    EXPECT_EQ(shown.Display, "TOWER");
    // The record itself is changed: the menu operation becomes the Enter code and is then cleared,
    // so the cell's handler sees an ordinary key.
    EXPECT_EQ(Record.Code, AC_Enter);
    EXPECT_EQ(Record.Operation, 0);
}

// A double click on a channel cell reaches the cell's handler as Enter.
TEST_F(ItemProcedure, DoubleClickOnAChannelCellActsAsEnter)
{
    PutChannel(15, 121500000, 121500000, "TOWER ");
    const Shown name = Key(MakeCell(CT_Conv, CL_Mch_Name, 15), AC_DblClick);
    EXPECT_EQ(name.Result, IR_Edit);
    EXPECT_EQ(name.Display, "TOWER");
    EXPECT_EQ(Record.Code, AC_Enter);
    // On an empty channel the Enter goes on to its receive cell.
    Key(MakeCell(CT_Conv, CL_Mch_Name, 16), AC_DblClick);
    // Goto and GotoItem name the cell to move to, and Repeat is the key to act on there, so one
    // double click ends in the frequency cell.
    EXPECT_EQ(Record.Goto, 1);
    EXPECT_EQ(Record.GotoItem, CL_Mch_Freq);
    EXPECT_EQ(Record.Repeat, AC_Enter);
}

TEST_F(ItemProcedure, ChannelCellActionsRedrawTheirRow)
{
    PutChannel(15, 121500000, 121500000);
    Key(MakeCell(CT_Conv, CL_Mch_Name, 15), AC_Enter);
    // A channel is shown in several cells with the same number, so RF_Number is asked for besides
    // the cell itself. A cell with no channel redraws alone. Redraws is cleared by each Call, so
    // each list holds one action's requests.
    EXPECT_EQ(Redraws, std::vector<uint32_t>{RF_Self | RF_Number});
    Key(MakeCell(CT_None, CL_Null, 0), AC_Enter);
    EXPECT_EQ(Redraws, std::vector<uint32_t>{RF_Self});
}

// The list commands work within the current channel's bank or the usable
// recall list, whatever the selection reaches.
TEST_F(ItemProcedure, PopupOperationsReachTheListCommandsWithinTheList)
{
    // Each channel gets its own frequency in steps of 25000: channel 47, for example, gets
    // 119175000.
    for (int32_t n = 0; n <= MemoryMap::LastChannelIndex; ++n)
        PutChannel(n, 118000000u + 25000u * static_cast<uint32_t>(n), 118000000u + 25000u * static_cast<uint32_t>(n));
    // The last option, 6, makes seven recall entries usable: 200 to 206.
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 6);
    cmcCellObj& bankCell = MakeCell(CT_Conv, CL_Mch_Freq, 47);
    // The record is filled by hand, since Call clears it and has no parameters for a selection.
    Record.Clear();
    Record.Cell = &bankCell;
    Record.Operation = CL_PMenu_Copy;
    Record.SelFlags = 1;
    Record.SelFirst = 30;
    Record.SelLast = 70;
    indActiveCell object;
    ItemProc(&object, &Record, 1);
    // Channel 47 lies in the bank from 40 to 59, so the selection 30 to 70 is cut to those twenty
    // channels.
    EXPECT_EQ(Main.Clip.First, 40);
    EXPECT_EQ(Main.Clip.Count, 20);
    // The cut limits are written back to the record, where the caller can read them.
    EXPECT_EQ(Record.SelFirst, 40);
    EXPECT_EQ(Record.SelLast, 59);
    EXPECT_EQ(Main.Checks, 1);

    cmcCellObj& recallCell = MakeCell(CT_Conv, CL_Mch_Freq, 203);
    Record.Clear();
    Record.Cell = &recallCell;
    Record.Operation = CL_PMenu_Copy;
    Record.SelFlags = 1;
    Record.SelFirst = 200;
    Record.SelLast = 209;
    ItemProc(&object, &Record, 1);
    EXPECT_EQ(Main.Clip.First, 200);
    // The selection 200 to 209 is cut at the last usable entry, 206, which leaves seven.
    EXPECT_EQ(Main.Clip.Count, 7);

    // Clear empties the channel with the default image's record.
    MessageBoxScript::PushAnswer(IDOK);
    // The answer is queued beforehand for the question Clear asks. No selection is set in this
    // call, so channel 50 alone is emptied and 51 must stay.
    Call(MakeCell(CT_Conv, CL_Mch_Freq, 50), 0, IM_Key, {}, false, CL_PMenu_Clear);
    EXPECT_FALSE(Channel(50).InUse());
    EXPECT_TRUE(Channel(51).InUse());
    Drain();
    // The redraw is posted, so it shows up in Seen only after the Drain.
    EXPECT_FALSE(EventsOf(EV_Sheet_RedrawAll).empty());
}

TEST_F(ItemProcedure, PopupEntriesAreEnabledByTheCurrentChannel)
{
    Environ.SetRadioOptions(Environ.OptU, Environ.OptK, 6);
    // A popup entry has no channel of its own, its number being 0; it finds the channel through
    // Base, the record of the cell the menu was opened on. Bits other than disabled and hidden are
    // left out of the answer.
    auto state = [&](int32_t entry, int32_t channel) {
        cmcCellObj current;
        current.Category = CT_Conv;
        current.Item = CL_Mch_Freq;
        current.Number = channel;
        cmcCellCapsule base;
        base.Cell = &current;
        cmcCellObj& cell = MakeCell(CT_PopupMenu, entry, 0);
        cell.State = 0;
        cmcCellCapsule record;
        record.Cell = &cell;
        record.Base = &base;
        indActiveCell object;
        ItemProc(&object, &record, 0);
        return cell.State & (CS_Disabled | CS_Hidden);
    };
    EXPECT_EQ(state(CL_PMenu_Paste, 47), CS_Disabled);  // nothing copied yet
    EXPECT_EQ(state(CL_PMenu_Copy, 47), 0);
    // Carrying stops at the edges of a list: 40 and 59 for this bank, 200 and 206 for the recall
    // list with the option at 6. The neighbours 41, 58 and 205 show that only the edge itself is
    // barred.
    EXPECT_EQ(state(CL_PMenu_CarryUp, 40), CS_Disabled);
    EXPECT_EQ(state(CL_PMenu_CarryUp, 41), 0);
    EXPECT_EQ(state(CL_PMenu_CarryUp, 200), CS_Disabled);
    EXPECT_EQ(state(CL_PMenu_CarryDown, 59), CS_Disabled);
    EXPECT_EQ(state(CL_PMenu_CarryDown, 58), 0);
    EXPECT_EQ(state(CL_PMenu_CarryDown, 206), CS_Disabled);
    EXPECT_EQ(state(CL_PMenu_CarryDown, 205), 0);
    EXPECT_EQ(state(CL_PMenu_NoItem, 5), CS_Disabled | CS_Hidden);
    // Two channels copied from channel 3 on are enough to enable Paste.
    Main.Clip.Fill(Main.Current.GetData(), DK_Channel, 3, 2);
    EXPECT_EQ(state(CL_PMenu_Paste, 47), 0);
    EXPECT_EQ(state(CL_PMenu_Delete, 209), 0);
    EXPECT_EQ(state(CL_PMenu_Insert, 210), CS_Disabled);
}

TEST_F(ItemProcedure, DupChooserMarksDuplexOnAComChannel)
{
    SetModel(MT_Large, 1, 1, 9);
    PutChannel(5, 125000000, 125000000);
    PutChannel(6, 110000000, 125000000);
    // Acts as one line of the value chooser: the cell carries the value, and Base leads to the
    // cell that opened it. The record is returned by value because the next call reuses it. Read
    // only its plain fields afterwards, as Cell's opener and base lived in the lambda.
    auto option = [&](int32_t channel, int32_t value) {
        cmcCellObj opener;
        opener.Category = CT_Conv;
        opener.Item = CL_Mch_Dup;
        opener.Number = channel;
        cmcCellCapsule base;
        base.Cell = &opener;
        cmcCellObj& cell = MakeCell(CT_None, CL_FlexMarking, value);
        cell.SetText(value ? "DUP" : "");
        Record.Clear();
        Record.Cell = &cell;
        Record.Base = &base;
        indActiveCell object;
        ItemProc(&object, &Record, 0);
        return Record;
    };
    cmcCellCapsule dup = option(5, 1);
    EXPECT_EQ(dup.Display, "DUP");
    // Channel 5 receives at 125 MHz, a COM frequency, so choosing DUP there warns. Leaving it
    // empty does not, and neither does DUP on channel 6, which receives at 110 MHz in the NAV
    // band.
    EXPECT_TRUE(dup.Flags & CM_Warning);
    EXPECT_EQ(dup.MarkPos, MP_AfterText);
    EXPECT_FALSE(option(5, 0).Flags & CM_Warning);
    EXPECT_FALSE(option(6, 1).Flags & CM_Warning);
}

TEST_F(ItemProcedure, WarningChecksPerBankAndRecallList)
{
    // With the last option at 3 the usable recall entries are 200 to 203, so 202 counts below and
    // 205 does not.
    SetModel(MT_Small, 0, 0, 3);
    PutChannel(45, 112000000, 118000000);
    // Channel 45 is in the bank from 40 to 59, so only the check for that bank may warn.
    EXPECT_TRUE(Draw(MakeCell(CT_None, CL_Check_MemoryCH2, 0)).Warning());
    EXPECT_FALSE(Draw(MakeCell(CT_None, CL_Check_MemoryCH1, 0)).Warning());
    EXPECT_FALSE(Draw(MakeCell(CT_None, CL_Check_Recall, 0)).Warning());
    // A NAV entry beyond the usable count does not count.
    PutChannel(205, 112000000, 118000000);
    EXPECT_FALSE(Draw(MakeCell(CT_None, CL_Check_Recall, 0)).Warning());
    PutChannel(202, 112000000, 118000000);
    EXPECT_TRUE(Draw(MakeCell(CT_None, CL_Check_Recall, 0)).Warning());
}

TEST_F(ItemProcedure, IdentificationCellsShowTheLastAnswer)
{
    // Fifteen characters and the literal's closing zero make sixteen bytes. The control byte at
    // index 12 and the spaces around it must not appear in the comment shown.
    std::memcpy(Main.Ident, "FIELD RADIO \x01  ", 16);
    // Both bits are set first; dropping 0x01 further down changes the model name and turns the VOR
    // cell to "Disable".
    Main.Ident[16] = 0x02 | 0x01;
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_CloneInfo_Model, 0)).Display, "ZK-M31(WX)");
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_CloneInfo_Comment, 0)).Display, "FIELD RADIO");
    EXPECT_EQ(Main.Ident[12], 0x01);  // the answer itself is left as it came
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_CloneInfo_WxInh, 0)).Display, "Enable");
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_CloneInfo_VorInh, 0)).Display, "Enable");
    Main.Ident[16] = 0x02;
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_CloneInfo_Model, 0)).Display, "ZK-M5(WX)");
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_CloneInfo_VorInh, 0)).Display, "Disable");
}

TEST_F(ItemProcedure, NumberingPillarAndPlaceholderCells)
{
    // The same number 7 shows as 7 or 8, depending on where the item starts counting.
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_Misc_ChNo_0Base, 7)).Display, "7");
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_Misc_ChNo_1Base, 7)).Display, "8");
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_Mch_No, 7)).Display, "90 *Yet*");
    // An option cell of this kind shows its own text rather than its number.
    cmcCellObj& option = MakeCell(CT_None, Flex0, 1);
    option.SetText("Enable");
    EXPECT_EQ(Draw(option).Display, "Enable");

    Draw(MakeCell(CT_Null, CL_Misc_QuarterPillar, 0));
    ASSERT_EQ(Canvas.Fills.size(), 1u);
    EXPECT_EQ(Canvas.Fills[0].Colour, clGray);
    EXPECT_EQ(Canvas.Fills[0].Area.Top, 14);  // the lower three tenths of 20 pixels
    EXPECT_EQ(Canvas.Fills[0].Area.Bottom, 20);
    Draw(MakeCell(CT_Null, CL_Misc_SeparatorPillar_Name, 0));
    ASSERT_EQ(Canvas.Fills.size(), 1u);
    // The separator starts at the very top of the cell, unlike the quarter pillar. One fill is
    // found again because Call empties the list first.
    EXPECT_EQ(Canvas.Fills[0].Area.Top, 0);
    // Not drawing, nothing is filled.
    Key(MakeCell(CT_Null, CL_Misc_QuarterPillar, 0), AC_Enter);
    EXPECT_TRUE(Canvas.Fills.empty());
}

TEST_F(ItemProcedure, MemoryViewShowsAndEditsBytesAndFindsDifferences)
{
    // A row holds sixteen bytes: row 0x12 starts at 0x120, and its column 3 is address 0x123.
    Main.Current.SetByte(0x123, 0xAB);
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_EeDebugWin_Adr, 0x12)).Display, " 120");
    cmcCellObj& byte = MakeCell(CT_None, CL_EeDebugWin_3, 0x12);
    EXPECT_EQ(Draw(byte).Display, "AB");
    // Hex digits are accepted in lower case, and the byte goes straight into the current image.
    Type(byte, "1f");
    EXPECT_EQ(Main.Current.GetByte(0x123), 0x1F);
    // The compare image still equals the default, so a changed byte is a difference. From 0x123,
    // F3 finds 0x200 ahead.
    Main.Current.SetByte(0x200, 0x77);
    Key(byte, AC_F3);
    // Set only now, behind the cell, so that F4 has a difference to find in the other direction.
    Main.Current.SetByte(0x050, 0x77);
    Key(byte, AC_F4);
    Drain();
    const std::vector<SeenEvent> goTo = EventsOf(EV_EeDebug_GoTo);
    ASSERT_EQ(goTo.size(), 2u);
    // P2 carries the address found, and the two events arrive in the order of the keys.
    EXPECT_EQ(goTo[0].P2, 0x200);
    EXPECT_EQ(goTo[1].P2, 0x050);
    EXPECT_FALSE(EventsOf(EV_Sheet_RedrawAll).empty());
}

}  // namespace
