/*
 * Checks how cmcFCache turns a value list, named by a text key, into display texts and into the
 * next or previous value. GetText brings in a list for one item; after that TextOf and Step can
 * answer for the same pair of list and item. Before it, both return 0 and leave their output
 * argument as it was, so the tests look up a text before they step.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcFCache.h"

namespace {

// GoogleTest builds a new fixture for each test, so Cache starts with no lists and no test depends
// on what another looked up.
class ValueListCache : public ::testing::Test {
protected:
    void SetUp() override { AttachBuiltinTexts(); }

    // Needs an earlier GetText for the same list and item, or Step returns 0 and the expectation
    // fails. That failure doesn't stop the test: -999, which no list here expects, then comes back
    // and fails the caller's comparison too.
    int32_t StepFrom(const char* list, int32_t item, int32_t value, int32_t step)
    {
        int32_t result = -999;
        EXPECT_EQ(Cache.Step(list, item, value, step, result), 1) << list << " " << value;
        return result;
    }

    cmcFCache Cache;
};

TEST_F(ValueListCache, WeatherChannelTextsIncludeTheEmptyOffValue)
{
    const char* list = "GI_Sheet_Sel_Mch_WxCH";
    EXPECT_EQ(Cache.GetText(list, Flex0, 255), "");  // the value text after ':' is empty
    EXPECT_EQ(Cache.GetText(list, Flex0, 0), "1");
    // Texts run one ahead of the values: 0 shows "1" and 9 shows "10", so 10 is already outside
    // the list.
    EXPECT_EQ(Cache.GetText(list, Flex0, 9), "10");
    EXPECT_EQ(Cache.GetText(list, Flex0, 10), "error");
    EXPECT_EQ(Cache.GetText(list, Flex0, -1), "error");
}

TEST_F(ValueListCache, WeatherChannelStepsFollowTheListOrder)
{
    const char* list = "GI_Sheet_Sel_Mch_WxCH";
    // Called only to bring the list in; the text itself doesn't matter.
    Cache.GetText(list, Flex0, 0);
    EXPECT_EQ(StepFrom(list, Flex0, 255, 1), 0);
    EXPECT_EQ(StepFrom(list, Flex0, 0, 1), 1);
    EXPECT_EQ(StepFrom(list, Flex0, 9, 1), 255);   // wraps to the first row
    EXPECT_EQ(StepFrom(list, Flex0, 255, -1), 9);  // and back to the last
    EXPECT_EQ(StepFrom(list, Flex0, 42, 1), 255);  // an unknown value gives the first entry
    EXPECT_EQ(StepFrom(list, Flex0, 42, -1), 255);
}

TEST_F(ValueListCache, DupListUsesTheMarkingItem)
{
    const char* list = "GI_Sheet_Sel_Mch_Dup";
    EXPECT_EQ(Cache.GetText(list, CL_FlexMarking, 1), "DUP");
    EXPECT_EQ(Cache.GetText(list, CL_FlexMarking, 0), "");
    EXPECT_EQ(Cache.GetText(list, CL_FlexMarking, 2), "error");
    EXPECT_EQ(StepFrom(list, CL_FlexMarking, 0, 1), 1);
    EXPECT_EQ(StepFrom(list, CL_FlexMarking, 1, 1), 0);

    // Asked with another item the list holds no entry: every value is an error
    // and there is nothing to step to.
    EXPECT_EQ(Cache.GetText(list, Flex0, 1), "error");
    // A marker value that shows Step doesn't write its result when it returns 0.
    int32_t result = 77;
    EXPECT_EQ(Cache.Step(list, Flex0, 1, 1, result), 0);
    EXPECT_EQ(result, 77);
}

TEST_F(ValueListCache, EnableListsSwapTheirValues)
{
    EXPECT_EQ(Cache.GetText("GI_Sheet_Sel_Misc_Enable", Flex0, 0), "Disable");
    EXPECT_EQ(Cache.GetText("GI_Sheet_Sel_Misc_Enable", Flex0, 1), "Enable");
    EXPECT_EQ(Cache.GetText("GI_Sheet_Sel_Misc_Enable", Flex0, 2), "error");
    EXPECT_EQ(Cache.GetText("GI_Sheet_Sel_Misc_Enable_I", Flex0, 1), "Disable");
    EXPECT_EQ(Cache.GetText("GI_Sheet_Sel_Misc_Enable_I", Flex0, 0), "Enable");
    EXPECT_EQ(StepFrom("GI_Sheet_Sel_Misc_Enable_I", Flex0, 1, 1), 0);
    EXPECT_EQ(StepFrom("GI_Sheet_Sel_Misc_Enable_I", Flex0, 0, 1), 1);
}

TEST_F(ValueListCache, DisplayModeStepsInLayoutOrderNotByValue)
{
    const char* list = "GI_Sheet_Sel_Misc_DispMode";
    EXPECT_EQ(Cache.GetText(list, Flex0, 0), "6 digits");
    EXPECT_EQ(Cache.GetText(list, Flex0, 1), "5 digits");
    EXPECT_EQ(StepFrom(list, Flex0, 1, 1), 0);
    EXPECT_EQ(StepFrom(list, Flex0, 0, 1), 1);
    // With two entries, stepping from 0 or 1 gives the same answers in either order. The unknown
    // value 7 falls back to the first entry, which proves that 1 comes before 0.
    EXPECT_EQ(StepFrom(list, Flex0, 7, 1), 1);
    EXPECT_EQ(StepFrom(list, Flex0, 7, -1), 1);
}

TEST_F(ValueListCache, NothingIsKnownBeforeTheFirstTextLookup)
{
    const char* list = "GI_Sheet_Sel_Misc_Scan_VFO";
    std::string text = "untouched";
    int32_t result = 5;
    // These checks must stay ahead of the GetText on this list below, which makes it known.
    EXPECT_EQ(Cache.TextOf(list, Flex0, 0, text), 0);
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(Cache.Step(list, Flex0, 0, 1, result), 0);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(Cache.GetText(nullptr, Flex0, 0), "");
    EXPECT_EQ(Cache.Step(nullptr, Flex0, 0, 1, result), 0);

    EXPECT_EQ(Cache.GetText(list, Flex0, 1), "COM & NAV");
    EXPECT_EQ(Cache.TextOf(list, Flex0, 0, text), 1);
    EXPECT_EQ(text, "COM");
    // The return value says that the list is known, not that the value is in it: 3 still returns
    // 1, with "error" as the text.
    EXPECT_EQ(Cache.TextOf(list, Flex0, 3, text), 1);
    EXPECT_EQ(text, "error");
}

TEST_F(ValueListCache, ListsAreKeptPerItem)
{
    const char* list = "GI_Sheet_Sel_Mch_Tag";
    EXPECT_EQ(Cache.GetText(list, Flex0, 1), "TAG");
    EXPECT_EQ(Cache.GetText(list, Flex0, 0), "");  // no value text: the (empty) display text
    EXPECT_EQ(Cache.GetText(list, CL_FlexMarking, 1), "error");
    // Repeated to show that the lookup under the other item didn't replace the entries kept for
    // Flex0.
    EXPECT_EQ(Cache.GetText(list, Flex0, 1), "TAG");
}

}  // namespace
