/*
 * Calls the cell handlers directly and checks what they leave behind. A test fills a
 * cmcCellCapsule, with Fresh for a key or a plain display and with Commit for an entered text, and
 * passes it on with the value to show or change. The frequency, text, list, number and hex
 * handlers answer in three places: the return value is 1 for a changed value, Result asks for an
 * editor or reports an opened window, and Display with SelStart and SelLength holds the text to
 * show. Choosers, the bit editor and the list cache are installed globally and must be taken out
 * again by the test that set them.
 */
#include "transceiver/BankLabel.h"
#include "transceiver/CellTextHelpers.h"
#include "transceiver/FrequencyCellHandler.h"
#include "transceiver/HexByteCellHandler.h"
#include "transceiver/ListCellHandler.h"
#include "transceiver/NumberCellHandler.h"
#include "transceiver/ReadOnlyCellHandler.h"
#include "transceiver/TextCellHandler.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/datCh.h"

#include "TransceiverTestSupport.h"
#include "core/Globals.h"
#include "platform/Canvas.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cmcFCache.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The handlers only ask whether the cell lies in a sheet; they never touch the grid.
char GridStandIn;
// Has to be non-null, because a null Grid stands for a cell outside a sheet.
TCustomGrid* const AnyGrid = reinterpret_cast<TCustomGrid*>(&GridStandIn);

// A canvas without a drawing surface. The tests read only the font colour that a handler leaves on
// it, so text may measure 0.
class PlainCanvas : public TCanvas {
public:
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
};

// A real default image on the larger model; channel 1 is in use at 118 MHz,
// channel 0 is empty with zero frequencies.
class CellHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        AttachBuiltinTexts();
        RadioOptionsGuard::Set(MT_Large, 1, 1, 9);
        BuildDefaultImage(Image, false);
        Record.Cell = &Cell;
    }

    // A fresh record for the next call, on the same cell.
    void Fresh(int32_t code = 0, bool inSheet = true)
    {
        // Clear comes first, since the fields set below must survive it. Cell is not reset here,
        // so its alignment and state carry over from one call to the next.
        Record.Clear();
        Record.Cell = &Cell;
        Record.Grid = inSheet ? AnyGrid : nullptr;
        Record.Code = code;
        // Reset as well, so that an IR_None found later comes from this call and not from an
        // earlier one.
        Result = IR_None;
    }
    // Hands over an entry as if an editor had closed: IM_Text for typed text, IM_Chosen for an
    // answer from a chooser. It runs through Fresh, so no key code is left and the cell lies in a
    // sheet.
    void Commit(const std::string& text, uint8_t kind = IM_Text)
    {
        Fresh();
        Record.InputKind = kind;
        Record.Input = text;
    }

    // The record returned is a copy. Changes to it do not reach Image, so each call starts again
    // from the stored channel.
    datCh Channel(int32_t index)
    {
        datCh r(Image.GetData());
        r.Load(DK_Channel, index);
        return r;
    }

    RadioOptionsGuard Options;
    cmcEeprom Image;
    cmcCellObj Cell;
    cmcCellCapsule Record;
    int8_t Result = IR_None;
};

// ---- frequency cells ----

struct FrequencyEntry {
    // One entry on the receive cell: the channel before, the typed text, and the return value and
    // channel after. Name becomes part of the test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* Name;
    bool InUse;
    uint32_t Rx, Tx;
    const char* Typed;
    int32_t Changed;
    uint32_t WantRx, WantTx;
    // Wanted bit 0 of EditFlags. It is 1 in the cases where an entry replaces a receive frequency
    // outside the range, such as 0 or 140000000, and 0 in the others.
    int WantEditFlag;
};

class FrequencyEntries : public CellHandlers, public ::testing::WithParamInterface<FrequencyEntry> {};

// An entry from 118 MHz up is taken for transmit too. A lower one leaves transmit alone, since
// transmitting starts at 118 MHz: 110 on a channel with 121.5 gives 110 and 121.5. If the old
// transmit frequency is 0, it becomes 118000000 instead.
TEST_P(FrequencyEntries, ReceiveEntrySetsBothFrequenciesByTheBandRules)
{
    const FrequencyEntry& c = GetParam();
    datCh r = Channel(0);
    r.SetInUse(c.InUse);
    r.Freq = c.Rx;
    r.FreqT = c.Tx;
    r.TxInhibit = 1;
    // Both start at 1, so that clearing them can be seen. The flag is written even without a
    // change: "abc" returns 0 and still ends with the bit at 0.
    r.EditFlags = 1;
    Commit(c.Typed);

    EXPECT_EQ(FrequencyCellHandler(&Record, &r, 1, &Result), c.Changed);
    EXPECT_EQ(r.Freq, c.WantRx);
    EXPECT_EQ(r.FreqT, c.WantTx);
    EXPECT_EQ(r.EditFlags & 1, c.WantEditFlag);
    EXPECT_EQ(Result, IR_None);
    if (c.Changed) {
        // An accepted entry puts an empty channel in use.
        EXPECT_TRUE(r.InUse());
        // An empty channel whose frequencies stay equal loses its TX inhibit.
        EXPECT_EQ(r.TxInhibit, !c.InUse && c.WantRx == c.WantTx ? 0 : 1);
    } else {
        EXPECT_EQ(r.InUse(), c.InUse);
    }
}

