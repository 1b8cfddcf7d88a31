/*
 * Checks the list of recent files, first as loaded from stored settings, then on its own with
 * small capacities, and last through a save. The rules it pins down are that an equal name is
 * moved and not doubled, that capitals count, and that the capacity holds at either end. The tests
 * on a stored list use the EnvironTest fixture; the others need no settings.
 */
#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "tests/environ/EnvironTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads through Count and FullName, as the program would, so a list longer than its capacity is
// trimmed before the first name is taken.
std::vector<std::string> Entries(cmcRecent& recent)
{
    std::vector<std::string> entries;
    for (int i = 0; i < recent.Count(); ++i)
        entries.push_back(recent.FullName(i));
    return entries;
}

using Names = std::vector<std::string>;

}  // namespace

TEST_F(EnvironTest, RecentListLoadsInOrderWithEqualNamesAndEmptiesCollapsed)
{
    // Loading behaves like adding each value at the end: the second a.zcf removes the first and
    // lands behind b.zcf. The empty values of slots 1 and 5 to 9 are equal names too, so one of
    // them is left, in last place.
    StoreAll({}, {{"Recent File List/Recent0", "/home/me/a.zcf"},
                  {"Recent File List/Recent1", ""},
                  {"Recent File List/Recent2", "/home/me/b.zcf"},
                  {"Recent File List/Recent3", "/home/me/a.zcf"},
                  {"Recent File List/Recent4", "/home/me/A.zcf"}});
    auto e = Make();
    EXPECT_EQ(Entries(*e->Recent), (Names{"/home/me/b.zcf", "/home/me/a.zcf", "/home/me/A.zcf", ""}))
        << "names differing only in case are two files";
    EXPECT_EQ(e->Recent->Count(), 4);
}

TEST_F(EnvironTest, RecentListOfTenNamesLoadsWhole)
{
    std::map<std::string, std::string> stored;
    Names expected;
    for (int i = 0; i < 10; ++i) {
        std::string name = "/data/f" + std::to_string(i) + ".zcf";
        stored["Recent File List/Recent" + std::to_string(i)] = name;
        expected.push_back(name);
    }
    // Overrides all ten slots, so no empty value is left to collapse and the stored order must
    // come back unchanged.
    StoreAll({}, stored);
    auto e = Make();
    EXPECT_EQ(Entries(*e->Recent), expected);
}

TEST(RecentList, AddToTopMovesAnEqualNameFirstAndKeepsOtherCapitals)
{
    cmcRecent recent(10);
    recent.AddToTop("/d/a.zcf");
    recent.AddToTop("/d/b.zcf");
    recent.AddToTop("/d/A.zcf");
    EXPECT_EQ(Entries(recent), (Names{"/d/A.zcf", "/d/b.zcf", "/d/a.zcf"}));
    recent.AddToTop("/d/a.zcf");
    EXPECT_EQ(Entries(recent), (Names{"/d/a.zcf", "/d/A.zcf", "/d/b.zcf"}));
}

TEST(RecentList, AnEleventhNameDropsTheLast)
{
    cmcRecent recent(10);
    // Adds f0 to f10, eleven names for ten places: the newest, f10, is first, and f0 has fallen
    // off the end.
    for (int i = 0; i < 11; ++i)
        recent.AddToTop("/d/f" + std::to_string(i));
    ASSERT_EQ(recent.Count(), 10);
    EXPECT_EQ(recent.FullName(0), "/d/f10");
    EXPECT_EQ(recent.FullName(9), "/d/f1");

    cmcRecent atEnd(3);
    for (const char* name : {"a", "b", "c", "d"})
        atEnd.AddToEnd(name);
    EXPECT_EQ(Entries(atEnd), (Names{"a", "b", "c"})) << "a full list takes no more at its end";
    // An equal name is taken out before the room is checked, so a full list still accepts it and
    // moves it to the end.
    atEnd.AddToEnd("a");
    EXPECT_EQ(Entries(atEnd), (Names{"b", "c", "a"}));
}

TEST(RecentList, CountTrimsToACapacityLoweredLater)
{
    cmcRecent recent(10);
    for (const char* name : {"a", "b", "c", "d"})
        recent.AddToEnd(name);
    // Lowering the capacity is a plain assignment; the call of Count cuts the list down to it.
    recent.MaxCount = 2;
    EXPECT_EQ(recent.Count(), 2);
    EXPECT_EQ(Entries(recent), (Names{"a", "b"}));
}

TEST(RecentList, RemoveEqualAndClear)
{
    cmcRecent recent(10);
    // Filled directly, as the add methods would not let equal names in.
    recent.List = {"x", "y", "x", "X", "x"};
    recent.RemoveEqual("x");
    EXPECT_EQ(recent.List, (Names{"y", "X"}));
    recent.Clear();
    EXPECT_EQ(recent.Count(), 0);
    // An index outside the list gives an empty name.
    EXPECT_EQ(recent.FullName(0), "");
}

struct DisplayCase {
    int index;
    const char* folder;
    const char* expected;
};

// The folder is cut off only if it is exactly the file's own, with or without a closing slash.
// Another spelling in capitals or a parent folder leaves the full name, and an index of 3 or -1
// gives an empty text.
class RecentDisplayName : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(RecentDisplayName, BareNameOnlyInTheGivenFolder)
{
    cmcRecent recent(10);
    recent.AddToEnd("/home/me/radio/one.zcf");
    recent.AddToEnd("/top.zcf");
    recent.AddToEnd("plain.zcf");
    const DisplayCase& c = GetParam();
    EXPECT_EQ(recent.DisplayName(c.index, c.folder), c.expected) << c.index << " in " << c.folder;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RecentDisplayName,
    ::testing::Values(DisplayCase{0, "/home/me/radio", "one.zcf"}, DisplayCase{0, "/home/me/radio/", "one.zcf"},
                      DisplayCase{0, "/home/me/Radio", "/home/me/radio/one.zcf"},
                      DisplayCase{0, "/home/me", "/home/me/radio/one.zcf"},
                      DisplayCase{0, "", "/home/me/radio/one.zcf"}, DisplayCase{1, "/", "top.zcf"},
                      DisplayCase{1, "", "/top.zcf"}, DisplayCase{2, "", "plain.zcf"},
                      DisplayCase{3, "/home/me/radio", ""}, DisplayCase{-1, "", ""}));

TEST_F(EnvironTest, AFileInTheRootFolderIsSavedWithItsFolder)
{
    {
        auto e = Make();
        // The inner scope ends the environment, which saves the list before it is read back.
        e->Recent->AddToTop("/top.zcf");
    }
    EXPECT_EQ(StoredString("Recent File List/Recent0"), "/top.zcf");
}
