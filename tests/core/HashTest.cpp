/*
 * Checks two string-keyed hash tables, cmcHash with integer values and cmcHash2 with pointer
 * values. The cases pin the hash value of given keys, the default bucket count and exact key
 * comparison within a shared bucket. They also pin the order of a bucket's chain and the fatal
 * error on a repeated key. That last check runs the first table in a child process, because the
 * error ends the process.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "core/cmcHash.h"
#include "platform/Fatal.h"
#include "platform/Timer.h"
#include "tests/core/ExpectFatal.h"

namespace {

struct HashCase {
    const char* Key;
    uint32_t Buckets;
    uint32_t Expected;
};

// googletest calls this to name a failing case. It shows the key's length, so the 0xFF key puts no
// raw byte in the output.
void PrintTo(const HashCase& c, std::ostream* os)
{
    *os << "key of " << std::char_traits<char>::length(c.Key) << " bytes, " << c.Buckets << " buckets";
}

class HashValue : public ::testing::TestWithParam<HashCase> {};

// Both table classes must give the same bucket number for a key, so a change to one hash function
// has to be made in the other.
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
    MessageBoxScript::Begin();  // a Find that mistakes a key ends the run at the insert, not in a box
    cmcHash table(101);
    EXPECT_EQ(table.Find("clRed"), nullptr);
    table.Insert("clRed", 0xFF);
    ASSERT_NE(table.Find("clRed"), nullptr);
    EXPECT_EQ(table.Find("clRed")->Value, 0xFF);
    EXPECT_EQ(table.Find("clred"), nullptr);
    EXPECT_EQ(table.Find("clRe"), nullptr);
    EXPECT_EQ(table.Find("clRed "), nullptr);

    // Near misses in the same bucket: a longer and a shorter key with the same
    // start, and the same letters in another case.
    const char* const bucket[] = {"clRed", "clReq", "clRedQ", "clDkGray", "clRedD", "CldkGRaY"};
    // The checks below mean something only while these keys share a bucket. With another hash or
    // bucket count Find could miss a key without comparing it, so this stops the test first.
    for (const char* key : bucket)
        ASSERT_EQ(table.Hash(key), table.Hash("clRed")) << key;
    table.Insert("clReq", 2);
    table.Insert("clRedQ", 3);
    table.Insert("clDkGray", 4);
    const std::pair<const char*, int32_t> found[] = {{"clRed", 0xFF}, {"clReq", 2}, {"clRedQ", 3}, {"clDkGray", 4}};
    for (const auto& [key, value] : found) {
        ASSERT_NE(table.Find(key), nullptr) << key;
        EXPECT_STREQ(table.Find(key)->Key, key);
        EXPECT_EQ(table.Find(key)->Value, value) << key;
    }
    // These two share the bucket but were not inserted, so Find must walk the whole chain and
    // reject every key in it.
    EXPECT_EQ(table.Find("clRedD"), nullptr);
    EXPECT_EQ(table.Find("CldkGRaY"), nullptr);
    EXPECT_EQ(table.Find("clRedQ "), nullptr);
    MessageBoxScript::End();
}

TEST(Hash, KeysOfOneBucketAreAllFoundNewestFirst)
{
    cmcHash table(7);
    std::string first, second;
    // Looks for a later key that falls in the bucket of "k0". With 7 buckets one is expected soon;
    // the limit of 100 ends the search if none comes, and the assertion below reports it.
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
    // The table holds just these two keys, so the link from the second to the first shows that
    // Insert puts a new node at the head of the chain.
    EXPECT_EQ(newer->Next, older);
}

TEST(Hash, DoubleByteKeysAreStoredAndFound)
{
    cmcHash2 table;
    int record = 0;
    table.Insert("\x83\x7C\x83\x67", &record);
    ASSERT_NE(table.Find("\x83\x7C\x83\x67"), nullptr);
    EXPECT_EQ(table.Find("\x83\x7C\x83\x67")->Value, &record);
    // The first character alone is a prefix of the stored key and must not match.
    EXPECT_EQ(table.Find("\x83\x7C"), nullptr);
}

TEST(Hash, InsertingAKeyTwiceEndsTheProcess)
{
    // The table is looked at inside the dying process: a second fatal error
    // from a timer in the real error box's loop reports what the table holds then.
    EXPECT_EXIT(
        {
            SetFatalBoxScripted(false);
            MessageBoxScript::End();
            cmcHash table;
            table.Insert("CL_Mch_Freq", 3);
            TTimer probe;
            probe.SetInterval(10);
            probe.OnTimer = [&table] {
                // Expects the node of the first insert, still with value 3. A replaced value or a
                // second node in the bucket would change the text and fail the pattern below.
                auto* node = table.Find("CL_Mch_Freq");
                std::string state = node ? "value " + std::to_string(node->Value) : std::string("no key");
                if (node && node->Next)
                    state += ", more keys in the bucket";
                FatalAppError(state.c_str());
            };
            table.Insert("CL_Mch_Freq", 4);
        },
        ::testing::ExitedWithCode(3), "Overlapped Hash table\\..*\nvalue 3\n");
    cmcHash2 table2;
    // A null value still makes the key present, so the second insert is a duplicate.
    table2.Insert("key", nullptr);
    EXPECT_FATAL(table2.Insert("key", nullptr), "Overlapped Hash2 table\\.");
}

}  // namespace