// Other characters are dropped before the text is cut to seven, or " 1 2 1 . 5 MHz" would lose its
// decimals. The number is held within 108000000 to 136975000 and rounded to steps of 25 kHz. So
// "121.5125" is cut to 121.512 and goes down to 121.500, while 121.513 goes up to 121.525.
// "136.9875" stays at the top, and 117.99 goes up to 118.000 and then counts as a transmit
// frequency.
INSTANTIATE_TEST_SUITE_P(
    Table, FrequencyEntries,
    ::testing::Values(
        FrequencyEntry{"EmptyChannelTakesEntryForBoth", false, 0, 0, "121.5", 1, 121500000, 121500000, 1},
        FrequencyEntry{"EmptyChannelNavEntryTransmitsOn118", false, 0, 0, "110", 1, 110000000, 118000000, 1},
        FrequencyEntry{"UsedChannelNavEntryKeepsTransmit", true, 121500000, 121500000, "110", 1, 110000000,
                       121500000, 0},
        FrequencyEntry{"EmptyInRangeNavEntryKeepsTransmit", false, 121500000, 121500000, "110", 1, 110000000,
                       121500000, 0},
        FrequencyEntry{"EmptyInRangeComEntryFollows", false, 125000000, 125000000, "130", 1, 130000000, 130000000,
                       0},
        FrequencyEntry{"SevenCharactersKept", true, 125000000, 125000000, "121.512", 1, 121500000, 121500000, 0},
        FrequencyEntry{"EighthCharacterCut", true, 125000000, 125000000, "121.5125", 1, 121500000, 121500000, 0},
        FrequencyEntry{"RoundsUpFrom12k5", true, 125000000, 125000000, "121.513", 1, 121525000, 121525000, 0},
        FrequencyEntry{"AboveBandClampsToTop", true, 125000000, 125000000, "150", 1, 136975000, 136975000, 0},
        FrequencyEntry{"TopNeverRoundsPast", true, 125000000, 125000000, "136.9875", 1, 136975000, 136975000, 0},
        FrequencyEntry{"BelowBandClampsToNavBottom", true, 125000000, 125000000, "0.5", 1, 108000000, 125000000,
                       0},
        FrequencyEntry{"LonePointIsNavBottom", true, 125000000, 125000000, ".", 1, 108000000, 125000000, 0},
        FrequencyEntry{"NavTopStaysNav", true, 125000000, 125000000, "117.975", 1, 117975000, 125000000, 0},
        FrequencyEntry{"NavTopOffRasterRoundsOutOfNav", true, 125000000, 125000000, "117.99", 1, 118000000,
                       118000000, 0},
        FrequencyEntry{"JustAboveNavTransmits", true, 125000000, 125000000, "118", 1, 118000000, 118000000, 0},
        FrequencyEntry{"BlanksAndUnitIgnored", true, 125000000, 125000000, " 1 2 1 . 5 MHz", 1, 121500000,
                       121500000, 0},
        FrequencyEntry{"NoDigitsChangeNothing", true, 125000000, 120000000, "abc", 0, 125000000, 120000000, 0},
        FrequencyEntry{"EmptyTextChangesNothing", false, 0, 0, "", 0, 0, 0, 0},
        FrequencyEntry{"OldFrequencyAboveRangeSetsFlag", true, 140000000, 140000000, "121.5", 1, 121500000,
                       121500000, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CellHandlers, VeryLongTypedFrequencyIsCutAndClamped)
{
    datCh r = Channel(1);
    // Seven characters are left, 9999999, which is far above the band and ends at its top.
    Commit(std::string(5000, '9') + "." + std::string(5000, '9'));
    EXPECT_EQ(FrequencyCellHandler(&Record, &r, 1, &Result), 1);
    EXPECT_EQ(r.Freq, 136975000u);
}

TEST_F(CellHandlers, TransmitEntryIsClampedToTheComBandAndLeavesReceive)
{
    struct Case {
        const char* Typed;
        uint32_t Want;
    };
    // Transmit has the higher lower limit, so 110 becomes 118 here and not 110 as on the receive
    // cell. The cut to seven characters holds here too: 121.5124 is read as 121.512 and rounds to
    // 121.500.
    for (const Case& c : {Case{"119.1", 119100000}, Case{"110", 118000000}, Case{"150", 136975000},
                          Case{"121.5124", 121500000}}) {
        datCh r = Channel(1);
        Commit(c.Typed);
        EXPECT_EQ(FrequencyCellHandler(&Record, &r, 0, &Result), 1) << c.Typed;
        EXPECT_EQ(r.FreqT, c.Want) << c.Typed;
        // Channel 1 has 118 MHz from the default image; a transmit entry must not move it.
        EXPECT_EQ(r.Freq, 118000000u) << c.Typed;
        EXPECT_EQ(r.EditFlags & 1, 0) << c.Typed;
    }
}

TEST_F(CellHandlers, FrequencyShowsMegahertzRightAligned)
{
    datCh r = Channel(1);
    r.Freq = 121512345;
    r.FreqT = 119100000;
    Fresh(0, false);
    EXPECT_EQ(FrequencyCellHandler(&Record, &r, 1, &Result), 0);
    EXPECT_EQ(Record.Display, "121.512");
    EXPECT_EQ(Cell.HAlign(), LY_AlignRight);
    EXPECT_EQ(Record.SelStart, 0);
    // The whole text is selected, and "121.512" has seven characters.
    EXPECT_EQ(Record.SelLength, 7);

    Fresh(0, false);
    FrequencyCellHandler(&Record, &r, 0, &Result);
    EXPECT_EQ(Record.Display, "119.100");
    // The record given is the handler's own copy: no write without an entry.
    EXPECT_EQ(r.Freq, 121512345u);
}

TEST_F(CellHandlers, TransmitEqualToReceiveShowsArrowCentred)
{
    datCh r = Channel(1);
    // Channel 1 is loaded with equal frequencies, so the transmit cell shows the arrow in place of
    // a number.
    Fresh(0, false);
    FrequencyCellHandler(&Record, &r, 0, &Result);
    EXPECT_EQ(Record.Display, "<-");
    EXPECT_EQ(Cell.HAlign(), LY_AlignCentre);
    EXPECT_EQ(Record.MarkPos, MP_Left);
}

TEST_F(CellHandlers, EmptyChannelShowsNothing)
{
    datCh r = Channel(0);
    // Both cells stay blank: zero frequencies give neither "0.000" nor the arrow, although they
    // are equal.
    for (int receive : {1, 0}) {
        Fresh(0, false);
        FrequencyCellHandler(&Record, &r, receive, &Result);
        EXPECT_EQ(Record.Display, "") << receive;
    }
}

TEST_F(CellHandlers, FrequencyKeysOpenTheEditor)
{
    struct Case {
        const char* Name;
        int Channel;
        int32_t Receive;
        int32_t Code;
        int8_t WantResult;
        const char* WantText;
        int32_t WantStart, WantLength;
    };
    // Code 8 is backspace. The point keeps the number and starts the selection at 4, just behind
    // the point of "118.000", with the length still 7. A digit replaces the text and puts the
    // cursor behind it, hence start 1 and length 0. Enter on the arrow shows the number, as "<-"
    // could not be edited.
    const Case cases[] = {
        {"point selects the decimals", 1, 1, '.', IR_Edit, "118.000", 4, 7},
        {"digit starts over", 1, 1, '7', IR_Edit, "7", 1, 0},
        {"enter selects all", 1, 1, AC_Enter, IR_Edit, "118.000", 0, 7},
        {"space acts as enter", 1, 1, ' ', IR_Edit, "118.000", 0, 7},
        {"backspace acts as enter", 1, 1, 8, IR_Edit, "118.000", 0, 7},
        {"enter on the arrow edits the number", 1, 0, AC_Enter, IR_Edit, "118.000", 0, 7},
        {"enter on an empty channel is empty", 0, 1, AC_Enter, IR_Edit, "", 0, 0},
        {"equals only on transmit", 1, 1, '=', IR_None, "118.000", 0, 7},
        {"other key does nothing", 1, 1, 'x', IR_None, "118.000", 0, 7},
        {"other key on the arrow", 1, 0, 'x', IR_None, "<-", 0, 7},
    };
    for (const Case& c : cases) {
        datCh r = Channel(c.Channel);
        Fresh(c.Code);
        // A key alone returns 0: it only opens the editor, and the value changes with the later
        // commit.
        EXPECT_EQ(FrequencyCellHandler(&Record, &r, c.Receive, &Result), 0) << c.Name;
        EXPECT_EQ(Result, c.WantResult) << c.Name;
        EXPECT_EQ(Record.Display, c.WantText) << c.Name;
        EXPECT_EQ(Record.SelStart, c.WantStart) << c.Name;
        EXPECT_EQ(Record.SelLength, c.WantLength) << c.Name;
    }
}

TEST_F(CellHandlers, FrequencyKeysOutsideASheetAreIgnored)
{
    datCh r = Channel(1);
    // Without a grid there is nothing to open an editor in, so Enter gives the same as a plain
    // display.
    Fresh(AC_Enter, false);
    FrequencyCellHandler(&Record, &r, 1, &Result);
    EXPECT_EQ(Result, IR_None);
    EXPECT_EQ(Record.Display, "118.000");
}

TEST_F(CellHandlers, EqualsOnTransmitEditsTheReceiveFrequencyAndCommitMakesThemEqual)
{
    datCh r = Channel(1);
    r.Freq = 121500000;
    r.FreqT = 119100000;
    // The key itself changes no frequency. It offers the receive frequency as the text to edit,
    // 121.500 instead of the cell's own 119.100, and the commit then stores it as transmit.
    Fresh('=');
    FrequencyCellHandler(&Record, &r, 0, &Result);
    EXPECT_EQ(Result, IR_Edit);
    EXPECT_EQ(Record.Display, "121.500");
    EXPECT_EQ(Record.SelStart, 0);
    EXPECT_EQ(Record.SelLength, 7);

    // Copied first, because Commit clears the record that holds the text.
    const std::string typed = Record.Display;
    Commit(typed);
    EXPECT_EQ(FrequencyCellHandler(&Record, &r, 0, &Result), 1);
    EXPECT_EQ(r.FreqT, r.Freq);
    EXPECT_EQ(Record.Display, "<-");
}

TEST_F(CellHandlers, TypedFrequencyReadsAPointUnderADecimalCommaLocale)
{
    // Kept as a std::string, since the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    // Locale names differ between systems, so the first one installed is taken. If none is, the
    // test is skipped, as it would prove nothing.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            found = name;
            break;
        }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma installed";

    datCh r = Channel(1);
    Commit("121.5");
    FrequencyCellHandler(&Record, &r, 1, &Result);
    // A conversion that follows the locale would stop at the point, giving 7 here and 121 MHz
    // above. The locale is put back before the checks.
    const int32_t rounded = TextToRoundedInt("7.5");
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(r.Freq, 121500000u) << found;
    EXPECT_EQ(rounded, 8) << found;
}

// ---- text cells ----

TEST_F(CellHandlers, CommittedTextFillsTheFieldPaddedAndCut)
{
    struct Case {
        int32_t Length;
        const char* Typed;
        const char* WantField;
        const char* WantShown;
    };
    // The field has a fixed length: short text is filled up with blanks, long text is cut. Leading
    // blanks stay, while trailing ones are not shown. The tab and the bytes 0x7f, 0x80 and 0x01
    // each become a blank, so their places are kept.
    const Case cases[] = {
        {6, "AB", "AB    ", "AB"},
        {6, "", "      ", ""},
        {6, "ABCDEFGHIJ", "ABCDEF", "ABCDEF"},
        {6, " A B ", " A B  ", " A B"},
        {16, "Hello world", "Hello world     ", "Hello world"},
        {16, "0123456789abcdefXYZ", "0123456789abcdef", "0123456789abcdef"},
        {6, "A\tB\x7f\x80\x01", "A B   ", "A B"},
    };
    for (const Case& c : cases) {
        // The longest field has 16 bytes, and one more is needed to see an overrun. The 'q'
        // filling shows whether the byte after the field was touched.
        uint8_t field[17];
        std::memset(field, 'q', sizeof field);
        Commit(c.Typed);
        EXPECT_EQ(TextCellHandler(&Record, field, c.Length, &Result), 1) << c.Typed;
        // The field has no end mark, so its length must be given.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(field), static_cast<size_t>(c.Length)), c.WantField)
            << c.Typed;
        EXPECT_EQ(field[c.Length], 'q') << "written past the field: " << c.Typed;
        EXPECT_EQ(Record.Display, c.WantShown) << c.Typed;
        EXPECT_EQ(Record.SelLength, static_cast<int32_t>(std::strlen(c.WantShown))) << c.Typed;
    }
}

TEST_F(CellHandlers, ChosenTextFillsTheFieldToo)
{
    uint8_t field[6];
    std::memset(field, ' ', sizeof field);
    // An answer from a chooser is stored by the same path as typed text.
    Commit("XY", IM_Chosen);
    EXPECT_EQ(TextCellHandler(&Record, field, 6, &Result), 1);
    EXPECT_EQ(Record.Display, "XY");
}

TEST_F(CellHandlers, ShowingACommentBlanksItsControlBytesInTheImage)
{
    PutText(Image, MemoryMap::Comment, "HELLO\x01WORLD\x1f\xff  ");
    Fresh(0, false);
    // The handler gets a pointer into the image and blanks the bytes 0x01, 0x1f and 0xff there
    // while showing. It still returns 0, so the caller is not told of a change.
    EXPECT_EQ(TextCellHandler(&Record, Image.GetData() + MemoryMap::Comment, MemoryMap::CommentSize, &Result), 0);
    EXPECT_EQ(Record.Display, "HELLO WORLD");
    EXPECT_EQ(TextAt(Image, MemoryMap::Comment, 16), "HELLO WORLD     ");
}

TEST_F(CellHandlers, ShowingAChannelNameBlanksTheRecordOnly)
{
    // The literal is split because "\x05CD" would be read as a single hex escape.
    PutText(Image, 16 * 1 + MemoryMap::NameOffset, "AB\x05" "CD ");
    datCh r = Channel(1);
    Fresh(0, false);
    TextCellHandler(&Record, r.Name, MemoryMap::NameSize, &Result);
    EXPECT_EQ(Record.Display, "AB CD");
    EXPECT_STREQ(r.Name, "AB CD ");
    // The handler worked on the copy in r, so the byte in the image is still there.
    EXPECT_EQ(Image.GetByte(16 * 1 + MemoryMap::NameOffset + 2), 0x05);
}

TEST_F(CellHandlers, TextKeysOpenTheEditor)
{
    struct Case {
        int32_t Code;
        int8_t WantResult;
        const char* WantText;
        int32_t WantStart, WantLength;
    };
    // '!' and '~' are the first and last characters that start a new text. Enter, blank and
    // backspace open the text that is there; 127, characters above it and function keys do
    // nothing.
    const Case cases[] = {
        {AC_Enter, IR_Edit, "TWR", 0, 3}, {' ', IR_Edit, "TWR", 0, 3}, {8, IR_Edit, "TWR", 0, 3},
        {'!', IR_Edit, "!", 1, 0},        {'~', IR_Edit, "~", 1, 0},   {'q', IR_Edit, "q", 1, 0},
        {127, IR_None, "TWR", 0, 3},      {AC_Char(0xE9), IR_None, "TWR", 0, 3},
        {AC_F3, IR_None, "TWR", 0, 3},
    };
    for (const Case& c : cases) {
        char field[6] = {'T', 'W', 'R', ' ', ' ', ' '};
        Fresh(c.Code);
        EXPECT_EQ(TextCellHandler(&Record, field, 6, &Result), 0) << c.Code;
        EXPECT_EQ(Result, c.WantResult) << c.Code;
        EXPECT_EQ(Record.Display, c.WantText) << c.Code;
        EXPECT_EQ(Record.SelStart, c.WantStart) << c.Code;
        EXPECT_EQ(Record.SelLength, c.WantLength) << c.Code;
    }
    char field[6] = {'T', 'W', 'R', ' ', ' ', ' '};
    // Outside a sheet even a printable key is ignored.
    Fresh('q', false);
    TextCellHandler(&Record, field, 6, &Result);
    EXPECT_EQ(Result, IR_None);
}

// ---- value lists ----

struct ListStepCase {
    const char* Name;
    const char* List;
    int32_t Item;
    int32_t From;
    int32_t Code;
    int32_t Want;
};

class ListSteps : public CellHandlers, public ::testing::WithParamInterface<ListStepCase> {};

TEST_P(ListSteps, SpaceAndBackspaceStepWrappingAtTheEnds)
{
    const ListStepCase& c = GetParam();
    int32_t value = c.From;
    Fresh(c.Code);
    // A step changes the value at once, so it returns 1 and needs no editor.
    EXPECT_EQ(ListCellHandlerOfType(&Record, c.List, &value, c.Item, &Result), 1);
    EXPECT_EQ(value, c.Want);
    EXPECT_EQ(Result, IR_None);
}

// Steps follow the order of the options and not their values: the first list begins with 255, so 9
// goes on to 255, and 255 goes back to 9. A value that is not in the list goes forward to the
// first option. Backward it depends on the item: with Flex0 42 goes to the first option, with
// CL_FlexMarking 7 goes to the last.
INSTANTIATE_TEST_SUITE_P(
    Table, ListSteps,
    ::testing::Values(
        ListStepCase{"WxNext", "GI_Sheet_Sel_Mch_WxCH", Flex0, 3, ' ', 4},
        ListStepCase{"WxLastWrapsToOff", "GI_Sheet_Sel_Mch_WxCH", Flex0, 9, ' ', 255},
        ListStepCase{"WxOffBackWrapsToLast", "GI_Sheet_Sel_Mch_WxCH", Flex0, 255, 8, 9},
        ListStepCase{"WxUnknownForwardGoesFirst", "GI_Sheet_Sel_Mch_WxCH", Flex0, 42, ' ', 255},
        ListStepCase{"WxUnknownBackGoesFirst", "GI_Sheet_Sel_Mch_WxCH", Flex0, 42, 8, 255},
        ListStepCase{"DispModeInLayoutOrder", "GI_Sheet_Sel_Misc_DispMode", Flex0, 1, ' ', 0},
        ListStepCase{"DispModeWraps", "GI_Sheet_Sel_Misc_DispMode", Flex0, 0, ' ', 1},
        ListStepCase{"DupFirstBackToLast", "GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 0, 8, 1},
        ListStepCase{"DupLastOnToFirst", "GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 1, ' ', 0},
        ListStepCase{"DupUnknownForwardGoesFirst", "GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 7, ' ', 0},
        ListStepCase{"DupUnknownBackGoesLast", "GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 7, 8, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// A list whose options stand in two columns, so that the order by columns
// (5, 3, 4, 2, 1) differs from the order by rows (5, 1, 3, 2, 4).
const char* const TwoColumnLines[] = {
    "#T_TwoColumns_Cells",
    "{S(%CL_FlexMarking[5]:a)}|x|{S(%CL_FlexMarking[1]:d)}",
    "{S(%CL_FlexMarking[3]:b)}|{S(%CL_FlexMarking[2]:e)}",
    "{S(%CL_FlexMarking[4]:c)}",
    "#",
    "#End_Of_Ovl",
};

// Runs in a child process, where the text database still takes other lines.
void StepThroughTwoColumns()
{
    // Must come before the first ListStep, which reads these lines.
    if (!GTex.SetLineArray(TwoColumnLines, int(std::size(TwoColumnLines))))
        std::_Exit(1);
    // Begins and ends with 5, so the five pairs also cover the wrap from 1 to 5 and, backward,
    // from 5 to 1.
    const int32_t order[] = {5, 3, 4, 2, 1, 5};
    for (int i = 0; i + 1 < 6; ++i) {
        // No option has the value -1, so a step that writes nothing is noticed.
        int32_t next = -1;
        if (ListStep("T_TwoColumns", CL_FlexMarking, order[i], 1, next) != 1 || next != order[i + 1]) {
            std::fprintf(stderr, "forward from %d gave %d\n", order[i], next);
            std::_Exit(1);
        }
        if (ListStep("T_TwoColumns", CL_FlexMarking, order[i + 1], -1, next) != 1 || next != order[i]) {
            std::fprintf(stderr, "backward from %d gave %d\n", order[i + 1], next);
            std::_Exit(1);
        }
    }
    // Space in the cell takes the same step.
    cmcCellObj cell;
    cmcCellCapsule record;
    record.Cell = &cell;
    record.Grid = AnyGrid;
    record.Code = ' ';
    int32_t value = 1;
    int8_t result = IR_None;
    // The value has moved from 1 to 5, but Display still holds "d", the text of 1.
    if (ListCellHandlerOfType(&record, "T_TwoColumns", &value, CL_FlexMarking, &result) != 1 || value != 5 ||
        record.Display != "d") {
        std::fprintf(stderr, "space from 1 gave %d\n", value);
        std::_Exit(1);
    }
    // The exit code carries the result to the parent. _Exit ends the child without running the
    // destructors of global objects.
    std::_Exit(0);
}

TEST(ListStepDeathTest, StepsRunColumnByColumnTopToBottom)
{
    // The child has its own copy of GTex, so the lines set there do not reach the other tests.
    // GoogleTest runs suites whose names end in DeathTest first, before the fixture here attaches
    // the built-in texts.
    EXPECT_EXIT(StepThroughTwoColumns(), ::testing::ExitedWithCode(0), "");
}

TEST_F(CellHandlers, ListShowsTheTextOfItsValue)
{
    struct Case {
        const char* List;
        int32_t Item;
        int32_t Value;
        const char* Want;
    };
    // A value without an option shows "error" with Flex0, as 10 does, but an empty text with
    // CL_FlexMarking, as 5 does. An empty text can also belong to a real option, such as 255.
    const Case cases[] = {
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, 255, ""},
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, 0, "1"},
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, 9, "10"},
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, 10, "error"},
        {"GI_Sheet_Sel_Misc_DispMode", Flex0, 0, "6 digits"},
        {"GI_Sheet_Sel_Misc_Scan_VFO", Flex0, 1, "COM & NAV"},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 1, "DUP"},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 0, ""},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, 5, ""},
    };
    for (const Case& c : cases) {
        int32_t value = c.Value;
        Fresh(0, false);
        EXPECT_EQ(ListCellHandlerOfType(&Record, c.List, &value, c.Item, &Result), 0);
        EXPECT_EQ(Record.Display, c.Want) << c.List << " " << c.Value;
        // Showing must not correct the value, not even one the list does not know.
        EXPECT_EQ(value, c.Value);
    }
}

