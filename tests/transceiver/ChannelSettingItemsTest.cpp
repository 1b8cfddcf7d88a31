/*
 * Drives the item procedures the way a user works a grid: a cell is made for an item and a row,
 * then drawn, keyed, typed into or given a choice. The outcome is read from the drawn text and
 * colours, the bytes in Main.Current, and the recorded redraws, checks and events. Where nothing
 * may change, Main.Compare takes a snapshot before the action and the two images are compared
 * after it. Model and radio options steer many of the results, so tests that depend on them set
 * them before acting.
 */
#include "ItemProcedureTestSupport.h"

namespace {

// The added half makes the cast round to the nearest hertz. A product such as 122.8 times 1000000
// may land just below the whole number, and plain truncation would then lose one hertz. This works
// for frequencies of zero and above.
constexpr uint32_t MHz(double mhz)
{
    return static_cast<uint32_t>(mhz * 1000000.0 + 0.5);
}

using ChannelItems = ItemProcedureFixture;

// One channel and the look expected of one of its cells. Wx counts from zero and is shown one
// higher, so 3 appears as "4"; 255 stands for no link and shows blank.
struct ShownCase {
    const char* Name;
    int Model;
    int32_t Item;
    uint32_t Rx;
    uint32_t Tx;
    int32_t Dup;
    uint32_t Wx;
    int32_t TxInhibit;
    const char* Display;
    bool Grey;
    bool Warning;
};

// What a used memory channel's cells show, per model, with its grey and warning.
TEST_F(ChannelItems, UsedChannelCellsShowTheirValuesGreyAndMarks)
{
    // Neighbouring rows mostly differ in one condition, so they show what decides a look. A
    // transmit frequency equal to the receive one is drawn as "<-". On a NAV channel the transmit
    // cell is grey until Dup is set. A WX link greys the receive cell on a model with WX channels
    // and has no effect on one without.
    const ShownCase cases[] = {
        {"ComReceive", MT_Large, CL_Mch_Freq, MHz(121.5), MHz(121.5), 0, 255, 0, "121.500", false, false},
        {"ComTransmitSame", MT_Large, CL_Mch_FreqT, MHz(121.5), MHz(121.5), 0, 255, 0, "<-", false, false},
        {"ComTransmitOwn", MT_Large, CL_Mch_FreqT, MHz(121.5), MHz(122.8), 0, 255, 0, "122.800", false, false},
        {"TransmitInhibited", MT_Large, CL_Mch_FreqT, MHz(121.5), MHz(122.8), 0, 255, 1, "122.800", true, false},
        {"NavTransmitGrey", MT_Large, CL_Mch_FreqT, MHz(112), MHz(118), 0, 255, 0, "118.000", true, false},
        {"NavDupTransmitNotGrey", MT_Large, CL_Mch_FreqT, MHz(112), MHz(118), 1, 255, 0, "118.000", false, false},
        {"NavOnSmallModelWarns", MT_Small, CL_Mch_FreqRT, MHz(112), MHz(118), 0, 255, 0, "112.000", false, true},
        {"NavOnLargeModelNoWarning", MT_Large, CL_Mch_Freq, MHz(112), MHz(118), 0, 255, 0, "112.000", false, false},
        {"WxLinkGreysReceive", MT_LargeWx, CL_Mch_Freq, MHz(121.5), MHz(121.5), 0, 3, 0, "121.500", true, false},
        {"WxLinkNoGreyWithoutWx", MT_Large, CL_Mch_Freq, MHz(121.5), MHz(121.5), 0, 3, 0, "121.500", false, false},
        {"WxLinkShown", MT_LargeWx, CL_Mch_WxCh, MHz(121.5), MHz(121.5), 0, 3, 0, "4", false, false},
        {"NoWxLinkShownBlank", MT_LargeWx, CL_Mch_WxCh, MHz(121.5), MHz(121.5), 0, 255, 0, "", false, false},
        {"DupOnComWarns", MT_Large, CL_Mch_Dup, MHz(125), MHz(125), 1, 255, 0, "DUP", false, true},
        {"DupOnNavNoWarning", MT_Large, CL_Mch_Dup, MHz(110), MHz(125), 1, 255, 0, "DUP", false, false},
        {"DupGreyWithWx", MT_SmallWx, CL_Mch_Dup, MHz(125), MHz(125), 0, 2, 0, "", true, false},
        {"TxInhibitShown", MT_Large, CL_Mch_Tx_Inhibit, MHz(125), MHz(125), 0, 255, 1, "i", false, false},
        {"TxInhibitGreyOnNav", MT_Large, CL_Mch_Tx_Inhibit, MHz(110), MHz(125), 0, 255, 0, "", true, false},
        {"NameShown", MT_Small, CL_Mch_Name, MHz(125), MHz(125), 0, 255, 0, "TOWER", false, false},
        {"TagShown", MT_Small, CL_Mch_Tag, MHz(125), MHz(125), 0, 255, 0, "TAG", false, false},
        {"NumberInBank", MT_Small, CL_Misc_ChNo_4639Only, MHz(125), MHz(125), 0, 255, 0, "5", false, false},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetModel(c.Model, 1, 1, 9);
        // Each case rewrites the same channel completely, so nothing carries over from the case
        // before. Channel 45 is used because its number cell shows "5", which a cell printing the
        // plain index would not. The name is stored with six characters and drawn without its
        // trailing blank.
        PutChannel(45, c.Rx, c.Tx, "TOWER ", c.Dup, c.Wx, c.TxInhibit);
        const Shown shown = Draw(MakeCell(CT_Conv, c.Item, 45));
        EXPECT_EQ(shown.Display, c.Display);
        EXPECT_EQ(shown.FontColour, c.Grey ? clSilver : DefaultFont);
        EXPECT_EQ(shown.Warning(), c.Warning);
    }
}

TEST_F(ChannelItems, EmptyChannelShowsOnlyItsNumber)
{
    EmptyChannel(7);
    for (int32_t item : {CL_Mch_Freq, CL_Mch_FreqT, CL_Mch_FreqRT, CL_Mch_Dup, CL_Mch_Name, CL_Mch_Tag}) {
        SCOPED_TRACE(ItemName(item));
        EXPECT_EQ(Draw(MakeCell(CT_Conv, item, 7)).Display, "");
    }
    EXPECT_EQ(Draw(MakeCell(CT_Conv, CL_Misc_ChNo_4639Only, 7)).Display, "7");
    // Rows from 200 on are recall entries, shown as R and the offset from 200, so 203 gives "R3".
    EXPECT_EQ(Draw(MakeCell(CT_Conv, CL_Misc_ChNo_4639Only, 203)).Display, "R3");
}

// The key is not lost on the way: '1' has the code 49 and is recorded for repeating at the receive
// cell. That cell is a different item on each model. The jump alone must not bring the channel
// into use, which the image comparison proves.
TEST_F(ChannelItems, KeyOnAnEmptyChannelGoesToItsReceiveCell)
{
    for (int model : {MT_Large, MT_Small}) {
        SetModel(model, 1, 1, 9);
        EmptyChannel(7);
        // The snapshot has to follow EmptyChannel, since that call may itself alter the image.
        Main.Compare.Assign(Main.Current);
        const Shown shown = Key(MakeCell(CT_Conv, CL_Mch_Name, 7), '1');
        EXPECT_EQ(Record.Goto, 1);
        EXPECT_EQ(Record.GotoItem, IsLargeModel(model) ? CL_Mch_Freq : CL_Mch_FreqRT);
        EXPECT_EQ(Record.GotoNumber, 7);
        EXPECT_EQ(Record.Repeat, 49);
        EXPECT_EQ(shown.Result, IR_None);
        EXPECT_TRUE(Main.Current.IsEqual(Main.Compare));
    }
}

// Channel 3 is in use and the key still jumps, so here the jump comes from the transmit cell and
// not from an empty channel.
TEST_F(ChannelItems, KeyOnComTransmitCellOfLargerModelAlsoGoesToReceive)
{
    PutChannel(3, MHz(125), MHz(125));
    const Shown shown = Key(MakeCell(CT_Conv, CL_Mch_FreqT, 3), '1');
    EXPECT_EQ(Record.Goto, 1);
    EXPECT_EQ(Record.GotoItem, CL_Mch_Freq);
    EXPECT_EQ(Record.Repeat, 49);
    EXPECT_EQ(shown.Result, IR_Edit);  // the transmit cell still ran its own case
}

// Typing only a receive frequency fills the rest of the record as well: transmit follows receive
// on a COM frequency, the name is blank, there is no WX link and the tag is set.
TEST_F(ChannelItems, TypedReceiveFrequencyBringsAnEmptyChannelIntoUseFromTheBuiltInTemplate)
{
    SetModel(MT_Large, 1, 1, 9);
    EmptyChannel(12);
    // The current image's own template is not the one a new channel starts from.
    std::memset(Main.Current.GetData() + MemoryMap::TemplateRecord, 0x5A, 16);

    Type(MakeCell(CT_Conv, CL_Mch_Freq, 12), "121.5");

    const datCh r = Channel(12);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.Freq, MHz(121.5));
    EXPECT_EQ(r.FreqT, MHz(121.5));
    EXPECT_EQ(std::string(r.Name, 6), "      ");
    EXPECT_EQ(r.Dup, 0);
    EXPECT_EQ(r.TxInhibit, 0);
    EXPECT_EQ(r.WxCh, 255u);
    EXPECT_EQ(r.Tag, 1);
    // ASSERT stops the test here if the list is empty, so the index on the next line stays in
    // range.
    ASSERT_EQ(Redraws.size(), 1u);
    // RF_Number is asked for because this is a channel cell, and RF_AllItems because the other
    // cells of the channel change with it.
    EXPECT_EQ(Redraws[0], uint32_t(RF_Self | RF_Number | RF_AllItems));
    EXPECT_EQ(Main.Checks, 1);
    EXPECT_EQ(Main.ModifiedTests, 1);
}

