// Behaviours that need texts of their own. Each runs in a child process, where
// the text database is still free to take another line array.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cmcFCache.h"

namespace {

// A line starting with '#' names a section and the lines below it are its content. Self names
// itself, and A, B and C form a ring (A uses B, B uses C, C uses A), while Twice names Leaf two
// times without a ring.
const char* const Lines[] = {
    "#CellModel_Self",
    "S($Self)",
    "#CellModel_A",
    "W($B)",
    "#CellModel_B",
    "H($C)",
    "#CellModel_C",
    "B($A)",
    "#CellModel_Leaf",
    ">(Color=clRed)",
    "#CellModel_Twice",
    "($Leaf)S($Leaf)",
    "#GI_Sheet_Sel_TwoColumns_Cells",
    "{S(%Flex0[5]:a)}|x|{S(%Flex0[1]:d)}",
    "{S(%Flex0[3]:b)}|{S(%Flex0[2]:e)}",
    "{S(%Flex0[4]:c)}",
    "#",
    "#End_Of_Ovl",
};

void AttachPrivateTexts()
{
    // A refused line array ends the child with code 1, which no test here expects, so it can't
    // pass for the fatal exit 3 or the good exit 0.
    if (!GTex.SetLineArray(Lines, static_cast<int>(sizeof Lines / sizeof Lines[0]))) {
        std::fprintf(stderr, "texts already attached\n");
        std::_Exit(1);
    }
    MessageBoxScript::Begin();
}

void Check(bool condition, const char* what)
{
    // Runs in the child process, where a failed gtest expectation would not reach the parent; only
    // the exit code does.
    if (!condition) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::_Exit(1);
    }
}

TEST(CellModelLoopDeathTest, ModelNamingItselfIsFatal)
{
    EXPECT_EXIT(
        {
            AttachPrivateTexts();
            cmcCellObj cell;
            cell.Parse("{($Self)}", nullptr, nullptr);
        },
        ::testing::ExitedWithCode(3), "Cell model loop.\n'Self'");
}

TEST(CellModelLoopDeathTest, LoopThroughOtherModelsIsFatal)
{
    // Entering at B leads to C, then A, then B again, so the message names B, the model met twice.
    EXPECT_EXIT(
        {
            AttachPrivateTexts();
            cmcCellObj cell;
            cell.Parse("{($B)}", nullptr, nullptr);
        },
        ::testing::ExitedWithCode(3), "Cell model loop.\n'B'");
}

TEST(CellModelLoopDeathTest, ModelUsedTwiceInARowIsNoLoop)
{
    // The child must end itself with 0, because EXPECT_EXIT also fails when its statement simply
    // returns.
    EXPECT_EXIT(
        {
            AttachPrivateTexts();
            cmcCellObj cell;
            cell.Parse("{($Twice)($Leaf)}", nullptr, nullptr);
            Check(cell.Color == clRed && cell.HAlign() == 2 && cell.IsSelectable(), "models applied");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

void StepThroughTwoColumns()
{
    AttachPrivateTexts();
    cmcFCache cache;
    const char* list = "GI_Sheet_Sel_TwoColumns";
    Check(cache.GetText(list, Flex0, 2) == "e", "text of 2");
    // No cell of the list has the number 6.
    Check(cache.GetText(list, Flex0, 6) == "error", "text of 6");
    // Layout order: column 0 rows 0 to 2 (5, 3, 4), then column 1 (2), then column 2 (1).
    const int32_t order[] = {5, 3, 4, 2, 1, 5};
    // Five neighbouring pairs are tried in both directions. The last one, 1 and 5, checks the
    // wrap: forward from 1 gives 5, backward from 5 gives 1.
    for (int i = 0; i + 1 < 6; ++i) {
        int32_t next = 0;
        Check(cache.Step(list, Flex0, order[i], 1, next) == 1 && next == order[i + 1], "forward");
        Check(cache.Step(list, Flex0, order[i + 1], -1, next) == 1 && next == order[i], "backward");
    }
    std::_Exit(0);
}

TEST(ValueListLayoutDeathTest, StepsRunColumnByColumnTopToBottom)
{
    EXPECT_EXIT(StepThroughTwoColumns(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
