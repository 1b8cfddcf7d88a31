/*
 * Pins down the notation of sheet cells by parsing short texts and reading the cell back. Braces
 * hold attributes and groups, text outside them is shown, and an unescaped bar ends the cell;
 * Parse returns where the next cell starts, so a row is read by calling it again from there. The
 * caller's counters are read and stepped during the parse, and a model cell supplies what the text
 * leaves out. The built-in texts have to be attached first, since models named with $ are looked
 * up in them. Many tests walk a table of texts and results; the others cover inheritance, copying
 * and double-byte text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/CodePage.h"
#include "platform/Font.h"
#include "platform/MessageBox.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellObj.h"

namespace {

// The tests build their cells and counters locally; what they share is the attached texts.
class CellGrammar : public ::testing::Test {
protected:
    // Runs before each test body; without it a text such as {($Basic)} would have no model to
    // find.
    void SetUp() override { AttachBuiltinTexts(); }
};

// Parses the first cell of a text.
void ParseInto(cmcCellObj& cell, const char* text, int32_t* counters = nullptr, cmcCellObj* model = nullptr)
{
    // The returned position is dropped. With the default null counters, a text that uses @ch is
    // fatal.
    cell.Parse(text, counters, model);
}

struct CutCase {
    const char* Row;
    // One text per cell, in order; the list is empty for a row without cells.
    std::vector<std::string> Texts;
};

// A bar ends a cell rather than standing between two: "a|" is one cell, "|" one empty cell and ""
// none. The last cell needs no bar.
TEST_F(CellGrammar, RowsAreCutAtUnescapedBars)
{
    const CutCase cases[] = {
        {"", {}},
        {"|", {""}},
        {"a||b", {"a", "", "b"}},
        {"a|", {"a"}},
        {"a\\|b|c", {"a|b", "c"}},
        {"|{($iCG)}Display|{+}|{+}", {"", "Display", "", ""}},
        {"|{H(Font=,,,%50,,,)}\\_", {"", " "}},
    };
    for (const CutCase& c : cases) {
        std::vector<std::string> texts;
        // One cell is used for the whole row, so the empty text between the bars of "a||b" also
        // shows that nothing is left over from "a".
        cmcCellObj cell;
        // The comma expression moves p on before the text is read. For "a||b" p goes to "|b", then
        // to "b", then to the end, where the loop stops.
        for (const char* p = c.Row; *p;)
            texts.push_back((p = cell.Parse(p, nullptr, nullptr), cell.GetText()));
        EXPECT_EQ(texts, c.Texts) << c.Row;
    }
}

// With the last argument true, Parse finds the end of the cell but stores nothing: neither the S
// nor the x leaves a trace.
TEST_F(CellGrammar, CountOnlyCutsWithoutReadingTheCell)
{
    cmcCellObj cell;
    // A counter without counters would be fatal if it were read.
    const char* rest = cell.Parse("{(@ch0++)S}x|y", nullptr, nullptr, true);
    EXPECT_STREQ(rest, "y");
    EXPECT_FALSE(cell.IsSelectable());
    EXPECT_EQ(cell.Text, nullptr);
}

struct AttributeCase {
    const char* Cell;
    uint8_t Layout;
    uint8_t State;
};

// A '!' turns the next attribute into a clear. In {WHB!H} the three bits are set and H is taken
// away again, which leaves W and B.
TEST_F(CellGrammar, AttributeCharactersSetAndClearWithBang)
{
    // Within one direction a later alignment sign replaces an earlier one, so {>^} ends as centre,
    // while {<~} sets one sign for each direction.
    const AttributeCase cases[] = {
        {"{<~}", LY_AlignLeft | LY_AlignTop, 0},
        {"{^-}", LY_AlignCentre | LY_AlignMiddle, 0},
        {"{>_}", LY_AlignRight | LY_AlignBottom, 0},
        {"{>^}", LY_AlignCentre, 0},
        {"{WH+B}", LY_Widen | LY_Heighten | LY_Joined | LY_BottomRule, 0},
        {"{ST}", 0, CS_Selectable | CS_Tied},
        {"{W!W}", 0, 0},
        {"{WHB!H}", LY_Widen | LY_BottomRule, 0},
        {"{S!S}", 0, 0},
        {"{W!xW}", LY_Widen, 0},              // any character in between uses the '!' up
        {"{W! W}", LY_Widen, 0},
        {"{W!\\xW}", 0, 0},                    // an escape does not
        {"{W!(Color=clRed)W}", LY_Widen, 0},   // nor does a group keep it
        {"{>W!<W}", LY_AlignLeft | LY_Widen, 0},  // alignment takes the '!' and ignores it
        {"{s w h}", 0, 0},                     // lower case is no attribute
        {"{\\S\\W}", 0, 0},                    // escaped characters are inert
        {"{S(Color=clRed S}", 0, CS_Selectable},  // an unclosed group drops the rest
        {"{((Color=clRed)S}", 0, CS_Selectable},
        {"{S}x{W}y", LY_Widen, CS_Selectable},
        {"{S", 0, CS_Selectable},
    };
    for (const AttributeCase& c : cases) {
        cmcCellObj cell;
        ParseInto(cell, c.Cell);
        EXPECT_EQ(cell.Layout, c.Layout) << c.Cell;
        EXPECT_EQ(cell.State, c.State) << c.Cell;
    }
}

// Attributes work in the order written, so the model has to come first: it brings W, H and B, and
// !B then removes B. Clearing S, which the model does not set, changes nothing.
TEST_F(CellGrammar, ModelThenBangClearsInheritedBit)
{
    cmcCellObj cell;
    ParseInto(cell, "{($ciDat)!S!B(%CL_CloneInfo_Model)}WWWW");
    EXPECT_EQ(cell.Layout, LY_AlignLeft | LY_AlignTop | LY_Widen | LY_Heighten);
    EXPECT_FALSE(cell.IsSelectable());
    EXPECT_EQ(cell.Item, CL_CloneInfo_Model);
    ASSERT_NE(cell.Font, nullptr);
    EXPECT_EQ(cell.Font->Height(), 16);
}

// The pieces outside the braces are joined into one shown text, however many brace groups stand
// between them.
TEST_F(CellGrammar, BracesSplitAttributeAndDisplayText)
{
    cmcCellObj cell;
    ParseInto(cell, "A{S}B{W}C");
    EXPECT_STREQ(cell.GetText(), "ABC");
    // Without a closing brace the rest still counts as attributes: S takes effect and is not
    // shown.
    ParseInto(cell, "x{S");
    EXPECT_STREQ(cell.GetText(), "x");
    EXPECT_TRUE(cell.IsSelectable());
}

struct GroupCase {
    const char* Cell;
    TColor Color;
    // -1 is what a cell without an image group has.
    int32_t ImageIndex;
    // The cell's own menu name, null if no group sets one. It is kept as written, so the backslash
    // in a\)b stays.
    const char* PopupMenu;
    uint8_t State;
    // Flags 6 and 7 are kept in this second byte, the lower ones in State.
    uint8_t State2;
};

// A group that is not understood changes nothing and does not stop the ones after it:
// (Unknown=1)(Color=clTeal) still gives teal. A blank before the '=' is enough to spoil the
// keyword, and a flag value of 2 is ignored.
TEST_F(CellGrammar, GroupsMatchTheirKeywordCaseSensitively)
{
    const GroupCase cases[] = {
        {"{(Color=clRed)}", clRed, -1, nullptr, 0, 0},
        {"{(Color=clBogus)}", clWindow, -1, nullptr, 0, 0},
        {"{(color=clRed)}", clWindow, -1, nullptr, 0, 0},
        {"{(Color clRed)}", clWindow, -1, nullptr, 0, 0},
        {"{(ImageIndex=7)}", clWindow, 7, nullptr, 0, 0},
        {"{(PopupMenu=GI_PMenu_Edit)}", clWindow, -1, "GI_PMenu_Edit", 0, 0},
        {"{(PopupMenu=a\\)b)S}", clWindow, -1, "a\\)b", CS_Selectable, 0},
        {"{(Flag0=1)}", clWindow, -1, nullptr, CS_Checked, 0},
        {"{(Flag1=1)}", clWindow, -1, nullptr, CS_Hidden, 0},
        {"{(Flag2=1)(Flag3=1)}", clWindow, -1, nullptr, CS_Disabled | CS_CaptionSet, 0},
        {"{(Flag5=1)}", clWindow, -1, nullptr, CS_Flag5, 0},
        {"{(Flag6=1)(Flag7=1)}", clWindow, -1, nullptr, 0, CS2_Flag6 | CS2_Flag7},
        {"{(Flag1=1)(Flag1=0)}", clWindow, -1, nullptr, 0, 0},
        {"{(Flag8=1)}", clWindow, -1, nullptr, 0, 0},
        {"{(Flag1=2)}", clWindow, -1, nullptr, 0, 0},
        {"{(Flag1 =1)}", clWindow, -1, nullptr, 0, 0},
        {"{(Unknown=1)(Color=clTeal)}", clTeal, -1, nullptr, 0, 0},
    };
    for (const GroupCase& c : cases) {
        cmcCellObj cell;
        ParseInto(cell, c.Cell);
        EXPECT_EQ(cell.Color, c.Color) << c.Cell;
        EXPECT_EQ(cell.ImageIndex, c.ImageIndex) << c.Cell;
        if (c.PopupMenu)
            EXPECT_STREQ(cell.PopupMenu, c.PopupMenu) << c.Cell;
        else
            EXPECT_EQ(cell.PopupMenu, nullptr) << c.Cell;
        EXPECT_EQ(cell.State, c.State) << c.Cell;
        EXPECT_EQ(cell.State2, c.State2) << c.Cell;
    }
}

// The parts of a font group go by position, and an empty part keeps what the font already has. The
// first group copies the model's font; a second one goes on from that copy.
TEST_F(CellGrammar, FontGroupStartsFromTheModelsOwnFont)
{
    cmcCellObj model;
    ParseInto(model, "{($Basic)}");
    ASSERT_NE(model.Font, nullptr);
    EXPECT_EQ(model.Font->Height(), -17);
    EXPECT_EQ(model.Font->Color, clWindowText);

    cmcCellObj cell;
    // The second group halves the height: 50 percent of -17 is -8.5, which truncates to -8. The
    // white and bold of the first group stay.
    ParseInto(cell, "{(Font=,,clWhite,,,fsBold,)(Font=,,,%50,,,)}", nullptr, &model);
    ASSERT_NE(cell.Font, nullptr);
    // Different pointers show that the cell has a font of its own, which it can change without
    // touching the model's.
    EXPECT_NE(cell.Font, model.Font);
    EXPECT_EQ(cell.Font->Height(), -8);
    EXPECT_EQ(cell.Font->Color, clWhite);
    EXPECT_EQ(cell.Font->Style, fsBold);
    EXPECT_EQ(model.Font->Color, clWindowText);  // the model's font is untouched

    // With no model there is no font to copy, so the group starts from the default one.
    cmcCellObj alone;
    ParseInto(alone, "{(Font=,,clRed,,,,)}");
    ASSERT_NE(alone.Font, nullptr);
    EXPECT_EQ(alone.Font->Height(), TFont().Height());
    EXPECT_EQ(alone.Font->Color, clRed);
}

struct ReferenceCase {
    const char* Cell;
    int32_t Category;
    int32_t Item;
    int32_t Number;
    const char* Value;  // null: no value text
};

// A reference is written category.item[number]:value, with parts that may be left out. The number
// takes leading blanks and a sign and stops at the first other character, so [ -12x] gives 12
// below zero and [abc] gives 0.
TEST_F(CellGrammar, ItemReferencesWithAndWithoutParts)
{
    // Counter 1 holds 7, so [@ch1] gives 7. A "+5" after it is ignored here, unlike in shown text,
    // where a sum is worked out. No case steps a counter, so one array serves them all.
    int32_t counters[CellCounterCount] = {0, 7};
    const ReferenceCase cases[] = {
        {"{S(%CL_FlexMarking[1]:DUP)}DUP", 3, CL_FlexMarking, 1, "DUP"},
        {"{(%CT_PopupMenu.)}", CT_PopupMenu, CL_None, 0, nullptr},
        {"{(%.CL_Mch_Freq)}", CT_None, CL_Mch_Freq, 0, nullptr},
        {"{(%CT_Null.CL_Misc_QuarterPillar)}", CT_Null, CL_Misc_QuarterPillar, 0, nullptr},
        {"{(%Flex0[0 ]:1)}", 3, Flex0, 0, "1"},
        {"{(%Flex0[255]:)}", 3, Flex0, 255, ""},
        {"{(%Flex0[ -12x]:)}", 3, Flex0, -12, ""},
        {"{(%Flex0[abc])}", 3, Flex0, 0, nullptr},
        {"{(%Flex0[5]junk:v)}", 3, Flex0, 5, nullptr},  // text after the number is ignored
        {"{(%Flex0[5)}", 3, Flex0, 5, nullptr},
        {"{(%CL_Menu_File_Exit:Alt+F4)}", 3, CL_Menu_File_Exit, 0, "Alt+F4"},
        {"{(%Flex0:a\\.b\\\\c)}", 3, Flex0, 0, "a.b\\c"},
        {"{(%CL_Bank_Name[@ch1])}", 3, CL_Bank_Name, 7, nullptr},
        {"{(%CL_Bank_Name[@ch1+5])}", 3, CL_Bank_Name, 7, nullptr},
        {"{(%CT_Conv.CL_Mch_Name[3]:x)(%Flex0)}", CT_Conv, Flex0, 3, "x"},  // parts left out keep their values
        {"{(%Flex0:a)(%Flex0:)}", 3, Flex0, 0, ""},
    };
    for (const ReferenceCase& c : cases) {
        cmcCellObj cell;
        ParseInto(cell, c.Cell, counters);
        EXPECT_EQ(cell.Category, c.Category) << c.Cell;
        EXPECT_EQ(cell.Item, c.Item) << c.Cell;
        EXPECT_EQ(cell.Number, c.Number) << c.Cell;
        if (c.Value)
            EXPECT_STREQ(cell.Value, c.Value) << c.Cell;
        else
            EXPECT_EQ(cell.Value, nullptr) << c.Cell;
    }
}

// The cell names eWh as a model of its own, yet the category and the menu still come from the
// model cell passed to Parse, since eWh sets neither.
TEST_F(CellGrammar, ReferenceWithoutCategoryKeepsTheModels)
{
    cmcCellObj model;
    ParseInto(model, "{($Basic)(%CT_Conv.)(PopupMenu=GI_PMenu_Channel_NO_TX)}");
    int32_t counters[CellCounterCount] = {4};
    cmcCellObj cell;
    ParseInto(cell, "{($eWh)>(%CL_Mch_Freq[@ch0])}999.9999", counters, &model);
    EXPECT_EQ(cell.Category, CT_Conv);
    EXPECT_EQ(cell.Item, CL_Mch_Freq);
    EXPECT_EQ(cell.Number, 4);
    EXPECT_STREQ(cell.PopupMenuName(), "GI_PMenu_Channel_NO_TX");
    EXPECT_EQ(cell.Counters, nullptr);  // only set while parsing
}

struct DisplayCase {
    const char* Cell;
    const char* Text;
};

// Trimming comes before the escapes, so \_ is the way to keep a blank at an end. In "OFF  \_" the
// two plain blanks are no longer last and stay, and the escape adds a third.
TEST_F(CellGrammar, DisplayTextIsTrimmedThenUnescaped)
{
    // The cases share this array, and the one with ++ raises counter 2 from 4 to 5, so a case that
    // counts on 4 must stand before it.
    int32_t counters[CellCounterCount] = {1234567, 0, 4, -5};
    const DisplayCase cases[] = {
        {"OFF  \\_", "OFF   "},
        {"\\_Frequency\t", " Frequency"},
        {"WX\\nCH", "WX\nCH"},
        {"TX\\NInh", "TX\nInh"},
        {" \t a \t ", "a"},
        {"\\\\x", "\\x"},
        {"x\\{S}y", "xy"},      // braces are taken before escapes
        {"a\\", "a"},
        {"\\q", "q"},
        {"\\(@ch0)", "123456"},  // cut to six characters
        {"#\\(@ch2 + 3)", "#7"},
        {"\\(@ch2junk)", "4"},
        {"\\(@ch3)", "-5"},
        {"{(@ch2++)}\\(@ch2)", "5"},  // attributes are read first
        {"  \t ", ""},
    };
    for (const DisplayCase& c : cases) {
        cmcCellObj cell;
        ParseInto(cell, c.Cell, counters);
        EXPECT_STREQ(cell.GetText(), c.Text) << c.Cell;
    }
    // Nothing but blanks leaves the pointer null rather than set to an empty text.
    cmcCellObj empty;
    ParseInto(empty, "   ");
    EXPECT_EQ(empty.Text, nullptr);
}

struct CounterCase {
    const char* Cell;
    // What counter 3 holds after the parse, starting from 10.
    int32_t Expected;
};

// '=' sets the counter and '++' adds one. A single '+' or other text is no operation and leaves
// the 10 alone.
TEST_F(CellGrammar, CounterOperationsSetAndStep)
{
    const CounterCase cases[] = {
        {"{(@ch3=42)}", 42},   {"{(@ch3 \t= -5)}", -5}, {"{(@ch3=\t8)}", 8}, {"{(@ch3++)}", 11},
        {"{(@ch3 ++)}", 11},   {"{(@ch3 junk)}", 10},   {"{(@ch3+)}", 10},
    };
    for (const CounterCase& c : cases) {
        // Made anew for each case, so that a step in one does not shift the start of the next.
        int32_t counters[CellCounterCount] = {0, 0, 0, 10};
        cmcCellObj cell;
        ParseInto(cell, c.Cell, counters);
        EXPECT_EQ(counters[3], c.Expected) << c.Cell;
    }
}

// Parsing an empty text still takes over the model's values. Font and menu name are not copied but
// looked up through the model, and the shown text is not inherited at all.
TEST_F(CellGrammar, ModelCellsAreInheritedThroughReset)
{
    cmcCellObj model;
    ParseInto(model, "{($Basic)S>(%CT_Conv.CL_Mch_Dup[7]:v)(Color=clTeal)(ImageIndex=3)}Shown");
    cmcCellObj cell;
    ParseInto(cell, "", nullptr, &model);
    EXPECT_EQ(cell.Model, &model);
    EXPECT_EQ(cell.Category, CT_Conv);
    EXPECT_EQ(cell.Item, CL_Mch_Dup);
    EXPECT_EQ(cell.Number, 7);
    EXPECT_STREQ(cell.Value, "v");
    // The same characters at another address: the cell holds its own copy.
    EXPECT_NE(cell.Value, model.Value);
    EXPECT_EQ(cell.ImageIndex, 3);
    EXPECT_TRUE(cell.IsSelectable());
    EXPECT_EQ(cell.HAlign(), 2);
    EXPECT_EQ(cell.Color, clTeal);
    EXPECT_EQ(cell.Font, nullptr);  // used through the model
    EXPECT_EQ(cell.PopupMenu, nullptr);
    EXPECT_STREQ(cell.PopupMenuName(), "GI_PMenu_Edit");
    EXPECT_STREQ(cell.GetText(), "");  // an empty display text shows nothing

    // The model has to be detached first, or Reset would take the item, colour and the rest from
    // it again.
    cell.Model = nullptr;
    cell.Reset();  // defaults; category and number stay
    EXPECT_EQ(cell.Item, CL_None);
    EXPECT_EQ(cell.Category, CT_Conv);
    EXPECT_EQ(cell.Number, 7);
    EXPECT_EQ(cell.Value, nullptr);
    EXPECT_EQ(cell.Color, clWindow);
    EXPECT_EQ(cell.State, 0);
}

// A menu name that is set but empty differs from none at all: it hides the menu of the Basic
// model, and cells that fall back on this one get null. A name of the cell's own still comes
// first.
TEST_F(CellGrammar, EmptyPopupMenuInABasicCellMeansNone)
{
    cmcCellObj basic;
    ParseInto(basic, "{($Basic)(Font=,,clBlack,,,,)(PopupMenu=)}");
    cmcCellObj cell;
    ParseInto(cell, "x", nullptr, &basic);
    EXPECT_EQ(cell.PopupMenuName(), nullptr);
    ParseInto(cell, "{(PopupMenu=Own)}x", nullptr, &basic);
    EXPECT_STREQ(cell.PopupMenuName(), "Own");
}

TEST_F(CellGrammar, AssignMakesADeepCopy)
{
    cmcCellObj model;
    cmcCellObj source;
    ParseInto(source, "{($iChN)(%CT_Conv.CL_Mch_No[3]:v)(PopupMenu=P)(Flag7=1)}Text", nullptr, &model);
    cmcCellObj copy;
    copy.Assign(source);
    // The model is not copied; both cells point to the same one, so it has to outlive them.
    EXPECT_EQ(copy.Model, &model);
    EXPECT_EQ(copy.Item, CL_Mch_No);
    EXPECT_EQ(copy.Number, 3);
    EXPECT_EQ(copy.State2, CS2_Flag7);
    EXPECT_EQ(copy.Color, clOlive);
    ASSERT_NE(copy.Font, nullptr);
    EXPECT_NE(copy.Font, source.Font);
    EXPECT_EQ(copy.Font->Color, clWhite);
    EXPECT_EQ(copy.Font->Height(), source.Font->Height());
    EXPECT_NE(copy.Value, source.Value);
    EXPECT_STREQ(copy.Value, "v");
    EXPECT_STREQ(copy.PopupMenu, "P");
    EXPECT_STREQ(copy.GetText(), "Text");
    // Shows that the text is not shared: a borrowed one would not survive this.
    source.Clear();
    EXPECT_STREQ(copy.GetText(), "Text");

    clsCellId id;
    copy.GetId(id);
    EXPECT_EQ(id.Category, CT_Conv);
    EXPECT_EQ(id.Item, CL_Mch_No);
    EXPECT_EQ(id.Number, 3);
}

// After a null text GetText gives an empty string, not null.
TEST_F(CellGrammar, SetTextReplacesTheDisplayText)
{
    cmcCellObj cell;
    ParseInto(cell, "old");
    cell.SetText("new");
    EXPECT_STREQ(cell.GetText(), "new");
    cell.SetText(nullptr);
    EXPECT_STREQ(cell.GetText(), "");
}

struct FatalCase {
    const char* Cell;
    // False passes null counters, which is what makes the first three cases fail.
    bool WithCounters;
    // GoogleTest searches the child's error output for this as a regular expression, so it need
    // not be the whole output and a dot matches any character.
    const char* Message;
};

// Here fatal means that the process exits with code 3, so a broken cell never gives control back
// to the caller.
TEST_F(CellGrammar, BrokenCellsAreFatal)
{
    // A counter is named by a lower-case @ch and one digit; @ch12 and @cH1 are refused. In
    // Flex0:a.b the bare dot ends a category, hence the odd name in its message; a\.b is the way
    // to write such a value.
    const FatalCase cases[] = {
        {"{(@ch0++)}", false, "Ch No. Error"},
        {"\\(@ch0)", false, "Ch No. Error"},
        {"{(%Flex0[@ch0])}", false, "Ch No. Error"},
        {"{(@chx=1)}", true, "Ch No. Error"},
        {"{(@ch12=1)}", true, "Ch No. Error"},
        {"{(@cH1=1)}", true, "Ch No. Error"},
        {"{(%Flex0[@c1])}", true, "Ch No. Error"},
        {"\\(@ch)", true, "Ch No. Error"},
        {"a\\(@ch0", true, "Illegal Ch No."},
        {"{(%CL_Bogus)}", true, "Cannot use the specified cell.\n'CL_Bogus'"},
        {"{(%cl_null)}", true, "Cannot use the specified cell.\n'cl_null'"},
        {"{(%CT_Bogus.CL_Null)}", true, "Cannot use the specified category.\n'CT_Bogus'"},
        {"{(%Flex0:a.b)}", true, "Cannot use the specified category.\n'Flex0:a'"},
        {"{($NoSuchModel)}", true, "The index 'CellModel_NoSuchModel' was not found."},
    };
    for (const FatalCase& c : cases) {
        // The statement runs in a child process, so neither the exit nor what Begin sets up
        // reaches the next case.
        EXPECT_EXIT(
            {
                MessageBoxScript::Begin();
                int32_t counters[CellCounterCount] = {};
                cmcCellObj cell;
                ParseInto(cell, c.Cell, c.WithCounters ? counters : nullptr);
            },
            ::testing::ExitedWithCode(3), c.Message)
            << c.Cell;
    }
}

}  // namespace

namespace {

// In a double-byte code page a trail byte may equal '|', '\' or '}'; it is
// plain text, never a delimiter.
class CellGrammarDoubleByte : public CellGrammar {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so it has to be called by name or the texts
        // would not be attached.
        CellGrammar::SetUp();
        // 932 is the Japanese double-byte code page, in which 0x83 and 0x95 are lead bytes.
        SetAnsiCodePage(932);
    }
    // The code page outlasts the fixture object, so it is put back for the tests that follow; this
    // runs after a failed ASSERT too.
    void TearDown() override { SetAnsiCodePage(1252); }
};

TEST_F(CellGrammarDoubleByte, TrailBytesAreNeverDelimiters)
{
    cmcCellObj cell;
    // The literal is split before b because a hex escape takes in all the hex digits after it, and
    // b is one.
    const char* row = "a\x83\x7C" "b|c";  // a, a character ending in 0x7C, b; then c
    const char* rest = cell.Parse(row, nullptr, nullptr);
    EXPECT_STREQ(cell.GetText(), "a\x83\x7C" "b");
    EXPECT_STREQ(rest, "c");

    // 0x5C alone is a backslash; read byte by byte, it and the n would turn into a line break.
    cell.Parse("\x95\x5Cn", nullptr, nullptr);  // a character ending in 0x5C, then n
    EXPECT_STREQ(cell.GetText(), "\x95\x5Cn");

    // Taken as an escape, the 0x5C would swallow the closing parenthesis and leave the group open.
    // In the shown text the '}' is the trail byte of 0x83 and has to stay.
    cell.Parse("{(%Flex0:\x95\x5C)}x\x83}", nullptr, nullptr);
    EXPECT_STREQ(cell.Value, "\x95\x5C");
    EXPECT_STREQ(cell.GetText(), "x\x83}");
}

TEST_F(CellGrammarDoubleByte, AnEscapeTakesAWholeDoubleByteCharacter)
{
    cmcCellObj cell;
    // If the backslash took just 0x83, the 0x7C after it would end the cell and the rest would be
    // "z|y".
    const char* rest = cell.Parse("\\\x83\x7Cz|y", nullptr, nullptr);
    EXPECT_STREQ(cell.GetText(), "\x83\x7Cz");
    EXPECT_STREQ(rest, "y");
}

}  // namespace