// A NAV frequency is not copied to transmit as a COM one is. Receive becomes 110 MHz and transmit
// becomes 118 MHz.
TEST_F(ChannelItems, TypedNavFrequencyOnAnEmptyChannelTransmitsOnTheLowestComFrequency)
{
    EmptyChannel(12);
    Type(MakeCell(CT_Conv, CL_Mch_Freq, 12), "110");
    EXPECT_EQ(Channel(12).Freq, MHz(110));
    EXPECT_EQ(Channel(12).FreqT, MHz(118));
}

// The receive frequency has to stay at 121.5, since transmit follows it only when the channel is
// first brought into use.
TEST_F(ChannelItems, TypedTransmitFrequencyIsStored)
{
    PutChannel(12, MHz(121.5), MHz(121.5));
    Type(MakeCell(CT_Conv, CL_Mch_FreqT, 12), "122.8");
    EXPECT_EQ(Channel(12).FreqT, MHz(122.8));
    EXPECT_EQ(Channel(12).Freq, MHz(121.5));
    ASSERT_EQ(Redraws.size(), 1u);
    EXPECT_TRUE(Redraws[0] & RF_AllItems);
}

// No frequency is typed here, so both take 118 MHz. The link then greys the receive, transmit, Dup
// and transmit-inhibit cells.
TEST_F(ChannelItems, ChosenWxChannelBringsAnEmptyChannelIntoUse)
{
    EmptyChannel(30);
    Choose(MakeCell(CT_Conv, CL_Mch_WxCh, 30), Flex0, 3);
    const datCh r = Channel(30);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.WxCh, 3u);
    EXPECT_EQ(r.Freq, MHz(118));
    EXPECT_EQ(r.FreqT, MHz(118));
    for (int32_t item : {CL_Mch_Freq, CL_Mch_FreqT, CL_Mch_Dup, CL_Mch_Tx_Inhibit}) {
        SCOPED_TRACE(ItemName(item));
        EXPECT_EQ(Draw(MakeCell(CT_Conv, item, 30)).FontColour, clSilver);
    }
}

