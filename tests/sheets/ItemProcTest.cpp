/*
 * Tests the route by which a cell's code reaches the item procedure, and the record that travels
 * along it. ItemProc hands its arguments to whatever implementation is installed, and RunItem
 * builds a record for one cell and sends it the same way. The fixture's scripted procedure keeps a
 * copy of each call and returns a preset answer. The remaining tests look at the record alone:
 * what clearing and assigning leave in place, and how typed characters become codes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/RunItem.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/indActiveCell.h"

namespace {

// Record is held by value, because the record RunItem sends need not exist any more when the test
// looks at it.
struct Call {
    indActiveCell* Object;
    cmcCellCapsule Record;
    int32_t Notify;
};
std::vector<Call> Calls;
int8_t ScriptedAnswer = IR_None;

int8_t ScriptedItemProc(indActiveCell* object, cmcCellCapsule* record, int32_t notify)
{
    // The copy is taken before Display is written, so it shows the record as it arrived. The write
    // itself lets a test see that the caller's own record was passed on.
    Calls.push_back({object, *record, notify});
    record->Display = "answered";
    return ScriptedAnswer;
}

class ItemProcEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Calls and ScriptedAnswer are globals shared by the tests, so each test starts by
        // resetting them.
        Calls.clear();
        ScriptedAnswer = IR_None;
    }
    // Uninstalls the script even after a failed assertion; otherwise it would go on answering in
    // later tests of the same program.
    void TearDown() override { SetItemProcImplementation(nullptr); }
};

TEST_F(ItemProcEntry, WithoutImplementationAnswersNothing)
{
    indActiveCell object;
    cmcCellCapsule record;
    record.Code = AC_Enter;
    EXPECT_EQ(ItemProc(&object, &record, 1), IR_None);
    EXPECT_EQ(record.Display, "");
    cmcCellObj cell;
    // RunItem turns the missing answer into 0 for its caller.
    EXPECT_EQ(RunItem(&cell, AC_Enter), 0);
}

TEST_F(ItemProcEntry, ForwardsToTheInstalledImplementation)
{
    SetItemProcImplementation(ScriptedItemProc);
    indActiveCell object;
    cmcCellCapsule record;
    record.Code = 'a';
    ScriptedAnswer = IR_Edit;
    EXPECT_EQ(ItemProc(&object, &record, 1), IR_Edit);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Object, &object);
    EXPECT_EQ(Calls[0].Notify, 1);
    EXPECT_EQ(record.Display, "answered");
}

TEST_F(ItemProcEntry, RunItemSendsOneClearedRecordWithCellAndCode)
{
    SetItemProcImplementation(ScriptedItemProc);
    cmcCellObj cell;
    ScriptedAnswer = -1;
    EXPECT_EQ(RunItem(&cell, AC_Enter), -1);  // widened with its sign
    ASSERT_EQ(Calls.size(), 1u);
    const cmcCellCapsule& sent = Calls[0].Record;
    // RunItem takes no active cell object from its caller, yet the procedure is still given one
    // and need not expect null here.
    EXPECT_NE(Calls[0].Object, nullptr);
    EXPECT_EQ(Calls[0].Notify, 0);
    EXPECT_EQ(sent.Cell, &cell);
    EXPECT_EQ(sent.Code, AC_Enter);
    EXPECT_EQ(sent.Owner, nullptr);
    EXPECT_EQ(sent.Sheet, nullptr);
    EXPECT_EQ(sent.Base, nullptr);
    EXPECT_FALSE(sent.OnRedraw);
    EXPECT_EQ(sent.InputKind, IM_Key);
}

TEST_F(ItemProcEntry, RunItemWithoutCellCallsNothing)
{
    SetItemProcImplementation(ScriptedItemProc);
    // The null cell is caught before the item procedure is reached, hence no recorded call.
    EXPECT_EQ(RunItem(nullptr, AC_Enter), 0);
    EXPECT_TRUE(Calls.empty());
}

TEST(CellCapsule, ClearedRecordOnlyAsksWhatToShow)
{
    cmcCellCapsule record;
    record.Code = AC_F1;
    record.Operation = CL_PMenu_Copy;
    record.InputKind = IM_Text;
    record.Input = "123.45";
    record.Display = "x";
    record.Goto = 1;
    record.Flags = 0xFF;
    cmcCellObj cell;
    record.Cell = &cell;
    // Code and Operation are set, which makes the record an action; once cleared it is a mere
    // question again.
    EXPECT_TRUE(record.IsAction());
    record.Clear();
    EXPECT_FALSE(record.IsAction());
    EXPECT_EQ(record.Code, 0);
    EXPECT_EQ(record.Cell, nullptr);
    EXPECT_EQ(record.Input, "");
    EXPECT_EQ(record.Display, "");
    EXPECT_EQ(record.Goto, 0);
    // 0xFF becomes 0xF0: the lower four bits are the marks, and the upper four outlive Clear.
    EXPECT_EQ(record.Flags, 0xF0);  // only the mark bits are cleared
}

TEST(CellCapsule, AssignCopiesEverythingButTheTargetsUpperFlagBits)
{
    cmcCellCapsule source;
    int data = 0;
    source.Code = AC_DblClick;
    source.Input = "in";
    source.Display = "out";
    source.SheetKey = "GI_Sheet_Common";
    source.Flags = CM_Current | CM_Error | 0x30;
    source.SelFlags = 2;
    source.SelFirst = 3;
    source.SelLast = 9;
    source.OnRedraw.Function = [](void* d, cmcCellCapsule*, int32_t bits) { *static_cast<int*>(d) = bits; };
    source.OnRedraw.Data = &data;

    cmcCellCapsule target;
    target.Flags = 0xC0 | CM_Printing;
    target.Assign(source);
    EXPECT_EQ(target.Code, AC_DblClick);
    EXPECT_EQ(target.Input, "in");
    EXPECT_EQ(target.Display, "out");
    EXPECT_EQ(target.SheetKey, source.SheetKey);  // the same pointer, never owned
    // The lower four bits come from the source, so the target's CM_Printing is lost. The upper
    // four stay the target's own: its 0xC0 is kept and the source's 0x30 does not arrive.
    EXPECT_EQ(target.Flags, 0xC0 | CM_Current | CM_Error);
    EXPECT_EQ(target.SelLast, 9);
    // Function and data pointer were both copied, so calling through the target still writes into
    // the local data.
    target.OnRedraw(&target, RF_Number);
    EXPECT_EQ(data, RF_Number);
}

TEST(CellCapsule, TypedCharactersAreSignedBytes)
{
    EXPECT_EQ(AC_Char('A'), 65);
    EXPECT_EQ(AC_Char(8), 8);
    // Codes from 128 up wrap to negative values, 128 - 256 = -128 and 255 - 256 = -1. Special keys
    // lie far outside this range, as F12 with 0x7B in the upper byte shows, so the two cannot be
    // confused.
    EXPECT_EQ(AC_Char(128), -128);
    EXPECT_EQ(AC_Char(255), -1);
    EXPECT_EQ(AC_F12, 0x7B00);
}

}  // namespace