TEST_F(CellHandlers, StepShowsTheOldTextForTheCallerToRedraw)
{
    int32_t value = 0;
    Fresh(' ');
    ListCellHandlerDefault(&Record, "GI_Sheet_Sel_Misc_Enable", &value, &Result);
    EXPECT_EQ(value, 1);
    // The text was taken before the step. The return value of 1 is what tells the caller to draw
    // again.
    EXPECT_EQ(Record.Display, "Disable");
}

TEST_F(CellHandlers, TypedTextChoosesTheFirstOptionItBegins)
{
    struct Case {
        const char* List;
        int32_t Item;
        const char* Typed;
        int32_t Changed;
        int32_t Want;
    };
    // Case and outer blanks do not count, and the typed text must be the beginning of an option's
    // text, so "duplex" does not find "DUP". The first match in list order wins: "1" gives 0,
    // whose text is "1", although "10" begins with it too. An empty entry begins every text and so
    // takes the first option, 0 or 255.
    const Case cases[] = {
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, "d", 1, 1},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, "  dUp ", 1, 1},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, "", 1, 0},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, "   ", 1, 0},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, "duplex", 0, 7},
        {"GI_Sheet_Sel_Mch_Dup", CL_FlexMarking, "x", 0, 7},
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, "1", 1, 0},
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, "10", 1, 9},
        {"GI_Sheet_Sel_Mch_WxCH", Flex0, "", 1, 255},
        {"GI_Sheet_Sel_Misc_Enable", Flex0, "en", 1, 1},
        {"GI_Sheet_Sel_Misc_Enable", Flex0, "\xe9", 0, 7},
    };
    for (const Case& c : cases) {
        // No case that changes the value wants 7, so a 7 at the end means untouched.
        int32_t value = 7;
        Commit(c.Typed);
        EXPECT_EQ(ListCellHandler(&Record, c.List, &value, c.Item, &Result), c.Changed) << c.Typed;
        EXPECT_EQ(value, c.Want) << c.Typed;
    }
}