// A choice is stored as its index in the option list, so 1 turns a setting on and 0 turns it off.
TEST_F(ChannelItems, ChosenDupAndTagAndTxInhibitAreStored)
{
    PutChannel(8, MHz(125), MHz(125));
    Choose(MakeCell(CT_Conv, CL_Mch_Dup, 8), CL_FlexMarking, 1);
    EXPECT_EQ(Channel(8).Dup, 1);
    ASSERT_EQ(Redraws.size(), 1u);
    EXPECT_TRUE(Redraws[0] & RF_AllItems);
    Choose(MakeCell(CT_Conv, CL_Mch_Tag, 8), Flex0, 0);
    EXPECT_EQ(Channel(8).Tag, 0);
    Choose(MakeCell(CT_Conv, CL_Mch_Tx_Inhibit, 8), Flex0, 1);
    EXPECT_EQ(Channel(8).TxInhibit, 1);
    // Typing in the Dup cell picks the option whose text begins with it.
    Type(MakeCell(CT_Conv, CL_Mch_Dup, 8), "");
    EXPECT_EQ(Channel(8).Dup, 0);
    // Case does not matter in the match: "d" finds "DUP". The empty text above picked option 0,
    // whose text is blank.
    Type(MakeCell(CT_Conv, CL_Mch_Dup, 8), "d");
    EXPECT_EQ(Channel(8).Dup, 1);
}

