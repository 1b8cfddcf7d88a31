#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GTexReader.h"
#include "core/TextHelpers.h"
#include "core/cmcGTex.h"
#include "core/cmcHelpGTex.h"
#include "tests/core/ExpectFatal.h"

namespace {

const char* const Lines[] = {
    "#GI_Sys_AppTitle",     // 0
    "Mavrel",               // 1
    "#GI_Sys_AppTitleRev",  // 2
    "Mavrel Rev.1.0",       // 3
    "",                     // 4
    "#Empty",               // 5
    "",                     // 6
    "after empty",          // 7
    "#List",                // 8
    "l0",                   // 9
    "l1",                   // 10
    "l2",                   // 11
    "l3",                   // 12
    "#",                    // 13
    "#X",                   // 14
    "x0",                   // 15
    "#Later",               // 16
    "later0",               // 17
    "#End_Of_Ovl",          // 18
};
const int LineCount = sizeof Lines / sizeof Lines[0];

class GTexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(db.SetLineArray(Lines, LineCount), 1); }
    cmcGTex db;
};

TEST_F(GTexTest, FirstLineAndLinesPastTheSection)
{
    EXPECT_EQ(db.GetText("GI_Sys_AppTitle"), "Mavrel");
    EXPECT_EQ(db.GetLine("GI_Sys_AppTitle", 1), "#GI_Sys_AppTitleRev");
    EXPECT_EQ(db.GetText("GI_Sys_AppTitleRev"), "Mavrel Rev.1.0");
}

TEST_F(GTexTest, EmptyFirstLineGivesEmptyText)
{
    EXPECT_EQ(db.GetText("Empty"), "");
    EXPECT_EQ(db.GetLine("Empty", 1), "after empty");
}

TEST_F(GTexTest, CursorGoesBackToSectionStartForSmallerLine)
{
    EXPECT_EQ(db.GetLine("List", 3), "l3");
    EXPECT_EQ(db.GetLine("List", 1), "l1");
    EXPECT_EQ(db.GetLine("List", 2), "l2");
    EXPECT_EQ(db.GetLine("List", 0), "l0");
    EXPECT_EQ(db.GetLine("List", 4), "#");
}

// Going back reads from the section's start; going on from there reads one line.
TEST(GTexCursor, ReadsNoMoreLinesThanItMust)
{
    GTexReader db;
    db.SetLineArray(Lines, LineCount);
    EXPECT_EQ(db.GetLine("List", 3), "l3");
    int before = db.LinesRead();
    EXPECT_EQ(db.GetLine("List", 1), "l1");
    EXPECT_EQ(db.LinesRead() - before, 2);
    before = db.LinesRead();
    EXPECT_EQ(db.GetLine("List", 2), "l2");
    EXPECT_EQ(db.LinesRead() - before, 1);
    before = db.LinesRead();
    EXPECT_EQ(db.GetLine("List", 4), "#");
    EXPECT_EQ(db.LinesRead() - before, 2);
    before = db.LinesRead();
    EXPECT_EQ(db.GetLine("List", 4), "#");  // the same line again: from the start
    EXPECT_EQ(db.LinesRead() - before, 5);
}

TEST_F(GTexTest, CursorsSurviveScanningForLaterKeys)
{
    EXPECT_EQ(db.GetLine("List", 0), "l0");
    EXPECT_EQ(db.GetText("Later"), "later0");
    EXPECT_EQ(db.GetLine("List", 1), "l1");
    EXPECT_EQ(db.GetText("GI_Sys_AppTitle"), "Mavrel");
    EXPECT_EQ(db.GetLine("List", 2), "l2");
}

TEST_F(GTexTest, HashAloneIsNoHeaderButHashAndOneByteIs)
{
    EXPECT_EQ(db.GetText("X"), "x0");
    EXPECT_EQ(db.GetLine("List", 5), "#X");
}

