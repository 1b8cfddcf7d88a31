#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "texts/BuiltinTexts.h"

namespace {

// The first line "key<TAB>value" of a help list whose key matches.
std::string HelpValue(const char* list, const std::string& key)
{
    for (int n = 0;; ++n) {
        std::string line = HelpGTex.GetLine(list, n);
        if (!line.empty() && line[0] == '#')
            return "";
        size_t tab = line.find('\t');
        if (tab != std::string::npos && line.substr(0, tab) == key)
            return line.substr(tab + 1);
    }
}

class BuiltinTexts : public ::testing::Test {
protected:
    void SetUp() override { AttachBuiltinTexts(); }
};

TEST_F(BuiltinTexts, BothArraysEndWithTheClosingHeader)
{
    ASSERT_GT(MainTextLineCount, 0);
    ASSERT_GT(HelpTextLineCount, 0);
    EXPECT_STREQ(MainTextLines[MainTextLineCount - 1], "#End_Of_Ovl");
    EXPECT_STREQ(HelpTextLines[HelpTextLineCount - 1], "#End_Of_Ovl");
}

TEST_F(BuiltinTexts, IdentityTexts)
{
    AttachBuiltinTexts();  // a second attach is harmless
    EXPECT_EQ(GTex.GetText("GI_Sys_AppTitle"), "Mavrel");
    EXPECT_EQ(GTex.GetText("GI_Sys_AppTitleRev"), "Mavrel Rev.1.0");
    EXPECT_EQ(GTex.GetText("GI_Sys_Maker"), "Zelk Inc.");
    EXPECT_EQ(GTex.GetText("GI_Sys_MyHelpFile"), "Mavrl.HLP");
    EXPECT_EQ(GetSectionText(GTex, "GI_Sys_AppTitle"), "Mavrel\n");
}

TEST_F(BuiltinTexts, EveryTopicHasAContext)
{
    int topics = 0;
    for (int n = 0;; ++n) {
        std::string line = HelpGTex.GetLine("GI_AppItem_Topic_ID", n);
        if (!line.empty() && line[0] == '#')
            break;
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string topic = line.substr(tab + 1);
        EXPECT_EQ(topic.size(), 6u) << line;
        EXPECT_FALSE(HelpValue("GI_AppItem_Context_ID", topic).empty()) << topic;
        ++topics;
    }
    EXPECT_EQ(topics, 33);
    EXPECT_EQ(HelpValue("GI_AppItem_Topic_ID", "CL_Common_BankName_Write"), "041020");
    EXPECT_EQ(HelpValue("GI_AppItem_Context_ID", "041020"), "51");
    EXPECT_EQ(HelpValue("GI_AppItem_Context_ID", "051001"), "49");
    EXPECT_EQ(HelpValue("GI_AppItem_Topic_ID_Recall", "CL_Mch_Name"), "");
}

}  // namespace
