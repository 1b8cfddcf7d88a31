#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/cmcHash.h"
#include "tests/core/ExpectFatal.h"

namespace {

struct HashCase {
    const char* Key;
    uint32_t Buckets;
    uint32_t Expected;
};

void PrintTo(const HashCase& c, std::ostream* os)
{
    *os << "key of " << std::char_traits<char>::length(c.Key) << " bytes, " << c.Buckets << " buckets";
}

class HashValue : public ::testing::TestWithParam<HashCase> {};

TEST_P(HashValue, MatchesTheFunction)
{
    const HashCase& c = GetParam();
    cmcHash table(c.Buckets);
    EXPECT_EQ(table.Hash(c.Key), c.Expected);
    cmcHash2 table2(c.Buckets);
    EXPECT_EQ(table2.Hash(c.Key), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, HashValue,
                         ::testing::Values(HashCase{"", 1031, 0}, HashCase{"a", 1031, 612},
                                           HashCase{"ca", 1031, 551}, HashCase{"clRed", 101, 8},
                                           HashCase{"\xFF", 1031, 514}));

TEST(Hash, ZeroBucketsMeans1031)
{
    cmcHash table(0);
    EXPECT_EQ(table.GetBucketCount(), 1031u);
    cmcHash2 table2;
    EXPECT_EQ(table2.GetBucketCount(), 1031u);
}

TEST(Hash, FindIsExactAndCaseSensitive)
{
    cmcHash table(101);
    EXPECT_EQ(table.Find("clRed"), nullptr);
    table.Insert("clRed", 0xFF);
    ASSERT_NE(table.Find("clRed"), nullptr);
    EXPECT_EQ(table.Find("clRed")->Value, 0xFF);
    EXPECT_EQ(table.Find("clred"), nullptr);
    EXPECT_EQ(table.Find("clRe"), nullptr);
    EXPECT_EQ(table.Find("clRed "), nullptr);
}

TEST(Hash, KeysOfOneBucketAreAllFoundNewestFirst)
{
    cmcHash table(7);
    std::string first, second;
    for (int i = 0; i < 100 && second.empty(); ++i) {
        std::string key = "k" + std::to_string(i);
        if (first.empty())
            first = key;
        else if (table.Hash(key.c_str()) == table.Hash(first.c_str()))
            second = key;
    }
    ASSERT_FALSE(second.empty());
    table.Insert(first.c_str(), 1);
    table.Insert(second.c_str(), 2);
    auto* newer = table.Find(second.c_str());
    auto* older = table.Find(first.c_str());
    ASSERT_NE(newer, nullptr);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(newer->Value, 2);
    EXPECT_EQ(older->Value, 1);
    EXPECT_EQ(newer->Next, older);
}

TEST(Hash, DoubleByteKeysAreStoredAndFound)
{
    cmcHash2 table;
    int record = 0;
    table.Insert("\x83\x7C\x83\x67", &record);
    ASSERT_NE(table.Find("\x83\x7C\x83\x67"), nullptr);
    EXPECT_EQ(table.Find("\x83\x7C\x83\x67")->Value, &record);
    EXPECT_EQ(table.Find("\x83\x7C"), nullptr);
}

TEST(Hash, InsertingAKeyTwiceEndsTheProcess)
{
    cmcHash table;
    table.Insert("CL_Mch_Freq", 3);
    EXPECT_FATAL(table.Insert("CL_Mch_Freq", 4), "Overlapped Hash table\\.");
    EXPECT_EQ(table.Find("CL_Mch_Freq")->Value, 3);
    cmcHash2 table2;
    table2.Insert("key", nullptr);
    EXPECT_FATAL(table2.Insert("key", nullptr), "Overlapped Hash2 table\\.");
}

}  // namespace