// The bytes are read straight from the image, at 16 bytes per channel, so padding that drawing
// would drop is checked too. The '*' becomes a blank and the name is filled up to six characters;
// a name of dashes alone is stored as blanks.
TEST_F(ChannelItems, TypedNameIsNormalised)
{
    PutChannel(9, MHz(125), MHz(125));
    Type(MakeCell(CT_Conv, CL_Mch_Name, 9), "ab*");
    EXPECT_EQ(TextAt(Main.Current, 16 * 9 + MemoryMap::NameOffset, 6), "AB    ");
    Type(MakeCell(CT_Conv, CL_Mch_Name, 9), "------");
    EXPECT_EQ(TextAt(Main.Current, 16 * 9 + MemoryMap::NameOffset, 6), "      ");
}

// The last argument makes 203 the last usable entry. It still gets its duplicate warning and keeps
// the normal colour, while 205 is beyond the limit and grey. Entry 200 does not warn, because a
// duplicate is marked on the later entry of the pair.
TEST_F(ChannelItems, RecallEntriesBeyondTheUsableCountAreGreyAndDuplicatesWarn)
{
    SetModel(MT_Small, 0, 0, 3);
    PutChannel(200, MHz(125), MHz(125));
    PutChannel(203, MHz(125), MHz(125));
    PutChannel(205, MHz(126), MHz(126));
    EXPECT_TRUE(Draw(MakeCell(CT_Conv, CL_Mch_FreqRT, 203)).Warning());
    EXPECT_FALSE(Draw(MakeCell(CT_Conv, CL_Mch_FreqRT, 200)).Warning());
    EXPECT_EQ(Draw(MakeCell(CT_Conv, CL_Mch_FreqRT, 205)).FontColour, clSilver);
    EXPECT_EQ(Draw(MakeCell(CT_Conv, CL_Mch_FreqRT, 203)).FontColour, DefaultFont);
    // The number column stays readable.
    EXPECT_EQ(Draw(MakeCell(CT_Conv, CL_Misc_ChNo_4639Only, 205)).FontColour, DefaultFont);
}

// Row 210 is the first after the recall entries, and row 10 is out of range for both WX channels
// and banks. Comparing whole images catches a stray write wherever it lands.
TEST_F(ChannelItems, ChannelCellsOutsideTheChannelsChangeNothing)
{
    Main.Compare.Assign(Main.Current);
    Type(MakeCell(CT_Conv, CL_Mch_Freq, 210), "121.5");
    Type(MakeCell(CT_Conv, CL_Mch_Name, 500), "ABC");
    Choose(MakeCell(CT_None, CL_WxCh_Tag, 10), Flex0, 1);
    Type(MakeCell(CT_None, CL_Bank_Name, 10), "ABC");
    EXPECT_TRUE(Main.Current.IsEqual(Main.Compare));
}

// The tag shares its byte with other data, so setting it must keep the lower bits: 0x15 with bit
// seven added gives 0x95.
TEST_F(ChannelItems, WxChannelTagIsBitSevenOfItsByte)
{
    Main.Current.SetByte(MemoryMap::WxChannelBytes + 4, 0x15);
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_WxCh_Tag, 4)).Display, "");
    Choose(MakeCell(CT_None, CL_WxCh_Tag, 4), Flex0, 1);
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::WxChannelBytes + 4), 0x95);
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_WxCh_Tag, 4)).Display, "TAG");
    ASSERT_EQ(Redraws.size(), 0u);  // a drawing call asks for no redraw
}

// A bank name takes six bytes, which puts bank 3 at offset 18 and bank 4 at 24. The label carries
// the normalised name with its padding, so the blanked bank gives "3: " and six more blanks.
TEST_F(ChannelItems, BankNameEditIsNormalisedAndPostsTheBankLabel)
{
    Type(MakeCell(CT_None, CL_Bank_Name, 3), "------");
    EXPECT_EQ(TextAt(Main.Current, MemoryMap::BankNames + 18, 6), "      ");
    Type(MakeCell(CT_None, CL_Bank_Name, 4), "tower");
    EXPECT_EQ(TextAt(Main.Current, MemoryMap::BankNames + 24, 6), "TOWER ");
    // The labels are posted and not sent, so the queue is emptied before they are counted.
    Drain();
    const std::vector<SeenEvent> labels = EventsOf(EV_Bank_Label);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].Mode, EM_Posted);
    EXPECT_EQ(labels[0].P2, 3);
    EXPECT_EQ(labels[0].Text, "3:       ");
    EXPECT_EQ(labels[1].P2, 4);
    EXPECT_EQ(labels[1].Text, "4: TOWER ");
}