TEST_F(CellHandlers, TypedCharacterOnAListOpensTheEditor)
{
    int32_t value = 0;
    Fresh('d');
    // ListCellHandler also takes typed characters: the key becomes the text of the editor, and the
    // value waits for the commit.
    EXPECT_EQ(ListCellHandler(&Record, "GI_Sheet_Sel_Mch_Dup", &value, CL_FlexMarking, &Result), 0);
    EXPECT_EQ(Result, IR_Edit);
    EXPECT_EQ(Record.Display, "d");
    EXPECT_EQ(Record.SelStart, 1);
    EXPECT_EQ(Record.SelLength, 0);

    // Space still steps.
    Fresh(' ');
    EXPECT_EQ(ListCellHandler(&Record, "GI_Sheet_Sel_Mch_Dup", &value, CL_FlexMarking, &Result), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Result, IR_None);
}

TEST_F(CellHandlers, ChosenOptionBecomesTheValueOnlyForTheOptionItem)
{
    // Stands for the cell picked in the chooser. Its Number is the new value, but only if its Item
    // is the one the list uses for options.
    cmcCellObj chosenCell;
    chosenCell.Item = CL_FlexMarking;
    chosenCell.Number = 1;
    cmcCellCapsule chosen;
    chosen.Cell = &chosenCell;

    int32_t value = 0;
    Fresh();
    // Base leads from the record of the edited cell to that of the picked one.
    Record.Base = &chosen;
    Record.InputKind = IM_Chosen;
    EXPECT_EQ(ListCellHandlerOfType(&Record, "GI_Sheet_Sel_Mch_Dup", &value, CL_FlexMarking, &Result), 1);
    EXPECT_EQ(value, 1);

    // A pick on a cell of another item, such as a heading, must leave the value alone.
    chosenCell.Item = Flex0;
    value = 0;
    EXPECT_EQ(ListCellHandlerOfType(&Record, "GI_Sheet_Sel_Mch_Dup", &value, CL_FlexMarking, &Result), 0);
    EXPECT_EQ(value, 0);
}

