#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "sheets/ItemNames.h"

namespace {

struct NameCase {
    const char* Name;
    int32_t Index;
};

TEST(ItemNames, CategoryNamesGiveTheirIndex)
{
    for (NameCase c : {NameCase{"CT_Null", 0}, {"CT_PopupMenu", 1}, {"CT_Conv", 2}, {"", 3}})
        EXPECT_EQ(CategoryIndex(c.Name), c.Index) << c.Name;
}

TEST(ItemNames, ItemNamesGiveTheirPlaceInTheTable)
{
    const NameCase cases[] = {
        {"CL_Null", 0},           {"Flex0", 1},          {"FlexSpace", 2},         {"FlexKeyOpt", 3},
        {"CL_FlexMarking", 4},    {"CL_Menu_File_New", 5}, {"CL_Help_Contents", 25}, {"CL_EeDebugWin_F", 49},
        {"CallSheet", 50},        {"CL_Check_Recall", 61}, {"CL_PMenu_Edit", 69},   {"CL_PMenu_Insert", 77},
        {"CL_FBits", 78},         {"CL_Misc_QuarterPillar_TX", 88}, {"CL_Bank_Name", 89}, {"CL_Mch_Freq", 92},
        {"CL_Mch_Tag", 99},       {"CL_WxCh_Tag", 100},  {"CL_Common_Display_Mode", 118},
        {"CL_Common_BankName_Write", 120}, {"", 121},
    };
    for (NameCase c : cases)
        EXPECT_EQ(ItemIndex(c.Name), c.Index) << c.Name;
    EXPECT_EQ(CL_Mch_Freq, 92);
    EXPECT_EQ(CL_None, 121);
}

TEST(ItemNames, EveryItemNameRoundTrips)
{
    for (int32_t i = 0; i < ItemCount; ++i)
        EXPECT_EQ(ItemIndex(ItemName(i).c_str()), i);
}

TEST(ItemNames, NameOfAnIndexOutsideTheTableIsEmpty)
{
    EXPECT_EQ(ItemName(0), "CL_Null");
    EXPECT_EQ(ItemName(120), "CL_Common_BankName_Write");
    EXPECT_EQ(ItemName(121), "");
    EXPECT_EQ(ItemName(-1), "");
}

TEST(ItemNamesDeathTest, UnknownItemNameIsFatalWithTheNameQuoted)
{
    for (const char* name : {"cl_null", "CL_Nul", "CL_Null "}) {
        EXPECT_EXIT(
            {
                MessageBoxScript::Begin();
                ItemIndex(name);
            },
            ::testing::ExitedWithCode(3), std::string("Cannot use the specified cell.\n'") + name + "'");
    }
}

TEST(ItemNamesDeathTest, UnknownCategoryNameIsFatal)
{
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            CategoryIndex("CT_conv");
        },
        ::testing::ExitedWithCode(3), "Cannot use the specified category.\n'CT_conv'");
}

// Both sets share one table; a name of one set is no name of the other.
TEST(ItemNamesDeathTest, NameOfTheOtherSetIsUnknown)
{
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            ItemIndex("CL_Null");
            CategoryIndex("CL_Mch_Freq");
        },
        ::testing::ExitedWithCode(3), "Cannot use the specified category.\n'CL_Mch_Freq'");
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            CategoryIndex("");
            ItemIndex("CT_Conv");
        },
        ::testing::ExitedWithCode(3), "Cannot use the specified cell.\n'CT_Conv'");
}

}  // namespace