using SettingItems = ItemProcedureFixture;

TEST_F(SettingItems, ScanVfoOnTheSmallerModelIsReadOnly)
{
    SetModel(MT_Small, 1, 1, 9);
    // Offset 8 holds the VFO mode. It must be 0 here, because mode 1 greys the cell and would hide
    // the olive that marks it as read-only.
    Main.Current.SetByte(MemoryMap::CommonSettings + 8, 0);
    cmcCellObj& cell = MakeCell(CT_None, CL_Common_Scan_VFO, 0);
    const Shown drawn = Draw(cell);
    EXPECT_EQ(drawn.Display, "COM");
    EXPECT_EQ(drawn.FontColour, clOlive);
    Main.Compare.Assign(Main.Current);
    Key(cell, 'x');
    EXPECT_TRUE(Main.Current.IsEqual(Main.Compare));
    EXPECT_EQ(Main.Checks, 1);  // a refused key is still an action
    Drain();
    // The order matters: clearing is sent and takes effect at once, while the notice is posted and
    // comes later. The other way round, the clearing would wipe the notice.
    const std::vector<SeenEvent> status = EventsOf(EV_Main_StatusText);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].Text, "");  // every action clears the status line first
    EXPECT_EQ(status[0].Mode, EM_Sent);
    EXPECT_EQ(status[1].Text, " Edit is restricted.");
    EXPECT_EQ(status[1].Mode, EM_Posted);
    EXPECT_EQ(status[1].P1, clYellow);
    EXPECT_EQ(status[1].P2, clMaroon);
    // VFO mode 1 greys it.
    Main.Current.SetByte(MemoryMap::CommonSettings + 8, 1);
    EXPECT_EQ(Draw(cell).FontColour, clSilver);
}

// On this model the cell can be edited and works on its own byte, where 1 reads "COM & NAV".
TEST_F(SettingItems, ScanVfoOnTheLargerModelIsAList)
{
    SetModel(MT_Large, 1, 1, 9);
    Main.Current.SetByte(MemoryMap::ScanVfo, 1);
    cmcCellObj& cell = MakeCell(CT_None, CL_Common_Scan_VFO, 0);
    EXPECT_EQ(Draw(cell).Display, "COM & NAV");
    Choose(cell, Flex0, 0);
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::ScanVfo), 0);
}

// Offset counts from the start of the common settings. Value is both the option chosen and the
// byte expected.
struct ByteListCase {
    int32_t Item;
    int32_t Offset;
    int32_t Value;
    const char* Display;
};

TEST_F(SettingItems, PlainListRowsShowAndStoreTheirByte)
{
    // A byte of 1 does not mean "on" in each row: VFO transmit shows "Disable" for 1, and memory
    // write shows "Enable" for 0.
    const ByteListCase cases[] = {
        {CL_Common_Alert, 1, 1, "ON"},           {CL_Common_Scan_MR, 11, 1, "All"},
        {CL_Common_ABSS, 12, 1, "Enable"},       {CL_Common_Recall_Delete, 16, 0, "Disable"},
        {CL_Common_Recall_Exchange, 17, 1, "Enable"}, {CL_Common_Recall_Write, 18, 1, "Enable"},
        {CL_Common_Adjust_Mode, 14, 1, "Enable"}, {CL_Common_VFO_Tx, 9, 1, "Disable"},
        {CL_Common_Memory_Write, 7, 0, "Enable"}, {CL_Common_Display_Mode, 5, 1, "5 digits"},
        {CL_Common_BankName_Disp, 4, 1, "Enable"}, {CL_Common_BankName_Write, 19, 1, "Enable"},
    };
    for (const ByteListCase& c : cases) {
        SCOPED_TRACE(ItemName(c.Item));
        cmcCellObj& cell = MakeCell(CT_None, c.Item, 0);
        // The byte starts with the opposite value, so a choice that stored nothing would fail.
        // This holds only while the values are 0 or 1.
        Main.Current.SetByte(MemoryMap::CommonSettings + c.Offset, static_cast<uint8_t>(1 - c.Value));
        Choose(cell, Flex0, c.Value);
        EXPECT_EQ(Main.Current.GetByte(MemoryMap::CommonSettings + c.Offset), c.Value);
        // These rows ask for their own redraw and nothing more, since no other cell depends on
        // them, unlike the VFO mode below.
        EXPECT_EQ(Redraws, std::vector<uint32_t>{RF_Self});
        EXPECT_EQ(Draw(cell).Display, c.Display);
    }
}