// What the opener was last called with. The values of -1 show that no call came.
struct ChooserCall {
    int Calls = 0;
    std::string List;
    int32_t Item = -1, Current = -1;
};
ChooserCall LastChooser;

TEST_F(CellHandlers, EnterOpensTheValueChooserForListItemAndValue)
{
    LastChooser = ChooserCall();
    // The lambda has no captures and so writes to the global record.
    SetValueChooserOpener([](cmcCellCapsule*, const char* list, int32_t item, int32_t current) {
        ++LastChooser.Calls;
        LastChooser.List = list;
        LastChooser.Item = item;
        LastChooser.Current = current;
    });
    int32_t value = 4;
    Fresh(AC_Enter);
    EXPECT_EQ(ListCellHandlerDefault(&Record, "GI_Sheet_Sel_Mch_WxCH", &value, &Result), 0);
    // Taken out at once, because the opener is global and the last part of this test needs it to
    // be absent.
    SetValueChooserOpener(nullptr);

    // Opening reports IR_Changed while the call itself returns 0 and leaves the value at 4.
    EXPECT_EQ(Result, IR_Changed);
    EXPECT_EQ(LastChooser.Calls, 1);
    EXPECT_EQ(LastChooser.List, "GI_Sheet_Sel_Mch_WxCH");
    // ListCellHandlerDefault takes no item and uses Flex0.
    EXPECT_EQ(LastChooser.Item, Flex0);
    EXPECT_EQ(LastChooser.Current, 4);
    EXPECT_EQ(value, 4);

    // No chooser installed: nothing opens and nothing is reported.
    Fresh(AC_Enter);
    ListCellHandlerDefault(&Record, "GI_Sheet_Sel_Mch_WxCH", &value, &Result);
    EXPECT_EQ(Result, IR_None);
}

