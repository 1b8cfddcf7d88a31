/*
 * Builds sheets from text definitions and checks the resulting grid: its shape, sizes, cell
 * numbers, title, cursor and fatal errors. Page tests go through SheetHost::Build with the
 * built-in texts, while the OwnSheet tests feed small definitions named T from a text database of
 * their own. A sheet has no cells before it is built, so tests that need a saved cursor create the
 * cuiSheet themselves and set it before Rebuild. Fatal cases run in a child process and are
 * recognised by exit code 3 and their message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/TextHelpers.h"
#include "core/cmcGTex.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Label.h"
#include "platform/MessageBox.h"
#include "platform/Panel.h"
#include "sheets/ItemNames.h"
#include "sheets/SplitSheetRef.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "tests/sheets/SheetTestSupport.h"

namespace {

// Expected result of building one page. Rows and Cols count the fixed ones and the spacers too.
struct PageShape {
    const char* Key;
    int Rows, Cols, FixedCols, FixedRows;
    bool Enabled, Printable;
};

// Without the model sheets' conditions every optional row is there and the
// recall list's loop stays closed (one body row).
const PageShape Pages[] = {
    {"GI_Sheet_TopPage", 11, 2, 1, 1, false, false},
    {"GI_Sheet_TreeTop", 1, 1, 0, 0, false, false},
    {"GI_Sheet_TreeTop2", 1, 1, 0, 0, false, false},
    {"GI_Sheet_CloneInfo", 7, 3, 1, 1, false, false},
    {"GI_Sheet_BankName", 13, 5, 3, 3, true, true},
    {"GI_Sheet_MemoryCH", 25, 19, 2, 5, true, true},
    {"GI_Sheet_Recall", 6, 11, 2, 5, true, true},
    {"GI_Sheet_WxCH", 13, 5, 3, 3, true, true},
    {"GI_Sheet_Common", 10, 4, 3, 1, true, true},
    {"GI_Sheet_Expert", 47, 4, 3, 1, true, true},
};

// What a W or H cell asks of its column or row: its text's extent plus padding.
void Extent(cuiSheet& sheet, int col, int row, int& width, int& height)
{
    // Follows the steps of sizing a cell: the cell's own font goes on the canvas first, since the
    // extent depends on it, then the padding of 8 across and 2 down is added. A text 50 by 14 thus
    // asks for 58 by 16.
    TMeasureCanvas canvas;
    sheet.ApplyCellFont(sheet.Cell(col, row), &canvas.Font);
    MultiLineTextExtent(&canvas, sheet.Cell(col, row)->GetText(), width, height);
    width += 8;
    height += 2;
}

TEST(SheetBuild, EveryPageSheetHasItsShape)
{
    SheetHost host;
    // One host serves all pages; each sheet is released at the end of its round, before the next
    // one is built.
    for (const PageShape& page : Pages) {
        SCOPED_TRACE(page.Key);
        auto sheet = host.Build(page.Key);
        cuiGrid* grid = sheet->GetGrid();
        EXPECT_EQ(grid->RowCount(), page.Rows);
        EXPECT_EQ(grid->ColCount(), page.Cols);
        EXPECT_EQ(grid->FixedCols(), page.FixedCols);
        EXPECT_EQ(grid->FixedRows(), page.FixedRows);
        EXPECT_EQ(grid->Enabled(), page.Enabled);
        EXPECT_EQ(sheet->IsPrintable(), page.Printable ? 1 : 0);
        // The spacer column before every row is one pixel wide.
        EXPECT_EQ(grid->ColWidths(0), 1);
    }
}

TEST(SheetBuild, MemoryChannelSheetColumnsAndRowsFollowTheirSampleTexts)
{
    SheetHost host;
    auto sheet = host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    int width = 0, height = 0;
    // The sample text is checked first, so that a changed definition shows up here and not as a
    // puzzling width mismatch below.
    ASSERT_STREQ(sheet->Cell(5, 5)->GetText(), "999.9999");
    Extent(*sheet, 5, 5, width, height);
    EXPECT_EQ(grid->ColWidths(5), width);
    EXPECT_EQ(grid->RowHeights(5), height);
    ASSERT_STREQ(sheet->Cell(15, 5)->GetText(), "WWWWWW");
    Extent(*sheet, 15, 5, width, height);
    EXPECT_EQ(grid->ColWidths(15), width);
    // Pillars and spacers keep the default size; the heading row of two lines is the tallest.
    EXPECT_EQ(grid->ColWidths(4), 1);
    EXPECT_EQ(grid->ColWidths(18), 1);
    EXPECT_EQ(grid->RowHeights(0), 1);
    int tallest = 0;
    // Only cells laid out with LY_Heighten have a say in the row's height, so the others are left
    // out of the maximum.
    for (int c = 0; c < grid->ColCount(); ++c)
        if (sheet->Cell(c, 3)->Layout & LY_Heighten) {
            Extent(*sheet, c, 3, width, height);
            tallest = std::max(tallest, height);
        }
    EXPECT_EQ(grid->RowHeights(3), tallest);
    EXPECT_GT(grid->RowHeights(3), grid->RowHeights(5));
    // Every copied row is as high as the parsed one.
    EXPECT_EQ(grid->RowHeights(24), grid->RowHeights(5));
}

TEST(SheetBuild, MemoryChannelDataRowsNumberZeroToNineteen)
{
    SheetHost host;
    auto sheet = host.Build("GI_Sheet_MemoryCH");
    // The data rows are grid rows 5 to 24: five fixed rows, then 20 copies, which gives the 25
    // rows of the page table. Copy i must carry Number i in each of its item cells, while the
    // pillar in column 4 stays CT_Null.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const cmcCellObj* freq = sheet->Cell(5, 5 + i);
        EXPECT_EQ(freq->Item, CL_Mch_Freq);
        EXPECT_EQ(freq->Number, i);
        EXPECT_EQ(freq->Category, CT_Conv);
        EXPECT_TRUE(freq->IsSelectable());
        EXPECT_EQ(sheet->Cell(17, 5 + i)->Item, CL_Mch_Tag);
        EXPECT_EQ(sheet->Cell(17, 5 + i)->Number, i);
        EXPECT_EQ(sheet->Cell(4, 5 + i)->Category, CT_Null);
        EXPECT_STREQ(sheet->Cell(5, 5 + i)->PopupMenuName(), "GI_PMenu_Channel_NO_TX");
    }
    // A fresh build puts the cursor on the first column and row. The saved-position test below
    // relies on the same 3, 5 as its fallback.
    EXPECT_EQ(sheet->GetFirstCol(), 3);
    EXPECT_EQ(sheet->GetFirstRow(), 5);
    EXPECT_EQ(sheet->GetGrid()->Col(), 3);
    EXPECT_EQ(sheet->GetGrid()->Row(), 5);
    EXPECT_EQ(sheet->GetMultiSelect(), MS_Line);
    EXPECT_TRUE(sheet->Slot(5, 10).Flags & SF_MayJoin);
    EXPECT_EQ(sheet->GetTitle(), " Memory Channel");
    ASSERT_NE(sheet->GetTitleLabel(), nullptr);
    EXPECT_EQ(sheet->GetTitleLabel()->Caption(), " Memory Channel");
    EXPECT_EQ(sheet->GetTitleLabel()->Color(), clNavy);
    EXPECT_EQ(sheet->GetTitleLabel()->Font().Color, clYellow);
}

TEST(SheetBuild, WeatherChannelTagsNumberThroughTheCopyRule)
{
    SheetHost host;
    auto sheet = host.Build("GI_Sheet_WxCH");
    // The ten tags sit in rows 3 to 12, below the three fixed rows, and their numbers run from 0
    // to 9.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sheet->Cell(3, 3 + i)->Item, CL_WxCh_Tag);
        EXPECT_EQ(sheet->Cell(3, 3 + i)->Number, i);
    }
}

TEST(SheetBuild, TitlePanelSitsAboveTheGridPanel)
{
    SheetHost host;
    auto sheet = host.Build("GI_Sheet_Common");
    TPanel* title = sheet->GetTitlePanel();
    TPanel* grid = sheet->GetGridPanel();
    ASSERT_NE(title, nullptr);
    // The two panels share the client area without a gap: the title starts at 0, the grid begins
    // where the title ends and reaches down to the form's bottom edge.
    EXPECT_EQ(title->Top(), 0);
    EXPECT_EQ(grid->Top(), title->Height());
    EXPECT_EQ(grid->Width(), host.Form.ClientWidth());
    EXPECT_EQ(grid->Top() + grid->Height(), host.Form.ClientHeight());
    TMeasureCanvas measure;
    measure.Font = sheet->GetTitleLabel()->Font();
    // The title's height comes from its own font: one line of text, 2 for the text's padding as in
    // Extent, and 8 more.
    EXPECT_EQ(title->Height(), measure.TextHeight(" Common Setting") + 2 + 8);
    // No title without TitleString.
    auto top = host.Build("GI_Sheet_TopPage");
    EXPECT_EQ(top->GetTitlePanel(), nullptr);
}

TEST(SheetBuild, SavedPositionAndStartCellPlaceTheCursor)
{
    SheetHost host;
    // With a form that showed the whole grid, LeftCol and TopRow could not move, and the scroll
    // values below would prove nothing.
    host.Form.SetBounds(0, 0, 500, 400);  // the sheet scrolls both ways
    Application->ProcessMessages();
    // The first four numbers are the saved position, the next two the start cell, and the rest
    // what must come out. Start number 4 leads to row 9, since the data rows begin at 5. A saved
    // cell is used only if it lies in the grid and can be selected; with 19 columns, column 30
    // does not exist.
    struct Case {
        int SavedCol, SavedRow, SavedLeft, SavedTop, StartItem, StartNumber, Col, Row;
        int LeftCol, TopRow;  // -1: not looked at
    } cases[] = {
        {7, 12, 3, 5, 0, 0, 7, 12, 3, 5},                      // a selectable saved cell
        {6, 12, 3, 5, 0, 0, 3, 5, 2, 5},                       // a pillar: the build's first cell stays
        {30, 5, 3, 5, 0, 0, 3, 5, 2, 5},                       // outside the grid: forgotten
        {-1, -1, 3, 5, CL_Mch_Name, 4, 15, 9, -1, -1},         // the start cell
        {9, 20, 3, 5, CL_Mch_Name, 4, 9, 20, -1, -1},          // the saved cell wins
        {9, 14, 5, 11, 0, 0, 9, 14, 5, 11},                    // scrolled past it: left and top come back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SavedCol << "," << c.SavedRow);
        // Created by hand, not through Host.Build, because the saved cursor has to be set before
        // Rebuild places the cursor.
        cuiSheet sheet(&host.Form, nullptr, c.StartItem, c.StartNumber, &GTex, "GI_Sheet_MemoryCH", &host.Marks);
        sheet.SetSavedCursor(c.SavedCol, c.SavedRow, c.SavedLeft, c.SavedTop);
        sheet.Rebuild();
        cuiGrid* grid = sheet.GetGrid();
        EXPECT_EQ(grid->Col(), c.Col);
        EXPECT_EQ(grid->Row(), c.Row);
        // Without an expected scroll position the case checks the cursor alone.
        if (c.LeftCol >= 0) {
            EXPECT_EQ(grid->LeftCol(), c.LeftCol);
            EXPECT_EQ(grid->TopRow(), c.TopRow);
        }
    }
}

TEST(SheetBuild, GridRefusesCellsThatAreNotSelectable)
{
    SheetHost host;
    auto sheet = host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    // The refused move must leave both coordinates alone: row 8 is not taken over although only
    // the column is at fault.
    grid->MoveColRow(4, 8, true, true);  // a pillar
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 5);
    // Same row, selectable column: this shows that the refusal above was due to the pillar and not
    // to the row.
    grid->MoveColRow(13, 8, true, true);
    EXPECT_EQ(grid->Col(), 13);
    EXPECT_EQ(grid->Row(), 8);
}

TEST(SheetRef, SplitsTagKeyAndArguments)
{
    // The cases fix these rules: text before the opening bracket is dropped, a bracket that never
    // closes belongs to the key, and the first comma ends the key. Brackets after that comma are
    // plain argument text, and further commas stay in the arguments.
    struct Case {
        const char* Reference;
        const char* Tag;
        const char* Key;
        const char* Args;
    } cases[] = {
        {"[St_ColCut]GI_Sheet_MemoryCH,3,60", "St_ColCut", "GI_Sheet_MemoryCH", "3,60"},
        {"GI_Sheet_TopPage", "", "GI_Sheet_TopPage", ""},
        {"[St_Common]GI_Sheet_Common,0", "St_Common", "GI_Sheet_Common", "0"},
        {"[Open_Key,1", "", "[Open_Key", "1"},
        {"x[T]Key", "T", "Key", ""},
        {"Key,a,[b]", "", "Key", "a,[b]"},
    };
    for (const Case& c : cases) {
        SheetRef ref = SplitSheetRef(c.Reference);
        EXPECT_EQ(ref.Tag, c.Tag) << c.Reference;
        EXPECT_EQ(ref.Key, c.Key) << c.Reference;
        EXPECT_EQ(ref.Args, c.Args) << c.Reference;
    }
}

// Under a double-byte code page '[' and ']' can be the trail byte of a
// character; only a byte that starts a character opens or closes the tag.
TEST(SheetRef, BracketsInsideADoubleByteCharacterAreText)
{
    // In code page 932 the byte 0x83 starts a double-byte character, so the bracket right after it
    // is its second half. In the first reference the tag therefore ends at the second ']', and in
    // the second one no tag opens at all.
    SetAnsiCodePage(932);
    SheetRef inTag = SplitSheetRef("[\x83]T]Key,1");
    SheetRef beforeTag = SplitSheetRef("\x83[T]Key");
    // The code page is process-wide, so it goes back to 1252 before the checks and later tests do
    // not run under 932.
    SetAnsiCodePage(1252);
    EXPECT_EQ(inTag.Tag, "\x83]T");
    EXPECT_EQ(inTag.Key, "Key");
    EXPECT_EQ(inTag.Args, "1");
    EXPECT_EQ(beforeTag.Tag, "");
    EXPECT_EQ(beforeTag.Key, "\x83[T]Key");
}

// Sheets from definitions of our own, over a text database of their own.
class OwnSheet : public ::testing::Test {
protected:
    void Use(std::vector<const char*> lines)
    {
        // The line array is kept in the fixture because SetLineArray is given a pointer into it.
        // Members are destroyed in reverse order, so Texts goes before Lines. Call this once per
        // test: another call would replace the array under the database.
        Lines = std::move(lines);
        Lines.push_back("#End_Of_Ovl");
        Texts.SetLineArray(Lines.data(), int(Lines.size()));
    }
    SheetHost Host;
    std::vector<const char*> Lines;
    cmcGTex Texts;
};

TEST_F(OwnSheet, LoopRepeatsItsBodyAndNumbersTheCopies)
{
    // Three loops are covered: count 4, count 0 and no count at all.
    Use({"#T_Style", "(MultiSelect=Cell)", "#T_BasicCell", "{}", "#T_Cells",
         "|{WH}head", ":(LoopFrom 4)", "|{S(%Flex0[7])}x|{(%Flex0[2])}y", ":(LoopTo)",
         ":(SelectOFF)", ":(LoopFrom 0)", "|{S(%Flex0[1])}z", ":(LoopTo)",
         ":(LoopFrom)", "|a", ":(LoopTo)", "#"});
    auto sheet = Host.Build("T", &Texts);
    cuiGrid* grid = sheet->GetGrid();
    // One heading row, four copies, one body for the count of 0, and the row "a".
    ASSERT_EQ(grid->RowCount(), 1 + 4 + 1 + 1);
    EXPECT_EQ(grid->ColCount(), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet->RowLine(1 + i), 2);
        // Each copy adds one to the number written in the body, cell by cell: column 1 runs 7, 8,
        // 9, 10 and column 2 runs 2, 3, 4, 5. The second cell is not selectable and is numbered
        // all the same.
        EXPECT_EQ(sheet->Cell(1, 1 + i)->Number, 7 + i);
        EXPECT_EQ(sheet->Cell(2, 1 + i)->Number, 2 + i);
        EXPECT_STREQ(sheet->Cell(2, 1 + i)->GetText(), "y");
        EXPECT_TRUE(sheet->RowSelectFlag(1 + i));
        EXPECT_TRUE(sheet->Slot(1, 1 + i).Flags & SF_MayJoin);
    }
    // A count of 0 is one body; after SelectOFF rows cannot join a multi-selection.
    EXPECT_EQ(sheet->Cell(1, 5)->Number, 1);
    EXPECT_FALSE(sheet->RowSelectFlag(5));
    EXPECT_FALSE(sheet->Slot(1, 5).Flags & SF_MayJoin);
    // "LoopFrom" without a count opens no loop.
    EXPECT_STREQ(sheet->Cell(1, 6)->GetText(), "a");
}

TEST_F(OwnSheet, LoopOfTwoLinesRefersToBothLinesInTurn)
{
    Use({"#T_Style", "", "#T_BasicCell", "{}", "#T_Cells", ":(LoopFrom 3)", "|{S(%Flex0[@ch0])(@ch0++)}a",
         "|b", ":(LoopTo)", "#"});
    auto sheet = Host.Build("T", &Texts);
    ASSERT_EQ(sheet->GetGrid()->RowCount(), 6);
    const int lines[] = {1, 2, 1, 2, 1, 2};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(sheet->RowLine(r), lines[r]);
    // Each repetition is parsed again, so the counter goes on.
    EXPECT_EQ(sheet->Cell(1, 0)->Number, 0);
    // Rows 0, 2 and 4 come from the first body line. The counter @ch0 is raised after use on each
    // pass, which gives 0, 1, 2.
    EXPECT_EQ(sheet->Cell(1, 2)->Number, 1);
    EXPECT_EQ(sheet->Cell(1, 4)->Number, 2);
}

TEST_F(OwnSheet, StyleKeysAreReadExactly)
{
    // Keys and values count only when written exactly: "line" in lower case, NoPrint with a value,
    // a colour without its "cl" and a bracket left open all keep the default. FixedCols=3 comes
    // out as 1 because the row has just two cells and one column must stay free.
    struct Case {
        const char* Style;
        uint8_t MultiSelect;
        int Printable;
        int FixedCols;
        TColor TitleColor;
    } cases[] = {
        {"(MultiSelect=Line)(FixedCols=3)", MS_Line, 1, 1, clGrayText},
        {"(MultiSelect=line)(NoPrint)", MS_None, 0, 0, clGrayText},
        {"(MultiSelect)(NoPrint=1)(TitleColor=clNavy)", MS_None, 1, 0, clNavy},
        {"(MultiSelect=Cell)(TitleColor=Navy)(FixedCols", MS_Cell, 1, 0, clGrayText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        // Each case gets a fresh database, declared before the sheet so that it outlives it.
        cmcGTex texts;
        const char* lines[] = {"#T_Style", c.Style, "#T_BasicCell", "{}", "#T_Cells", "{S}a|b", "#", "#End_Of_Ovl"};
        texts.SetLineArray(lines, 8);
        auto sheet = Host.Build("T", &texts);
        EXPECT_EQ(sheet->GetMultiSelect(), c.MultiSelect);
        EXPECT_EQ(sheet->IsPrintable(), c.Printable);
        EXPECT_EQ(sheet->GetGrid()->FixedCols(), c.FixedCols);
        EXPECT_EQ(sheet->GetTitleColor(), c.TitleColor);
    }
}

TEST(SheetBuildDeathTest, CellsWithoutRowsOrColumnsAreFatal)
{
    // Two ways to end up without a single cell: a loop opened with no body, and a cells section of
    // empty lines. Both arrays have exactly 8 entries, the count passed to SetLineArray below.
    const char* sections[][8] = {
        {"#T_Style", "", "#T_BasicCell", "{}", "#T_Cells", ":(LoopFrom 3)", "#", "#End_Of_Ovl"},
        {"#T_Style", "", "#T_BasicCell", "{}", "#T_Cells", "", "", "#End_Of_Ovl"},
    };
    for (auto& lines : sections) {
        EXPECT_EXIT(
            {
                MessageBoxScript::Begin();
                SheetHost host;
                cmcGTex texts;
                texts.SetLineArray(lines, 8);
                host.Build("T", &texts);
            },
            ::testing::ExitedWithCode(3), "Illegal Cell assign");
    }
}

TEST(SheetBuildDeathTest, SlotOutsideTheGridIsFatal)
{
    // The sheet has five columns, 0 to 4, so column 5 is the first one outside.
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            SheetHost host;
            auto sheet = host.Build("GI_Sheet_BankName");
            sheet->Slot(5, 0);
        },
        ::testing::ExitedWithCode(3), "Illegal Cell selection");
    // Before Rebuild even slot 0, 0 does not exist, and the same check has to catch it.
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            SheetHost host;
            cuiSheet sheet(&host.Form, nullptr, 0, 0, &GTex, "GI_Sheet_BankName", &host.Marks);
            sheet.Slot(0, 0);  // not built yet
        },
        ::testing::ExitedWithCode(3), "Illegal Cell selection");
}

}  // namespace