TEST_F(GTexTest, KeysCompareExactlyNotByPrefix)
{
    EXPECT_EQ(db.GetText("GI_Sys_AppTitleRev"), "Mavrel Rev.1.0");
    EXPECT_EQ(db.GetText("GI_Sys_AppTitle"), "Mavrel");
    EXPECT_FATAL(db.GetText("GI_Sys_AppTitleR"), "GTEX Error !\nThe index 'GI_Sys_AppTitleR' was not found.");
    EXPECT_FATAL(db.GetText("gi_sys_apptitle"), "GTEX Error !");
}

TEST_F(GTexTest, EndOfOvlIsTheLastSection)
{
    EXPECT_EQ(db.GetText("End_Of_Ovl"), "#End_Of_Ovl");
}

TEST_F(GTexTest, MissingKeyEndsTheProcess)
{
    EXPECT_FATAL(db.GetText("Nope"), "GTEX Error !\nThe index 'Nope' was not found.");
}

TEST_F(GTexTest, SecondAttachIsRefused)
{
    const char* const other[] = {"#GI_Sys_AppTitle", "Other", "#End_Of_Ovl"};
    EXPECT_EQ(db.SetLineArray(other, 3), 0);
    EXPECT_EQ(db.GetText("GI_Sys_AppTitle"), "Mavrel");
}

// Reads past the end used to run off the array, which carries no terminator.
TEST_F(GTexTest, ReadsPastTheLastLineGiveTheClosingHeader)
{
    EXPECT_EQ(db.GetLine("Later", 1), "#End_Of_Ovl");
    EXPECT_EQ(db.GetLine("Later", 2), "#End_Of_Ovl");
    EXPECT_EQ(db.GetLine("Later", 500), "#End_Of_Ovl");
    EXPECT_EQ(db.GetLine("End_Of_Ovl", 7), "#End_Of_Ovl");
    EXPECT_EQ(db.GetLine("Later", 0), "later0");
}

TEST(GTexBounds, NothingAfterTheClosingHeaderIsRead)
{
    const char* const lines[] = {"#A", "a0", "#End_Of_Ovl", "#Hidden", "h0"};
    cmcGTex db;
    db.SetLineArray(lines, 5);
    EXPECT_EQ(db.GetLine("A", 2), "#End_Of_Ovl");
    EXPECT_EQ(db.GetLine("A", 3), "#End_Of_Ovl");
    EXPECT_FATAL(db.GetText("Hidden"), "GTEX Error !");
}

TEST(GTexBounds, ArrayWithoutClosingHeaderStopsAtItsCount)
{
    const char* const lines[] = {"#A", "a0", "a1"};
    cmcGTex db;
    db.SetLineArray(lines, 3);
    EXPECT_EQ(db.GetLine("A", 1), "a1");
    EXPECT_EQ(db.GetLine("A", 2), "#End_Of_Ovl");
    EXPECT_EQ(GetSectionText(db, "A"), "a0\na1");
    EXPECT_FATAL(db.GetText("B"), "GTEX Error !\nThe index 'B' was not found.");
}

TEST(GTexBounds, ReaderWithoutLinesEndsTheProcess)
{
    cmcGTex db;
    EXPECT_FATAL(db.GetText("GI_Sys_AppTitle"), "GTEX Error !\nThe index 'GI_Sys_AppTitle' was not found.");
}

TEST(GTexBounds, LongLineIsCutTo8191Bytes)
{
    std::string longLine(9000, 'z');
    longLine[8190] = 'e';
    const char* const lines[] = {"#Long", longLine.c_str(), "#End_Of_Ovl"};
    cmcGTex db;
    db.SetLineArray(lines, 3);
    std::string text = db.GetText("Long");
    ASSERT_EQ(text.size(), 8191u);
    EXPECT_EQ(text.back(), 'e');
}

