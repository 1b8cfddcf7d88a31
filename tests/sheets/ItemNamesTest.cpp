/*
 * Checks the lookups between item or category names and their index numbers, in both directions
 * for items. Valid names are compared with fixed numbers and with a separately typed table, so a
 * shifted or renamed entry shows up. An unknown name ends the process, which is why those cases
 * are death tests: the lookup runs in a child process, and the exit code and message are checked
 * from outside. The empty name is a special case that stands for no entry and is not fatal.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "platform/MessageBox.h"
#include "sheets/ItemNames.h"

namespace {

struct NameCase {
    const char* Name;
    int32_t Index;
};

TEST(ItemNames, CategoryNamesGiveTheirIndex)
{
    // The three names take 0 to 2, and the empty name gives 3, one past the last of them.
    for (NameCase c : {NameCase{"CT_Null", 0}, {"CT_PopupMenu", 1}, {"CT_Conv", 2}, {"", 3}})
        EXPECT_EQ(CategoryIndex(c.Name), c.Index) << c.Name;
}

TEST(ItemNames, ItemNamesGiveTheirPlaceInTheTable)
{
    // Picks names from along the table, many of them next to each other where one group of names
    // ends and another begins, such as 88, 89 and 92. An entry added or lost in between moves all
    // later numbers and fails here.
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
    // The constants used in code must agree with the places found by name; CL_None equals the
    // index of the empty name, one past the last item at 120.
    EXPECT_EQ(CL_Mch_Freq, 92);
    EXPECT_EQ(CL_None, 121);
}

// The whole item table in its order, typed on its own: the code is its place.
const char* const ItemTable[] = {
    "CL_Null", "Flex0", "FlexSpace", "FlexKeyOpt", "CL_FlexMarking", "CL_Menu_File_New", "CL_Menu_File_Open",
    "CL_Menu_File_Save", "CL_Menu_File_SaveAs", "CL_Menu_File_Print_Current", "CL_Menu_File_Print_All",
    "CL_Menu_File_Recent", "CL_Menu_File_Exit", "CL_Menu_Edit_Top", "CL_Menu_View_FontSize",
    "CL_Menu_View_ToolBar", "CL_Menu_Port_Com", "CL_Menu_Port_Usb", "CL_Menu_Com_Speed", "CL_Menu_Clone_Read",
    "CL_Menu_Clone_Write", "CL_Menu_Clone_Info", "CL_Menu_Clone_Adj", "CL_Model", "CL_Help_About",
    "CL_Help_Contents", "CL_Menu_Debug_Compare", "CL_Menu_Debug_CorrectComp", "CL_Menu_Debug_CautionCorrectComp",
    "CL_Menu_Debug_Window", "CL_Menu_Debug_EeWindow", "CL_Menu_Debug_CorrectCloneRead",
    "CL_Menu_Debug_CorrectCloneWrite", "CL_EeDebugWin_Adr", "CL_EeDebugWin_0", "CL_EeDebugWin_1",
    "CL_EeDebugWin_2", "CL_EeDebugWin_3", "CL_EeDebugWin_4", "CL_EeDebugWin_5", "CL_EeDebugWin_6",
    "CL_EeDebugWin_7", "CL_EeDebugWin_8", "CL_EeDebugWin_9", "CL_EeDebugWin_A", "CL_EeDebugWin_B",
    "CL_EeDebugWin_C", "CL_EeDebugWin_D", "CL_EeDebugWin_E", "CL_EeDebugWin_F", "CallSheet", "CL_Check_MemoryCH0",
    "CL_Check_MemoryCH1", "CL_Check_MemoryCH2", "CL_Check_MemoryCH3", "CL_Check_MemoryCH4", "CL_Check_MemoryCH5",
    "CL_Check_MemoryCH6", "CL_Check_MemoryCH7", "CL_Check_MemoryCH8", "CL_Check_MemoryCH9", "CL_Check_Recall",
    "CL_CloneInfo_Model", "CL_CloneInfo_Comment", "CL_CloneInfo_WxInh", "CL_CloneInfo_VorInh",
    "CL_Debug_Info_Expert", "CL_Debug_ZCS_LOAD", "CL_PMenu_NoItem", "CL_PMenu_Edit", "CL_PMenu_Help",
    "CL_PMenu_Copy", "CL_PMenu_Paste", "CL_PMenu_CarryUp", "CL_PMenu_CarryDown", "CL_PMenu_Clear",
    "CL_PMenu_Delete", "CL_PMenu_Insert", "CL_FBits", "CL_Misc_ChNo_0Base", "CL_Misc_ChNo_1Base",
    "CL_Misc_ChNo_4639Only", "CL_Misc_QuarterPillar", "CL_Misc_QuarterPillarSpecial", "CL_Misc_SeparatorPillar_RX",
    "CL_Misc_SeparatorPillar_RT", "CL_Misc_SeparatorPillar_DUP", "CL_Misc_SeparatorPillar_Name",
    "CL_Misc_QuarterPillar_TX", "CL_Bank_Name", "CL_Mch_No", "CL_Mch_CH_Inh", "CL_Mch_Freq", "CL_Mch_FreqT",
    "CL_Mch_FreqRT", "CL_Mch_Dup", "CL_Mch_Tx_Inhibit", "CL_Mch_Name", "CL_Mch_WxCh", "CL_Mch_Tag", "CL_WxCh_Tag",
    "CL_Common_Beep_Level", "CL_Common_Alert", "CL_Common_COMMENT", "CL_Common_Scan_VFO", "CL_Common_Scan_MR",
    "CL_Common_ABSS", "CL_Common_Indication_Mode", "CL_Common_Opening_Text", "CL_Common_Recall_Memory",
    "CL_Common_Recall_Delete", "CL_Common_Recall_Exchange", "CL_Common_Recall_Write", "CL_Common_Adjust_Mode",
    "CL_Common_VFO_Mode", "CL_Common_VFO_Tx", "CL_Common_Memory_Write", "CL_Common_Duplex",
    "CL_Common_Display_Mode", "CL_Common_BankName_Disp", "CL_Common_BankName_Write",
};

TEST(ItemNames, EveryItemNameRoundTrips)
{
    // Has to be an assertion that stops the test: the loop runs to ItemCount and would read past
    // the end of a shorter ItemTable.
    ASSERT_EQ(std::size(ItemTable), size_t(ItemCount));
    for (int32_t i = 0; i < ItemCount; ++i) {
        EXPECT_EQ(ItemName(i), ItemTable[i]) << i;
        // Going back from name to index also catches a name entered twice, since one name can
        // return only one of its two places.
        EXPECT_EQ(ItemIndex(ItemTable[i]), i) << ItemTable[i];
    }
}

TEST(ItemNames, NameOfAnIndexOutsideTheTableIsEmpty)
{
    // 0 and 120 are the first and last valid places; 121 and -1 lie just outside and give an empty
    // name instead of an error. Thus CL_None can be passed to ItemName.
    EXPECT_EQ(ItemName(0), "CL_Null");
    EXPECT_EQ(ItemName(120), "CL_Common_BankName_Write");
    EXPECT_EQ(ItemName(121), "");
    EXPECT_EQ(ItemName(-1), "");
}

TEST(ItemNamesDeathTest, UnknownItemNameIsFatalWithTheNameQuoted)
{
    // Wrong case, a missing last letter and a trailing blank: the comparison is exact and trims
    // nothing.
    for (const char* name : {"cl_null", "CL_Nul", "CL_Null "}) {
        // The statement runs in a child process, so neither the message box script nor the exit
        // touches the other tests. The child has to leave with code 3, and its error output has to
        // match the pattern, which expects the quoted name on a line of its own.
        EXPECT_EXIT(
            {
                MessageBoxScript::Begin();
                ItemIndex(name);
            },
            ::testing::ExitedWithCode(3), std::string("Cannot use the specified cell.\n'") + name + "'");
    }
}

// Differs from the valid CT_Conv only in the case of one letter, so categories are compared as
// strictly as items.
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
    // The first lookup is valid and must return. If it were the one to fail, the message would
    // speak of a cell and not match.
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            ItemIndex("CL_Null");
            CategoryIndex("CL_Mch_Freq");
        },
        ::testing::ExitedWithCode(3), "Cannot use the specified category.\n'CL_Mch_Freq'");
    // The same the other way round: the empty category name passes, and only the category name
    // given as an item ends the process.
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            CategoryIndex("");
            ItemIndex("CT_Conv");
        },
        ::testing::ExitedWithCode(3), "Cannot use the specified cell.\n'CT_Conv'");
}

}  // namespace
