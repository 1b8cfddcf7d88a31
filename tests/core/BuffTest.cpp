#include <gtest/gtest.h>

#include <cstring>

#include "core/cmcBuff.h"
#include "tests/core/ExpectFatal.h"

namespace {

TEST(Buff, NewBufferIsEmptyAndPopGivesMinusOne)
{
    cmcBuff buffer;
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 1);
    EXPECT_EQ(buffer.PopFront(), -1);
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 1);
}

TEST(Buff, GrowsByAQuarterOfItsLength)
{
    cmcBuff buffer;
    buffer.PushBack(1);
    EXPECT_EQ(buffer.GetCapacity(), 1);  // fits the first block
    buffer.PushBack(2);
    EXPECT_EQ(buffer.GetCapacity(), 2);
    buffer.Clear();
    buffer.AppendFill(7, 100);
    buffer.Compact();
    EXPECT_EQ(buffer.GetCapacity(), 100);
    buffer.Add(0x1FF);  // low 8 bits
    EXPECT_EQ(buffer.GetCapacity(), 126);
    EXPECT_EQ(buffer.GetLength(), 101);
    EXPECT_EQ(*buffer.At(100), 0xFF);
    EXPECT_EQ(*buffer.At(99), 7);
}

TEST(Buff, FifoOf5000BytesComesBackInOrderAcrossTheCompaction)
{
    cmcBuff buffer;
    for (int i = 0; i < 5000; ++i)
        buffer.PushBack(static_cast<uint8_t>(i * 7));
    int capacityBefore = 0;
    for (int i = 0; i < 5000; ++i) {
        if (i == 4096)
            capacityBefore = buffer.GetCapacity();
        ASSERT_EQ(buffer.PopFront(), static_cast<uint8_t>(i * 7)) << i;
        if (i == 4096) {
            // The 4097th pop moved the rest into a block of its own size.
            EXPECT_EQ(buffer.GetCapacity(), buffer.GetLength());
            EXPECT_LT(buffer.GetCapacity(), capacityBefore);
        }
    }
    EXPECT_EQ(buffer.PopFront(), -1);
}

TEST(Buff, ByteFFPopsAs255)
{
    cmcBuff buffer;
    buffer.PushBack(0xFF);
    EXPECT_EQ(buffer.PopFront(), 255);
}

TEST(Buff, AtTestsItsBounds)
{
    cmcBuff buffer;
    buffer.AppendBytes("abc", 3);
    EXPECT_EQ(*buffer.At(2), 'c');
    EXPECT_FATAL(buffer.At(3), "Out of cmcBuff element !");
    EXPECT_FATAL(buffer.At(-1), "Out of cmcBuff element !");
    cmcBuff empty;
    EXPECT_FATAL(empty.At(0), "Out of cmcBuff element !");
}

TEST(Buff, ShrinkKeepsTheBlockAndCompactFitsIt)
{
    cmcBuff buffer;
    buffer.AppendFill(1, 50);
    int capacity = buffer.GetCapacity();
    buffer.SetLength(10);
    EXPECT_EQ(buffer.GetCapacity(), capacity);
    buffer.Compact();
    EXPECT_EQ(buffer.GetCapacity(), 10);
    buffer.SetLength(0);
    buffer.Compact();
    EXPECT_EQ(buffer.GetCapacity(), 1);
    EXPECT_EQ(buffer.GetLength(), 0);
}

TEST(Buff, GrownBytesFromAReallocationAreZero)
{
    cmcBuff buffer;
    buffer.AppendBytes("xy", 2);
    buffer.SetLength(40);
    for (int i = 2; i < 40; ++i)
        ASSERT_EQ(*buffer.At(i), 0) << i;
}

TEST(Buff, CopiesOwnTheirBlock)
{
    cmcBuff a;
    a.AppendBytes("hello", 5);
    cmcBuff b(a);
    *a.At(0) = 'J';
    EXPECT_EQ(std::memcmp(b.Data(), "hello", 5), 0);
    cmcBuff c;
    c = a;
    c.Append(b);
    ASSERT_EQ(c.GetLength(), 10);
    EXPECT_EQ(std::memcmp(c.Data(), "Jellohello", 10), 0);
    c = c;
    EXPECT_EQ(c.GetLength(), 10);
}

TEST(Buff, AppendingItsOwnContentSurvivesTheReallocation)
{
    cmcBuff buffer;
    buffer.AppendBytes("abcd", 4);
    buffer.Compact();
    buffer.Append(buffer);
    ASSERT_EQ(buffer.GetLength(), 8);
    EXPECT_EQ(std::memcmp(buffer.Data(), "abcdabcd", 8), 0);
    buffer.PopFront();
    buffer.AssignBytes(buffer.Data() + 2, 3);
    ASSERT_EQ(buffer.GetLength(), 3);
    EXPECT_EQ(std::memcmp(buffer.Data(), "dab", 3), 0);
}

}  // namespace