// The other items must be redrawn because their look follows the mode: VFO transmit turns grey
// once the mode is 1.
TEST_F(SettingItems, VfoModeRedrawsEverythingAndGreysVfoTransmit)
{
    Main.Current.SetByte(MemoryMap::CommonSettings + 8, 0);
    Choose(MakeCell(CT_None, CL_Common_VFO_Mode, 0), Flex0, 1);
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::CommonSettings + 8), 1);
    ASSERT_EQ(Redraws.size(), 1u);
    EXPECT_EQ(Redraws[0], uint32_t(RF_Self | RF_AllItems));  // no RF_Number: not a channel cell
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_Common_VFO_Tx, 0)).FontColour, clSilver);
}

// Each of these settings lives in two places, the option in Environ and a byte in the image. An
// edit has to set both, or the cell and the stored image would disagree.
TEST_F(SettingItems, RadioOptionCellsShowTheOptionAndSetOptionAndByte)
{
    SetModel(MT_Large, 0, 0, 9);
    Main.Current.SetByte(MemoryMap::IndicationMode, 1);
    cmcCellObj& indication = MakeCell(CT_None, CL_Common_Indication_Mode, 0);
    EXPECT_EQ(Draw(indication).Display, "Frequency");  // the option, not the byte
    Choose(indication, Flex0, 1);
    EXPECT_EQ(Environ.OptK, 1);
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::IndicationMode), 1);

    cmcCellObj& duplex = MakeCell(CT_None, CL_Common_Duplex, 0);
    Choose(duplex, Flex0, 1);
    EXPECT_EQ(Environ.OptU, 1);
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::Duplex), 1);
    EXPECT_EQ(Draw(duplex).Display, "Enable");

    // The cell shows a count while option and byte hold the last offset, one less. So m at 9 reads
    // "10", and typing 4 stores 3. This cell is used again after another one is made, so MakeCell
    // must leave earlier cells valid.
    cmcCellObj& recall = MakeCell(CT_None, CL_Common_Recall_Memory, 0);
    EXPECT_EQ(Draw(recall).Display, "10");
    Type(recall, "4");
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::RecallMemory), 3);
    EXPECT_EQ(Environ.OptM, 3);
    // With m at 3 the last usable entry is 203, so 204 turns grey although it is in use.
    PutChannel(204, MHz(125), MHz(125));
    EXPECT_EQ(Draw(MakeCell(CT_Conv, CL_Mch_Freq, 204)).FontColour, clSilver);
    // The count is raised to two, which is stored as 1.
    Type(recall, "1");  // below the least count of two
    EXPECT_EQ(Environ.OptM, 1);
}

// The space key steps the level up by one, and from 9 it returns to 0.
TEST_F(SettingItems, BeepLevelStepsAndWraps)
{
    Main.Current.SetByte(MemoryMap::CommonSettings, 9);
    cmcCellObj& cell = MakeCell(CT_None, CL_Common_Beep_Level, 0);
    Key(cell, ' ');
    EXPECT_EQ(Main.Current.GetByte(MemoryMap::CommonSettings), 0);
    EXPECT_EQ(Draw(cell).Display, "0");
}

// The typed comment is padded with blanks to 16 characters. Drawing the opening text changes the
// image, so a snapshot taken before such a draw may no longer match. The drawn text still shows
// "ab-%1", while the image then holds the raised letters and a blank for '%'.
TEST_F(SettingItems, CommentAndOpeningText)
{
    Type(MakeCell(CT_None, CL_Common_COMMENT, 0), "My radio");
    EXPECT_EQ(TextAt(Main.Current, MemoryMap::Comment, 16), "My radio        ");
    // Drawing the opening text normalises it in place.
    PutText(Main.Current, MemoryMap::OpeningText, "ab-%1 ");
    EXPECT_EQ(Draw(MakeCell(CT_None, CL_Common_Opening_Text, 0)).Display, "ab-%1");
    EXPECT_EQ(TextAt(Main.Current, MemoryMap::OpeningText, 6), "AB- 1 ");
    EXPECT_EQ(Main.ModifiedTests, 1);  // only the typed comment was an action
}

}  // namespace