TEST_F(CellHandlers, InstalledValueListCacheIsTheOneRead)
{
    cmcFCache cache;
    SetValueListCache(&cache);
    int32_t value = 1;
    Fresh(0, false);
    ListCellHandlerDefault(&Record, "GI_Sheet_Sel_Misc_Scan_MR", &value, &Result);
    // The cache is a local object, so the global pointer to it must not outlive this test.
    SetValueListCache(nullptr);

    EXPECT_EQ(Record.Display, "All");
    std::string text;
    // The cache can also be asked directly for the text of another value in the same list.
    EXPECT_EQ(cache.TextOf("GI_Sheet_Sel_Misc_Scan_MR", Flex0, 0, text), 1);
    EXPECT_EQ(text, "Bank");
}

// ---- number cells ----

TEST_F(CellHandlers, TextToRoundedIntRoundsHalfAwayFromZero)
{
    struct Case {
        const char* Text;
        int32_t Want;
    };
    // Characters that do not belong to a number are skipped, so "12ab3" reads as 123. Nine digits
    // at most are kept, which fits an int32_t: 1234567890123 becomes 123456789. Without a digit
    // the result is 0.
    for (const Case& c : {Case{"2.5", 3}, Case{"2.4", 2}, Case{"12ab3", 123}, Case{"-2.5", -3}, Case{"-2.4", -2},
                          Case{"", 0}, Case{"-", 0}, Case{".", 0}, Case{" 7 ", 7},
                          Case{"1234567890123", 123456789}, Case{"99999999999999999999", 999999999}})
        EXPECT_EQ(TextToRoundedInt(c.Text), c.Want) << c.Text;
}

