/*
 * Rebuilds built-in sheets from their texts by key and compares the finished cells with the item,
 * category, number, alignment, colour, font and shown text expected of them. A thin subclass opens
 * the counters and the grid to the checks, and a fixture holds the host that the sheets point
 * into. The tests go from whole pages and value lists down to the cell models, which are parsed
 * one by one without a sheet. Positions are given column first, then row, both from zero, so a
 * text change that moves a row or column has to be followed here.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/Font.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "tests/sheets/SheetTestSupport.h"

namespace {

// A built-in sheet built by the sheet itself; its counters can be read.
class BuiltSheet : public cuiSheet {
public:
    using cuiSheet::cuiSheet;
    // Reads the inherited array without a range check, so n must be a valid counter index.
    int32_t Counter(int n) const { return Counters[n]; }
    int Rows() { return GetGrid()->RowCount(); }
    int Columns() { return GetGrid()->ColCount(); }
    // Dereferences what Cell returns without a check, so the position must lie inside the grid.
    const cmcCellObj& At(int column, int row) { return *Cell(column, row); }
};

// Goes row by row from the top left and stops at the first selectable cell; an empty grid gives
// false.
bool HasSelectableCell(BuiltSheet& sheet)
{
    for (int row = 0; row < sheet.Rows(); ++row)
        for (int column = 0; column < sheet.Columns(); ++column)
            if (sheet.At(column, row).IsSelectable())
                return true;
    return false;
}

// GoogleTest makes a new fixture object for each test, so no test sees a host that another one has
// changed.
class BuiltinSheets : public ::testing::Test {
protected:
    // The caller owns the sheet, but the sheet is given pointers to the fixture's form and marks
    // and to the global GTex, so it must not outlive the fixture.
    std::unique_ptr<BuiltSheet> BuildSheet(const char* key)
    {
        auto sheet = std::make_unique<BuiltSheet>(&Host.Form, nullptr, 0, 0, &GTex, key, &Host.Marks);
        // The callers read cells at once and none of them rebuilds the sheet, so it has to be done
        // here.
        sheet->Rebuild();
        return sheet;
    }

    // A member rather than a local, so that it is there before the first BuildSheet and still
    // there when the sheets in a test body are destroyed.
    SheetHost Host;
};

// Checks both the style text and the built cells, so a page that gains a selectable cell fails
// even if its style still has the marker.
TEST_F(BuiltinSheets, OnlyTheInformationPagesAreNotPrintableAndHaveNoCursor)
{
    for (const char* key : {"GI_Sheet_TopPage", "GI_Sheet_TreeTop", "GI_Sheet_TreeTop2", "GI_Sheet_CloneInfo"}) {
        // The parentheses are part of the search: the marker has to stand as a group of its own.
        EXPECT_NE(GTex.GetText(std::string(key) + "_Style").find("(NoPrint)"), std::string::npos) << key;
        // The temporary sheet lives until the end of the full statement, so the reference passed
        // on is valid for the whole scan.
        EXPECT_FALSE(HasSelectableCell(*BuildSheet(key))) << key;
    }
    for (const char* key : {"GI_Sheet_BankName", "GI_Sheet_MemoryCH", "GI_Sheet_Recall", "GI_Sheet_WxCH",
                            "GI_Sheet_Common", "GI_Sheet_Expert"}) {
        // Searched without the parentheses, which is stricter here: the word may not turn up in
        // any form.
        EXPECT_EQ(GTex.GetText(std::string(key) + "_Style").find("NoPrint"), std::string::npos) << key;
        EXPECT_TRUE(HasSelectableCell(*BuildSheet(key))) << key;
    }
}

// Compares eighteen columns over twenty rows with one table; the column and row in the failure
// text tell which cell is off.
TEST_F(BuiltinSheets, MemoryChannelColumnsCarryTheirItems)
{
    auto sheet = BuildSheet("GI_Sheet_MemoryCH");
    struct ColumnCase {
        int Column;
        int32_t Category;
        int32_t Item;
        bool Selectable;
    };
    // The selectable columns are the odd ones from 3 to 17. The even ones hold a CT_Null item or
    // no item, and column 1 has an item but takes no cursor.
    const ColumnCase columns[] = {
        {1, CT_Conv, CL_Misc_ChNo_4639Only, false},  {2, CT_Conv, CL_None, false},
        {3, CT_Conv, CL_Mch_WxCh, true},             {4, CT_Null, CL_Misc_SeparatorPillar_RX, false},
        {5, CT_Conv, CL_Mch_Freq, true},             {6, CT_Null, CL_Misc_QuarterPillar_TX, false},
        {7, CT_Conv, CL_Mch_FreqT, true},            {8, CT_Null, CL_Misc_SeparatorPillar_RT, false},
        {9, CT_Conv, CL_Mch_FreqRT, true},           {10, CT_Conv, CL_None, false},
        {11, CT_Conv, CL_Mch_Tx_Inhibit, true},      {12, CT_Null, CL_Misc_SeparatorPillar_DUP, false},
        {13, CT_Conv, CL_Mch_Dup, true},             {14, CT_Null, CL_Misc_SeparatorPillar_Name, false},
        {15, CT_Conv, CL_Mch_Name, true},            {16, CT_Conv, CL_None, false},
        {17, CT_Conv, CL_Mch_Tag, true},             {18, CT_Conv, CL_None, false},
    };
    // The body starts at row 5, so row 5 carries number 0 and row 24 carries number 19.
    for (int row = 5; row < 25; ++row)
        for (const ColumnCase& c : columns) {
            const cmcCellObj& cell = sheet->At(c.Column, row);
            EXPECT_EQ(cell.Category, c.Category) << c.Column << "," << row;
            EXPECT_EQ(cell.Item, c.Item) << c.Column << "," << row;
            EXPECT_EQ(cell.IsSelectable(), c.Selectable) << c.Column << "," << row;
            // The number is compared where CT_Conv goes with a real item, as in columns 1 and 3.
            // For column 2 (no item) or column 4 (CT_Null) it is left open.
            if (c.Item != CL_None && c.Category == CT_Conv) {
                EXPECT_EQ(cell.Number, row - 5) << c.Column << "," << row;
            }
        }
    EXPECT_EQ(sheet->Counter(0), 1);  // the body is parsed once, its copies are numbered on

    const cmcCellObj& freq = sheet->At(5, 5);
    EXPECT_EQ(freq.HAlign(), 2);
    EXPECT_EQ(freq.VAlign(), 2);
    // The mask keeps the alignment bits out of the comparison; the three named bits must all be
    // set.
    EXPECT_EQ(freq.Layout & (LY_Widen | LY_Heighten | LY_BottomRule), LY_Widen | LY_Heighten | LY_BottomRule);
    EXPECT_EQ(freq.Color, clWindow);
    // Null means that the cell has no font of its own; the basic cell's font, checked below, is
    // the one behind it.
    EXPECT_EQ(freq.Font, nullptr);
    EXPECT_STREQ(freq.GetText(), "999.9999");
    EXPECT_STREQ(freq.PopupMenuName(), "GI_PMenu_Channel_NO_TX");
    ASSERT_NE(sheet->GetBasicCell()->Font, nullptr);
    EXPECT_EQ(sheet->GetBasicCell()->Font->Height(), -17);
    // With column 5 above, the three horizontal alignments all occur in one row: 2 (right) at
    // column 5, 0 at column 15 and 1 at column 11.
    EXPECT_EQ(sheet->At(15, 5).HAlign(), 0);
    EXPECT_EQ(sheet->At(11, 5).HAlign(), 1);
}

// Row 1 holds a title that spans several columns, row 3 the headings of the single columns.
TEST_F(BuiltinSheets, MemoryChannelHeadingsLookAsDescribed)
{
    auto sheet = BuildSheet("GI_Sheet_MemoryCH");
    const cmcCellObj& frequency = sheet->At(5, 1);
    EXPECT_STREQ(frequency.GetText(), " Frequency");
    EXPECT_EQ(frequency.Color, clGreen);
    EXPECT_EQ(frequency.VAlign(), 2);
    // The span starts at column 5, which must not be marked itself, and goes on through the marked
    // columns 6 to 13.
    for (int column = 6; column <= 13; ++column)
        EXPECT_TRUE(sheet->At(column, 1).Layout & LY_Joined) << column;
    EXPECT_FALSE(sheet->At(5, 1).Layout & LY_Joined);

    const cmcCellObj& ch = sheet->At(1, 3);
    EXPECT_STREQ(ch.GetText(), "CH");
    EXPECT_EQ(ch.Color, clOlive);
    EXPECT_EQ(ch.HAlign(), 1);
    EXPECT_FALSE(ch.Layout & LY_BottomRule);
    ASSERT_NE(ch.Font, nullptr);
    EXPECT_EQ(ch.Font->Color, clWhite);
    // An equality, not a bit test: bold has to be the whole style.
    EXPECT_EQ(ch.Font->Style, fsBold);
    EXPECT_EQ(ch.Font->Height(), -17);  // the basic cell's height, kept

    // Entry i stands at column 3 + 2 * i, so the first is at column 3 and the last at column 17,
    // the same columns that are selectable in the body.
    const char* headings[] = {"WX\nCH", "RX", "TX", "RX/TX", "TX\nInh", "DUP", "Name", "TAG"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(sheet->At(3 + 2 * i, 3).GetText(), headings[i]);
        EXPECT_EQ(sheet->At(3 + 2 * i, 3).Color, clGray);
    }
}

// Both sheets start their entries at row 3, so entry i is at row 3 + i and the last, number 9, at
// row 12. That lets one loop walk the two sheets together.
TEST_F(BuiltinSheets, BankNamesAndWeatherTagsNumberZeroToNine)
{
    auto banks = BuildSheet("GI_Sheet_BankName");
    auto tags = BuildSheet("GI_Sheet_WxCH");
    for (int32_t i = 0; i < 10; ++i) {
        const cmcCellObj& name = banks->At(3, 3 + i);
        EXPECT_EQ(name.Item, CL_Bank_Name);
        EXPECT_EQ(name.Category, CT_None);
        EXPECT_EQ(name.Number, i);
        EXPECT_TRUE(name.IsSelectable());
        // Comparing with a std::string compares the characters, not the pointers.
        EXPECT_EQ(banks->At(1, 3 + i).GetText(), std::to_string(i));

        const cmcCellObj& tag = tags->At(3, 3 + i);
        EXPECT_EQ(tag.Item, CL_WxCh_Tag);
        EXPECT_EQ(tag.Number, i);
        // The label is an item here, not a fixed digit as on the bank sheet, so its item is
        // checked instead of its text.
        EXPECT_EQ(tags->At(1, 3 + i).Item, CL_Misc_ChNo_1Base);
    }
}

// The first sheet is checked by sample. The second is gathered into two ordered lists, so a row
// added, lost or moved there fails the test.
TEST_F(BuiltinSheets, SettingsRowsNameTheirItems)
{
    auto common = BuildSheet("GI_Sheet_Common");
    EXPECT_STREQ(common->At(1, 1).GetText(), "WX Alert");
    EXPECT_EQ(common->At(3, 1).Item, CL_Common_Alert);
    EXPECT_EQ(common->At(3, 8).Item, CL_Common_COMMENT);
    EXPECT_STREQ(common->At(3, 6).GetText(), ";");
    EXPECT_EQ(common->At(1, 6).Color, clGreen);
    EXPECT_EQ(common->At(1, 1).HAlign(), 2);

    auto expert = BuildSheet("GI_Sheet_Expert");
    std::vector<int32_t> items;
    std::vector<std::string> groups;
    // The loop below reads columns 1 and 3, so a narrower grid has to stop the test here.
    ASSERT_EQ(expert->Columns(), 4);
    for (int row = 0; row < expert->Rows(); ++row) {
        // An item in column 3 marks a settings row, green in column 1 a group title; a row with
        // neither adds nothing to the lists.
        if (expert->At(3, row).Item != CL_None)
            items.push_back(expert->At(3, row).Item);
        if (expert->At(1, row).Color == clGreen)
            groups.push_back(expert->At(1, row).GetText());
    }
    const std::vector<int32_t> expected = {
        CL_Common_Indication_Mode, CL_Common_Display_Mode,   CL_Common_Opening_Text,    CL_Common_VFO_Mode,
        CL_Common_Scan_VFO,        CL_Common_VFO_Tx,         CL_Common_Scan_MR,         CL_Common_Memory_Write,
        CL_Common_BankName_Write,  CL_Common_Recall_Memory,  CL_Common_Recall_Delete,   CL_Common_Recall_Exchange,
        CL_Common_Recall_Write,    CL_Common_Duplex,         CL_Common_ABSS,            CL_Common_Adjust_Mode,
    };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(groups, (std::vector<std::string>{"Display", "VFO", "Memory", "Recall", "Others"}));
}

TEST_F(BuiltinSheets, TopPageShowsTheProductAndTheMaker)
{
    auto top = BuildSheet("GI_Sheet_TopPage");
    // The Basic model names a popup menu, so null here shows that this page's basic cell does not
    // hand that menu on.
    EXPECT_EQ(top->GetBasicCell()->PopupMenuName(), nullptr);

    const cmcCellObj& title = top->At(1, 1);
    EXPECT_STREQ(title.GetText(), "Mavrel");
    ASSERT_NE(title.Font, nullptr);
    // Twice the height of -17 that the thin line further down is a twentieth of.
    EXPECT_EQ(title.Font->Height(), -34);
    EXPECT_EQ(title.Font->Color, clGreen);
    EXPECT_EQ(title.Font->Style, fsBold);
    EXPECT_EQ(title.HAlign(), 1);

    const cmcCellObj& revision = top->At(1, 2);
    EXPECT_STREQ(revision.GetText(), "Revision 1.0");
    ASSERT_NE(revision.Font, nullptr);
    EXPECT_EQ(revision.Font->Color, clBlue);
    EXPECT_EQ(revision.Font->Height(), -13);

    const cmcCellObj& rule = top->At(1, 4);
    EXPECT_EQ(rule.Color, clRed);
    ASSERT_NE(rule.Font, nullptr);
    EXPECT_EQ(rule.Font->Name, "Arial");
    EXPECT_EQ(rule.Font->Charset, 0);
    EXPECT_EQ(rule.Font->Height(), 1);  // a twentieth of -17 truncates to 0, which gives 1
    EXPECT_EQ(top->At(1, 8).Color, clMaroon);

    EXPECT_STREQ(top->At(1, 6).GetText(), "     Cloning Software for ZK-M31/M5     ");
    const cmcCellObj& maker = top->At(1, 10);
    // One fragment is looked for, so the rest of the wording may change without failing the test.
    EXPECT_NE(std::string(maker.GetText()).find("Zelk Inc."), std::string::npos);
    EXPECT_EQ(maker.HAlign(), 2);
    EXPECT_EQ(maker.VAlign(), 1);
}

TEST_F(BuiltinSheets, CloneInformationRowsNameTheirItems)
{
    auto info = BuildSheet("GI_Sheet_CloneInfo");
    EXPECT_STREQ(info->At(1, 1).GetText(), "Clone Information");
    EXPECT_EQ(info->At(1, 1).Color, clTeal);
    // The joined second column lets the heading run over both columns.
    EXPECT_TRUE(info->At(2, 1).Layout & LY_Joined);
    EXPECT_EQ(info->At(2, 3).Item, CL_CloneInfo_Model);
    EXPECT_EQ(info->At(2, 5).Item, CL_CloneInfo_Comment);
    EXPECT_STREQ(info->At(1, 5).GetText(), "Comment :");
    EXPECT_EQ(info->At(1, 5).HAlign(), 0);
    ASSERT_NE(info->At(1, 5).Font, nullptr);
    EXPECT_EQ(info->At(1, 5).Font->Color, clTeal);
}

// The keys that the next test walks; a new value list has to be added here to be covered by it.
const char* const ValueLists[] = {
    "GI_Sheet_Sel_Mch_Dup",          "GI_Sheet_Sel_Mch_Tx_Inhibit",       "GI_Sheet_Sel_Mch_WxCH",
    "GI_Sheet_Sel_Mch_Tag",          "GI_Sheet_Sel_Common_WX_Alert",      "GI_Sheet_Sel_Misc_DispMode",
    "GI_Sheet_Sel_Misc_Scan_VFO",    "GI_Sheet_Sel_Misc_Scan_MR",         "GI_Sheet_Sel_Misc_Indication_Mode",
    "GI_Sheet_Sel_Misc_Enable",      "GI_Sheet_Sel_Misc_Enable_I",
};

// Column 0 holds what can be chosen and column 1, if there is one, a tip that explains it. A list
// may have tips on some rows and not on others.
TEST_F(BuiltinSheets, EveryValueListRowIsASelectableEntryWithAnOptionalTiedTip)
{
    for (const char* key : ValueLists) {
        EXPECT_EQ(GTex.GetLine(std::string(key) + "_Style", 0)[0], '#') << key;  // no style groups
        auto list = BuildSheet(key);
        // These limits guard the reads of columns 0 and 1. A failed ASSERT leaves the whole test,
        // so the keys after the failing one are not looked at.
        ASSERT_GE(list->Rows(), 2) << key;
        ASSERT_GE(list->Columns(), 1) << key;
        ASSERT_LE(list->Columns(), 2) << key;
        EXPECT_EQ(list->GetBasicCell()->Color, clMenu) << key;
        EXPECT_EQ(list->GetBasicCell()->PopupMenuName(), nullptr) << key;
        for (int row = 0; row < list->Rows(); ++row) {
            const cmcCellObj& entry = list->At(0, row);
            EXPECT_TRUE(entry.IsSelectable()) << key;
            EXPECT_TRUE(entry.Item == Flex0 || entry.Item == CL_FlexMarking) << key;
            // A row without a tip leaves its second slot a cell of no model.
            if (list->Columns() == 2 && list->At(1, row).Model) {
                // The tip cannot be chosen itself: it has no item and takes no cursor. CS_Tied
                // marks it as belonging to its entry.
                const cmcCellObj& tip = list->At(1, row);
                EXPECT_FALSE(tip.IsSelectable()) << key;
                EXPECT_TRUE(tip.State & CS_Tied) << key;
                EXPECT_EQ(tip.Item, CL_None) << key;
                ASSERT_NE(tip.Font, nullptr) << key;
                EXPECT_EQ(tip.Font->Color, clMaroon) << key;
                EXPECT_EQ(tip.VAlign(), 1) << key;
                EXPECT_EQ(tip.GetText()[0], ':') << key;
            }
        }
    }
}

// Number, Value and the shown text are separate and may differ, so they are checked one by one.
TEST_F(BuiltinSheets, ValueListEntriesCarryTheirStoredValues)
{
    auto dup = BuildSheet("GI_Sheet_Sel_Mch_Dup");
    EXPECT_EQ(dup->At(0, 1).Item, CL_FlexMarking);
    EXPECT_EQ(dup->At(0, 1).Number, 1);
    EXPECT_STREQ(dup->At(0, 1).Value, "DUP");
    EXPECT_STREQ(dup->At(0, 1).GetText(), "DUP");
    EXPECT_STREQ(dup->At(0, 0).Value, "");
    EXPECT_STREQ(dup->At(1, 0).GetText(), ": Simplex");

    auto wx = BuildSheet("GI_Sheet_Sel_Mch_WxCH");
    // Row 0 is OFF with number 255; rows 1 to 10 follow with the number one less than the value
    // text, so row 3 has number 2 and value "3".
    ASSERT_EQ(wx->Rows(), 11);
    EXPECT_EQ(wx->At(0, 0).Number, 255);
    EXPECT_STREQ(wx->At(0, 0).GetText(), "OFF");
    for (int32_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(wx->At(0, i).Number, i - 1);
        EXPECT_EQ(wx->At(0, i).Value, std::to_string(i));
    }

    auto vfo = BuildSheet("GI_Sheet_Sel_Misc_Scan_VFO");
    EXPECT_STREQ(vfo->At(0, 1).Value, "COM & NAV");
    auto tag = BuildSheet("GI_Sheet_Sel_Mch_Tag");
    // Null, since a reference without a value part leaves no value text; the shown text does not
    // depend on it.
    EXPECT_EQ(tag->At(0, 1).Value, nullptr);
    EXPECT_STREQ(tag->At(0, 1).GetText(), "TAG");
    auto enableI = BuildSheet("GI_Sheet_Sel_Misc_Enable_I");
    // The first row stores 1, not 0, so an entry's number cannot be taken from its row.
    EXPECT_EQ(enableI->At(0, 0).Number, 1);
    EXPECT_STREQ(enableI->At(0, 0).GetText(), "Disable");
}

// What each cell model gives a cell of its own, read from its line alone.
struct ModelCase {
    // Goes into the cell text after the $ sign, so it must match the model's key exactly.
    const char* Name;
    int32_t Category;
    int32_t Item;
    // Compared as a whole byte, so a bit too many fails as well as one missing.
    uint8_t Layout;
    uint8_t State;
    TColor Color;
    // False means that the cell's font must be null; the font fields below are then not read and
    // their zeros say nothing.
    bool HasFont;
    int FontCharset;
    TColor FontColor;
    int FontHeight;  // 0: the default font's
    TFontStyles FontStyle;
    const char* Popup;
};

// Each model is parsed with neither a model cell nor counters, so nothing can be inherited and
// what is found comes from the model's line.
TEST_F(BuiltinSheets, EveryCellModelParses)
{
    // Supplies the expected value wherever a model sets none, so the table does not fix the
    // defaults themselves.
    const TFont plain;
    // Constant ints, so the braces below accept their combinations as uint8_t; one that did not
    // fit would not compile.
    const int left = LY_AlignLeft, centre = LY_AlignCentre, right = LY_AlignRight;
    const int top = LY_AlignTop, middle = LY_AlignMiddle, bottom = LY_AlignBottom;
    const int W = LY_Widen, H = LY_Heighten, B = LY_BottomRule;
    const ModelCase models[] = {
        {"Basic", CT_None, CL_None, left | middle, 0, clWindow, true, 1, clWindowText, -17, 0, "GI_PMenu_Edit"},
        {"BasicTree", CT_None, CL_None, left | middle, 0, clWindow, true, 1, clWindowText, 0, 0, nullptr},
        {"iChN", CT_None, CL_None, right | middle | W | H | B, 0, clOlive, true, plain.Charset, clWhite, 0, fsBold, nullptr},
        {"iChI", CT_None, CL_None, centre | middle | W | H, 0, clGray, true, plain.Charset, clWhite, 0, fsBold, nullptr},
        {"iChG", CT_None, CL_None, left | bottom | H, 0, clGreen, true, plain.Charset, clWhite, 0, fsBold, nullptr},
        {"iCR", CT_None, CL_None, right | bottom | W | H, 0, clGray, true, plain.Charset, clWhite, 0, fsBold, nullptr},
        {"iCG", CT_None, CL_None, left | bottom | H, 0, clGreen, true, plain.Charset, clWhite, 0, fsBold, nullptr},
        {"eWh", CT_None, CL_None, left | bottom | W | H | B, CS_Selectable, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iSp", CT_None, CL_None, 0, 0, clGray, false, 0, 0, 0, 0, nullptr},
        {"iSpRx", CT_Null, CL_Misc_SeparatorPillar_RX, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iQpTx", CT_Null, CL_Misc_QuarterPillar_TX, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iSpRT", CT_Null, CL_Misc_SeparatorPillar_RT, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iSpDup", CT_Null, CL_Misc_SeparatorPillar_DUP, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iSpName", CT_Null, CL_Misc_SeparatorPillar_Name, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iQp", CT_Null, CL_Misc_QuarterPillar, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"bMn", CT_None, CL_None, left | top | W | H, 0, clMenu, false, 0, 0, 0, 0, nullptr},
        {"tipsM", CT_None, CL_None, left | middle | W | H, CS_Tied, clWindow, true, plain.Charset, clMaroon, 0, 0, nullptr},
        {"ciInd", CT_None, CL_None, right | top | W | H | B, 0, clWindow, true, plain.Charset, clTeal, 16, fsBold, nullptr},
        {"ciDat", CT_None, CL_None, left | top | W | H | B, 0, clWindow, true, plain.Charset, plain.Color, 16, 0, nullptr},
        // No sheet uses these four.
        {"i0", CT_None, CL_None, W | H, 0, clGray, true, plain.Charset, clWhite, 0, 0, nullptr},
        {"iER", CT_None, CL_None, right | bottom | W | H, 0, clOlive, true, plain.Charset, clWhite, 0, fsBold, nullptr},
        {"iQpS", CT_Null, CL_Misc_QuarterPillarSpecial, 0, 0, clWindow, false, 0, 0, 0, 0, nullptr},
        {"iSpL", CT_None, CL_None, 0, 0, clLtGray, false, 0, 0, 0, 0, nullptr},
        {"tipsS", CT_None, CL_None, left | bottom | W | H | B, 0, clWindow, true, plain.Charset, clGray, 0, 0, nullptr},
    };
    // Catches a row that is dropped from the table, and makes whoever adds one change the count.
    ASSERT_EQ(std::size(models), 24u);
    for (const ModelCase& m : models) {
        // Adds the model's name to the failures of this round, so the checks below need not repeat
        // it.
        SCOPED_TRACE(m.Name);
        cmcCellObj cell;
        // For eWh the text is {($eWh)}. The temporary string ends with this statement, so the
        // pointer is good for the call and no longer.
        cell.Parse((std::string("{($") + m.Name + ")}").c_str(), nullptr, nullptr);
        EXPECT_EQ(cell.Category, m.Category);
        EXPECT_EQ(cell.Item, m.Item);
        EXPECT_EQ(cell.Number, 0);
        EXPECT_EQ(cell.Value, nullptr);
        EXPECT_EQ(int(cell.Layout), m.Layout);
        EXPECT_EQ(int(cell.State), m.State);
        EXPECT_EQ(cell.Color, m.Color);
        // Nothing follows the closing brace, so there is no shown text.
        EXPECT_EQ(cell.Text, nullptr);
        if (m.Popup)
            EXPECT_STREQ(cell.PopupMenuName(), m.Popup);
        else
            EXPECT_EQ(cell.PopupMenuName(), nullptr);
        // Stops the test before a missing font could be read through a null pointer.
        ASSERT_EQ(cell.Font != nullptr, m.HasFont);
        if (!m.HasFont)
            continue;
        EXPECT_EQ(cell.Font->Charset, m.FontCharset);
        EXPECT_EQ(cell.Font->Name, plain.Name);
        EXPECT_EQ(cell.Font->Color, m.FontColor);
        // A zero in the table asks for the default height: ciInd expects 16, while iChN expects
        // plain.Height().
        EXPECT_EQ(cell.Font->Height(), m.FontHeight ? m.FontHeight : plain.Height());
        EXPECT_EQ(cell.Font->Style, m.FontStyle);
    }
}

}  // namespace