// Many sections: the move of a found section to the front must keep the list
// whole, also when the moved node was the tail that the scan appends to.
TEST(GTexMoveToFront, LookupsStayRightAcrossReordering)
{
    std::vector<std::string> storage;
    for (int i = 0; i < 20; ++i) {
        storage.push_back("#S" + std::to_string(i));
        storage.push_back("v" + std::to_string(i));
        storage.push_back("w" + std::to_string(i));
    }
    storage.push_back("#End_Of_Ovl");
    std::vector<const char*> lines;
    for (const auto& s : storage)
        lines.push_back(s.c_str());
    cmcGTex db;
    db.SetLineArray(lines.data(), int(lines.size()));

    EXPECT_EQ(db.GetText("S12"), "v12");  // 13 known, S12 is the tail
    EXPECT_EQ(db.GetText("S12"), "v12");  // position 12: moved to the front
    EXPECT_EQ(db.GetText("S13"), "v13");  // appended behind the new tail
    EXPECT_EQ(db.GetText("S11"), "v11");
    EXPECT_EQ(db.GetLine("S13", 1), "w13");
    for (int i : {0, 19, 5, 13, 12, 18, 1, 11, 0, 17}) {
        std::string key = "S" + std::to_string(i);
        EXPECT_EQ(db.GetText(key), "v" + std::to_string(i)) << key;
        EXPECT_EQ(db.GetLine(key, 1), "w" + std::to_string(i)) << key;
    }
}

// A section found at position 11 or later goes first; 0 to 10 stay, and a
// section the scan has just met is only appended.
TEST(GTexMoveToFront, OnlySectionsFoundBeyondTheEleventhPlaceMove)
{
    std::vector<std::string> storage;
    for (int i = 0; i < 20; ++i) {
        storage.push_back("#S" + std::to_string(i));
        storage.push_back("v" + std::to_string(i));
    }
    storage.push_back("#End_Of_Ovl");
    std::vector<const char*> lines;
    for (const auto& s : storage)
        lines.push_back(s.c_str());
    GTexReader db;
    db.SetLineArray(lines.data(), int(lines.size()));

    EXPECT_EQ(db.GetLine("S14", 0), "v14");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(db.PositionOf("S" + std::to_string(i)), i);
    EXPECT_EQ(db.PositionOf("S15"), -1);

    EXPECT_EQ(db.GetLine("S10", 0), "v10");
    EXPECT_EQ(db.PositionOf("S10"), 10);
    EXPECT_EQ(db.GetLine("S11", 0), "v11");
    EXPECT_EQ(db.PositionOf("S11"), 0);
    EXPECT_EQ(db.PositionOf("S0"), 1);
    EXPECT_EQ(db.PositionOf("S10"), 11);
    EXPECT_EQ(db.PositionOf("S14"), 14);
    EXPECT_EQ(db.GetLine("S14", 0), "v14");  // the tail
    EXPECT_EQ(db.PositionOf("S14"), 0);
    EXPECT_EQ(db.PositionOf("S11"), 1);
    EXPECT_EQ(db.PositionOf("S13"), 14);
    EXPECT_EQ(db.GetLine("S0", 0), "v0");
    EXPECT_EQ(db.PositionOf("S0"), 2);
    EXPECT_EQ(db.GetLine("S16", 0), "v16");
    EXPECT_EQ(db.PositionOf("S15"), 15);
    EXPECT_EQ(db.PositionOf("S16"), 16);
    EXPECT_EQ(db.GetLine("S16", 0), "v16");
    EXPECT_EQ(db.PositionOf("S16"), 0);
    EXPECT_EQ(db.GetLine("S17", 0), "v17");  // appended behind the new tail
    EXPECT_EQ(db.PositionOf("S15"), 16);
    EXPECT_EQ(db.PositionOf("S17"), 17);
}

TEST(HelpGTex, ReadsLikeTheMainDatabase)
{
    const char* const lines[] = {"#T", "CL_A\t1", "#", "#End_Of_Ovl"};
    cmcHelpGTex db;
    EXPECT_EQ(db.SetLineArray(lines, 4), 1);
    EXPECT_EQ(db.SetLineArray(lines, 4), 0);
    EXPECT_EQ(db.GetLine("T", 0), "CL_A\t1");
    EXPECT_EQ(db.GetLine("T", 1), "#");
    EXPECT_FATAL(db.GetLine("U", 0), "GTEX Error !\nThe index 'U' was not found.");
}

}  // namespace