TEST_F(CellHandlers, CommittedNumberIsRoundedAndClamped)
{
    struct Case {
        const char* Typed;
        int32_t Changed;
        int32_t Want;
    };
    // Must live as long as the list below, which holds only a pointer to its text.
    const std::string longNumber(3000, '9');
    // Rounding comes before the limits 2 and 10: 7.5 gives 8, 99 gives 10 and -3 gives 2. A lone
    // "." counts as 0 and is raised to 2, but a lone "-", letters or an empty text are no entry
    // and leave the 5.
    for (const Case& c : {Case{"7.5", 1, 8}, Case{"4", 1, 4}, Case{"99", 1, 10}, Case{"1", 1, 2}, Case{"-3", 1, 2},
                          Case{".", 1, 2}, Case{"-", 0, 5}, Case{"abc", 0, 5}, Case{"", 0, 5},
                          Case{longNumber.c_str(), 1, 10}}) {
        int32_t value = 5;
        Commit(c.Typed);
        EXPECT_EQ(IntCellHandler(&Record, &value, 2, 10, &Result), c.Changed) << c.Typed;
        EXPECT_EQ(value, c.Want) << c.Typed;
        // After a commit the new value is shown at once, unlike after a step in a list.
        EXPECT_EQ(Record.Display, std::to_string(c.Want)) << c.Typed;
    }
}

TEST_F(CellHandlers, NumberStepsWrapAtTheLimits)
{
    struct Case {
        int32_t From, Code, Min, Max, Want;
    };
    // A step past one limit lands on the other. At INT32_MAX and INT32_MIN the limit has to be
    // compared before the step is taken, as the addition or subtraction itself would overflow.
    for (const Case& c : {Case{9, ' ', 0, 9, 0}, Case{0, 8, 0, 9, 9}, Case{5, ' ', 0, 9, 6}, Case{2, 8, 2, 10, 10},
                          Case{10, ' ', 2, 10, 2}, Case{INT32_MAX, ' ', 0, INT32_MAX, 0},
                          Case{INT32_MIN, 8, INT32_MIN, 0, 0}}) {
        int32_t value = c.From;
        Fresh(c.Code);
        EXPECT_EQ(IntCellHandler(&Record, &value, c.Min, c.Max, &Result), 1) << c.From;
        EXPECT_EQ(value, c.Want) << c.From;
    }
}

TEST_F(CellHandlers, NumberKeysOpenTheEditor)
{
    struct Case {
        int32_t Code, Min;
        int8_t WantResult;
        const char* WantText;
        int32_t WantStart, WantLength;
    };
    // A minus opens the editor only if the minimum is below 0: it does with -5 and does not with
    // 0. The point never starts an entry here, although a committed text may contain one.
    const Case cases[] = {
        {'7', 0, IR_Edit, "7", 1, 0},       {AC_Enter, 0, IR_Edit, "15", 0, 2}, {'-', -5, IR_Edit, "-", 1, 0},
        {'-', 0, IR_None, "15", 0, 2},      {'x', 0, IR_None, "15", 0, 2},      {'.', 0, IR_None, "15", 0, 2},
    };
    for (const Case& c : cases) {
        int32_t value = 15;
        Fresh(c.Code);
        EXPECT_EQ(IntCellHandler(&Record, &value, c.Min, 20, &Result), 0) << c.Code;
        EXPECT_EQ(Result, c.WantResult) << c.Code;
        EXPECT_EQ(Record.Display, c.WantText) << c.Code;
        EXPECT_EQ(Record.SelStart, c.WantStart) << c.Code;
        EXPECT_EQ(Record.SelLength, c.WantLength) << c.Code;
        EXPECT_EQ(value, 15);
    }
}

TEST_F(CellHandlers, BeepLevelByteIsWrittenOnlyOnAChange)
{
    // Points into the image, so the handler's writes are seen there directly. The default image
    // holds 5 in this byte.
    uint8_t* beep = Image.GetData() + MemoryMap::CommonSettings;
    EXPECT_EQ(*beep, 5);
    Fresh(' ');
    EXPECT_EQ(ByteCellHandler(&Record, beep, 0, 9, &Result), 1);
    EXPECT_EQ(*beep, 6);

    *beep = 9;
    Fresh(' ');
    EXPECT_EQ(ByteCellHandler(&Record, beep, 0, 9, &Result), 1);
    EXPECT_EQ(*beep, 0);

    // A stored value out of range is shown as it stands and kept.
    *beep = 200;
    Fresh(0, false);
    // Only an entry or a step applies the limits. Merely showing 200 in a cell limited to 9 must
    // not alter the image.
    EXPECT_EQ(ByteCellHandler(&Record, beep, 0, 9, &Result), 0);
    EXPECT_EQ(Record.Display, "200");
    EXPECT_EQ(*beep, 200);

    // The limit has to be applied before the number is narrowed to a byte, or 300 would be stored
    // as 300 - 256 = 44 and not as 9.
    Commit("300");
    EXPECT_EQ(ByteCellHandler(&Record, beep, 0, 9, &Result), 1);
    EXPECT_EQ(*beep, 9);
}

// ---- read-only cells ----

TEST_F(CellHandlers, ReadOnlyCellSwallowsEveryKeyAndDrawsOlive)
{
    struct Case {
        int32_t Code;
        int Refused;
    };
    // 1 and 126 are refused, 0 and 127 are not, which marks the ends of the range. A refused key
    // sets restricted and clears Code, so that a handler given the same record afterwards sees no
    // key.
    for (const Case& c : {Case{AC_Enter, 1}, Case{' ', 1}, Case{'a', 1}, Case{1, 1}, Case{126, 1}, Case{127, 0},
                          Case{0, 0}, Case{AC_Char(0xE9), 0}, Case{AC_F1, 0}}) {
        int32_t restricted = 0;
        Fresh(c.Code);
        ReadOnlyCellHandler(&Record, &restricted);
        EXPECT_EQ(restricted, c.Refused) << c.Code;
        EXPECT_EQ(Record.Code, c.Refused ? 0 : c.Code) << c.Code;
    }

    PlainCanvas canvas;
    int32_t restricted = 0;
    Fresh(0, false);
    // With a canvas in the record the cell is being drawn. The handler then sets the colour, and
    // restricted stays 0 because there is no key.
    Record.Canvas = &canvas;
    ReadOnlyCellHandler(&Record, &restricted);
    EXPECT_EQ(canvas.Font.Color, clOlive);
    EXPECT_EQ(restricted, 0);
}

// ---- hexadecimal byte cells ----

