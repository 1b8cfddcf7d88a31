// The warning check: which check lines warn, and the marks they leave on the tree.
#include "tests/app/ShellTestSupport.h"

#include <chrono>
#include <set>
#include <vector>

#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "transceiver/ItemProcedure.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the channel checks: the listed check items warn. Every run
// of the check list is noted with when it ran.
std::set<int32_t> WarningItems;
std::vector<Clock::time_point> CheckRuns;

int8_t CheckStandIn(indActiveCell*, cmcCellCapsule* record, int32_t)
{
    if (record->Cell && record->Cell->Item == CL_Check_MemoryCH0)
        CheckRuns.push_back(Clock::now());
    if (record->Cell && WarningItems.count(record->Cell->Item))
        record->Flags |= CM_Warning;
    return IR_None;
}

// The program counts whole milliseconds: a wait of 250 ms lasts more than 249.
constexpr std::chrono::milliseconds CheckDeferral{249};

std::chrono::milliseconds Between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

class WarningCheckTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
        WarningItems.clear();
        CheckRuns.clear();
        SetItemProcImplementation(&CheckStandIn);
    }
    void TearDown() override
    {
        InstallItemProcedure();
        ShellTest::TearDown();
    }

    int Overlay(const std::string& value) { return NodeByValue(value)->OverlayIndex(); }

    const std::string Bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";
    const std::string MemoryNode = "GI_Sheet_TreeTop";
};

TEST_F(WarningCheckTest, WarningMarksTheBankAndTheCollapsedParent)
{
    WarningItems = {CL_Check_MemoryCH3};
    TTreeNode* memory = NodeByValue(MemoryNode);
    ASSERT_NE(memory, nullptr);
    memory->Collapse(false);
    int32_t errors = -1, warnings = -1;
    Main->RunWarningCheck(&errors, &warnings);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Overlay(Bank3), 1);
    EXPECT_EQ(memory->OverlayIndex(), 1);
    EXPECT_EQ(Overlay("[St_ColCut]GI_Sheet_MemoryCH,2,40"), -1);

    // Expanding runs the check again: the open parent loses its mark, the bank keeps it.
    memory->Expand(false);
    ASSERT_TRUE(RunUntil([&] { return memory->OverlayIndex() == -1; }));
    EXPECT_EQ(Overlay(Bank3), 1);

    // A clean check takes the marks away.
    WarningItems.clear();
    Main->RunWarningCheck(nullptr, nullptr);
    EXPECT_EQ(Overlay(Bank3), -1);
}

TEST_F(WarningCheckTest, EveryWarningLineCountsOnce)
{
    WarningItems = {CL_Check_MemoryCH0, CL_Check_MemoryCH9, CL_Check_Recall};
    int32_t errors = -1, warnings = -1;
    Main->RunWarningCheck(&errors, &warnings);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(Overlay("[St_ColCut]GI_Sheet_Recall,10,200"), 1);
    EXPECT_EQ(Overlay("[St_ColCut]GI_Sheet_MemoryCH,1,20"), -1);
}

TEST_F(WarningCheckTest, DeferredCheckRunsAfterTheLastAction)
{
    // Opening the top page was an action too: let its check pass first.
    ASSERT_TRUE(RunUntil([&] { return !Main->IsCheckPending(); }));
    WarningItems = {CL_Check_MemoryCH3};
    Main->ScheduleCheck();
    EXPECT_TRUE(Main->IsCheckPending());
    EXPECT_EQ(Overlay(Bank3), -1);
    ASSERT_TRUE(RunUntil([&] { return !Main->IsCheckPending(); }));
    EXPECT_EQ(Overlay(Bank3), 1);
}

// Each wait is measured from the earliest its start can have been (before
// the call) to the latest the check can have been seen running, so a busy
// machine only lengthens it.
TEST_F(WarningCheckTest, DeferredCheckWaitsAQuarterSecondAfterEveryAction)
{
    ASSERT_TRUE(RunUntil([&] { return !Main->IsCheckPending(); }));
    CheckRuns.clear();
    WarningItems = {CL_Check_MemoryCH3};

    // A second action 150 ms after the first puts the check off again.
    const Clock::time_point beforeFirst = Clock::now();
    Main->ScheduleCheck();
    RunUntil([] { return false; }, 150);
    const Clock::time_point beforeLast = Clock::now();
    Main->ScheduleCheck();
    const Clock::time_point afterLast = Clock::now();
    ASSERT_TRUE(RunUntil([&] { return !Main->IsCheckPending(); }));

    ASSERT_FALSE(CheckRuns.empty());
    for (Clock::time_point run : CheckRuns)
        EXPECT_GE(Between(beforeFirst, run), CheckDeferral);
    EXPECT_GE(Between(beforeLast, CheckRuns.back()), CheckDeferral);
    // Unless the machine stalled past the first deferral, the burst is checked once.
    if (Between(beforeFirst, afterLast) < CheckDeferral) {
        EXPECT_EQ(CheckRuns.size(), 1u);
    }
    EXPECT_EQ(Overlay(Bank3), 1);
}

TEST_F(WarningCheckTest, WithoutATreeNothingIsCountedOrMarked)
{
    WarningItems = {CL_Check_MemoryCH3};
    indMain bare(std::vector<std::string>{"mavrel"});
    int32_t errors = -1, warnings = -1;
    bare.RunWarningCheck(&errors, &warnings);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 0);
}

}  // namespace
