#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "tests/environ/EnvironTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
    const char* stored;  // null: no stored keyword
    std::vector<std::string> arguments;
    int enabled;
};

class AdjustKeyword : public EnvironTest, public ::testing::WithParamInterface<KeywordCase> {};

}  // namespace

TEST_P(AdjustKeyword, OnlyTheWholeArgumentInItsOwnCapitalsEnablesAdjustMode)
{
    const KeywordCase& c = GetParam();
    if (c.stored)
        StoreAll({}, {{"Setup/Adjust Keyword", c.stored}});
    else
        StoreAll();
    ScopedArguments arguments(c.arguments);
    auto e = Make();
    ASSERT_EQ(e->SplitterV, 321) << "the stored settings loaded";
    EXPECT_EQ(e->AdjustEnabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AdjustKeyword,
    ::testing::Values(KeywordCase{nullptr, {"/usr/bin/mavrel", "KV-5083TrimOnGoing"}, 1},
                      KeywordCase{nullptr, {"KV-5083TrimOnGoing"}, 1},
                      KeywordCase{nullptr, {"/usr/bin/mavrel", "kv-5083trimongoing"}, 0},
                      KeywordCase{nullptr, {"/usr/bin/mavrel", "KV-5083TrimOnGoingX"}, 0},
                      KeywordCase{nullptr, {"/usr/bin/mavrel", "-KV-5083TrimOnGoing"}, 0},
                      KeywordCase{nullptr, {"/usr/bin/mavrel"}, 0},
                      KeywordCase{"KV-5083TrimOnGoing", {"/usr/bin/mavrel", "/expert", "KV-5083TrimOnGoing"}, 1},
                      KeywordCase{"Service 7", {"/usr/bin/mavrel", "Service 7"}, 1},
                      KeywordCase{"Service 7", {"/usr/bin/mavrel", "KV-5083TrimOnGoing"}, 0},
                      KeywordCase{"", {"/usr/bin/mavrel", ""}, 0}));

TEST_F(EnvironTest, TheAdjustKeywordIsWrittenBackAtExit)
{
    StoreAll({}, {{"Setup/Adjust Keyword", "Service 7"}});
    Make().reset();
    EXPECT_EQ(StoredString("Setup/Adjust Keyword"), "Service 7");
}

TEST_F(EnvironTest, SettingsWithoutAKeywordGetTheUsualOne)
{
    StoreAll();
    auto e = Make();
    EXPECT_EQ(e->AdjustKeyword, "KV-5083TrimOnGoing");
    e.reset();
    EXPECT_EQ(StoredString("Setup/Adjust Keyword"), "KV-5083TrimOnGoing");
}

TEST_F(EnvironTest, TheAdjustCodeIsKeptInTheSettingsWithTheBuiltInOneAsDefault)
{
    StoreAll();
    auto e = Make();
    EXPECT_EQ(e->AdjustCode, "5A4B41444A303538335452494D01");
    e.reset();
    EXPECT_EQ(StoredString("Setup/Adjust Code"), "5A4B41444A303538335452494D01");

    StoreAll({}, {{"Setup/Adjust Code", "00112233445566778899AABBCCDD"}});
    e = Make();
    EXPECT_EQ(e->AdjustCode, "00112233445566778899AABBCCDD");
    e.reset();
    EXPECT_EQ(StoredString("Setup/Adjust Code"), "00112233445566778899AABBCCDD");
}