TEST_F(CellHandlers, HexByteShowsTwoDigitsAndReadsTypedDigits)
{
    struct Case {
        int32_t From;
        const char* Typed;
        int32_t Changed;
        int32_t Want;
        const char* WantText;
    };
    // A null Typed means that the value is only shown. Characters that are not hex digits are
    // skipped and the first two digits count: "abc" gives 0xAB and "g5h" gives 5. Without a digit
    // the old value stays.
    const Case cases[] = {
        {5, nullptr, 0, 5, "05"},      {0xAB, nullptr, 0, 0xAB, "AB"}, {0, "a", 1, 0x0A, "0A"},
        {0, "1f", 1, 0x1F, "1F"},      {0, " F f ", 1, 0xFF, "FF"},   {0, "abc", 1, 0xAB, "AB"},
        {7, "xyz", 0, 7, "07"},        {7, "", 0, 7, "07"},            {0, "g5h", 1, 5, "05"},
    };
    for (const Case& c : cases) {
        int32_t value = c.From;
        if (c.Typed)
            Commit(c.Typed);
        else
            Fresh(0, false);
        EXPECT_EQ(HexByteCellHandler(&Record, &value, 0, 0, 0, &Result), c.Changed) << c.WantText;
        EXPECT_EQ(value, c.Want) << c.WantText;
        EXPECT_EQ(Record.Display, c.WantText);
    }
}

TEST_F(CellHandlers, HexByteTakesTheBitEditorAnswer)
{
    int32_t value = 0;
    // The bit editor answers with a decimal number that holds the byte 18 bits up, here 51118080,
    // and the handler shifts it back to 0xC3. The kind IM_Chosen matters: as typed text the same
    // digits would be read as 0x51.
    Commit(std::to_string(0xC3 << 18), IM_Chosen);
    EXPECT_EQ(HexByteCellHandler(&Record, &value, 0, 0, 0, &Result), 1);
    EXPECT_EQ(value, 0xC3);
    EXPECT_EQ(Record.Display, "C3");
}

TEST_F(CellHandlers, HexByteDiffersFromItsReferenceInRed)
{
    PlainCanvas canvas;
    int32_t value = 0x12;
    Fresh(0, false);
    Record.Canvas = &canvas;
    // The third argument is the reference, and an equal byte keeps the normal text colour.
    HexByteCellHandler(&Record, &value, 0x12, 0, 0, &Result);
    EXPECT_EQ(canvas.Font.Color, clWindowText);
    HexByteCellHandler(&Record, &value, 0x13, 0, 0, &Result);
    EXPECT_EQ(canvas.Font.Color, clRed);
}

// What the bit editor's opener was last called with.
struct BitEditorCall {
    int Calls = 0;
    int32_t Bits = 0, First = 0, Second = 0;
};
BitEditorCall LastBitEditor;

TEST_F(CellHandlers, HexByteKeys)
{
    LastBitEditor = BitEditorCall();
    SetBitEditorOpener([](cmcCellCapsule*, int32_t bits, int32_t first, int32_t second) {
        ++LastBitEditor.Calls;
        LastBitEditor.Bits = bits;
        LastBitEditor.First = first;
        LastBitEditor.Second = second;
    });
    int32_t value = 0x5A;
    Fresh(AC_Enter);
    EXPECT_EQ(HexByteCellHandler(&Record, &value, 0, 3, 4, &Result), 0);
    SetBitEditorOpener(nullptr);
    EXPECT_EQ(Result, IR_Changed);
    EXPECT_EQ(LastBitEditor.Calls, 1);
    // The byte goes out shifted by 18 bits, the same form in which the answer comes back. 3 and 4
    // are passed on unchanged.
    EXPECT_EQ(LastBitEditor.Bits, 0x5A << 18);
    EXPECT_EQ(LastBitEditor.First, 3);
    EXPECT_EQ(LastBitEditor.Second, 4);

    // Hex digits of either case open the editor, and the key is shown as typed: 'c' stays small
    // until the commit.
    for (int32_t code : {int32_t{'c'}, int32_t{'F'}, int32_t{'9'}}) {
        Fresh(code);
        HexByteCellHandler(&Record, &value, 0, 0, 0, &Result);
        EXPECT_EQ(Result, IR_Edit) << code;
        EXPECT_EQ(Record.Display, std::string(1, static_cast<char>(code)));
        EXPECT_EQ(Record.SelStart, 1);
        EXPECT_EQ(Record.SelLength, 0);
    }
    // A blank does not step here, unlike in lists and number cells.
    for (int32_t code : {int32_t{'g'}, int32_t{' '}, AC_Char(0xC1)}) {
        Fresh(code);
        HexByteCellHandler(&Record, &value, 0, 0, 0, &Result);
        EXPECT_EQ(Result, IR_None) << code;
        EXPECT_EQ(Record.Display, "5A");
    }
}

// ---- bank label ----

TEST_F(CellHandlers, BankLabelIsDigitColonBlankAndName)
{
    PutText(Image, MemoryMap::BankNames, "------");
    // Each name takes 6 bytes, so bank 3 starts 18 bytes and bank 9 starts 54 bytes into the
    // block.
    PutText(Image, MemoryMap::BankNames + 6 * 3, "TW\x01R\xff ");
    PutText(Image, MemoryMap::BankNames + 6 * 9, "ZZZZZZ");
    struct Case {
        int32_t Bank, Leading;
        const char* Want;
    };
    // The control bytes in the name of bank 3 become blanks. Unlike the text of a cell, the label
    // keeps trailing blanks, so its length stays the same: bank 5 gives "5: " and six more blanks.
    for (const Case& c : {Case{0, 0, "0: ------"}, Case{3, 0, "3: TW R  "}, Case{3, 1, " 3: TW R  "},
                          Case{9, 1, " 9: ZZZZZZ"}, Case{5, 0, "5:       "}}) {
        // Room for the longest label: a leading blank, the digit, colon and blank, six characters
        // of the name and the end mark, 1 + 1 + 2 + 6 + 1 = 11.
        char out[11];
        std::memset(out, 'q', sizeof out);
        BankLabel(Image.GetData(), c.Bank, out, c.Leading);
        EXPECT_STREQ(out, c.Want);
    }
}

}  // namespace
