/*
 * Checks the EEPROM image buffer, the address range lists and the table of default bytes. The
 * image tests size, copy, compare and access images, mainly at the edges of an 8208-byte block.
 * The range tests turn a list into a map of covered addresses, so that read, write and expert
 * write can be compared address by address, and then pin the exact bounds. The table tests check
 * the defaults twice: byte for byte against a table assembled here, and field by field against
 * literal values.
 */
#include "transceiver/DefaultImageTable.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

TEST(cmcEeprom, SetSizeToTheSameSizeKeepsTheBlockAndZeroesIt)
{
    cmcEeprom image;
    image.SetSize(8208);
    uint8_t* cached = image.GetData();
    // A value other than zero, so the zeroes read back below must come from the second SetSize.
    image.Fill(0xA5);
    image.SetSize(8208);
    EXPECT_EQ(image.GetData(), cached);
    for (int a = 0; a < 8208; ++a)
        ASSERT_EQ(image.GetByte(a), 0) << a;
}

TEST(cmcEeprom, AssignBetweenEqualSizesKeepsTheBlock)
{
    cmcEeprom a, b;
    a.SetSize(8208);
    b.SetSize(8208);
    b.SetByte(100, 7);
    // With equal sizes Assign copies into the block that is already there, so a pointer taken
    // earlier still points at the image.
    uint8_t* cached = a.GetData();
    a.Assign(b);
    EXPECT_EQ(a.GetData(), cached);
    EXPECT_EQ(a.GetByte(100), 7);
    EXPECT_TRUE(a.IsEqual(b));
    // 8207 is the last address of 8208 bytes; a comparison that stopped short of the end would
    // miss this change.
    a.SetByte(8207, 1);
    EXPECT_TRUE(a.Differs(b));
}

TEST(cmcEeprom, EmptyImages)
{
    cmcEeprom empty, other;
    other.SetSize(16);
    // Assigning an image that was never given a size takes the 16 bytes away again: size 0 and a
    // null data pointer.
    other.Assign(empty);
    EXPECT_EQ(other.GetSize(), 0);
    EXPECT_EQ(other.GetData(), nullptr);
    EXPECT_TRUE(other.IsEqual(empty));
    other.Fill(1); // nothing to fill
    // A negative size counts as 0, which leaves even address 0 outside the image.
    other.SetSize(-5);
    EXPECT_EQ(other.GetSize(), 0);
    EXPECT_FALSE(other.IsValidAddress(0));
}

TEST(cmcEeprom, BlockCopiesAreAllOrNothing)
{
    cmcEeprom image;
    image.SetSize(8208);
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 8200 + 8 = 8208, so this block ends exactly with the image and is written whole.
    image.Write(8200, eight, 8);
    EXPECT_EQ(image.GetByte(8200), 1);
    EXPECT_EQ(image.GetByte(8207), 8);

    // Clears the bytes just written, so that whatever the refused writes let through would show up
    // as a value other than zero.
    image.SetSize(8208);
    // 8201 + 8 = 8209 is one too many: the seven bytes that would fit are not written either.
    image.Write(8201, eight, 8);
    image.Write(-1, eight, 8);
    image.Write(0, eight, 0);
    for (int a = 0; a < 8208; ++a)
        ASSERT_EQ(image.GetByte(a), 0) << a;

    // The nines mark the buffer as untouched: a refused read must leave them, while the read at
    // 8200 that fits replaces them with zeroes.
    uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    image.Read(0, out, 0);
    image.Read(8201, out, 8);
    EXPECT_EQ(out[0], 9);
    image.Read(8200, out, 8);
    EXPECT_EQ(out[0], 0);
}

TEST(cmcEepromDeathTest, ByteAccessOutsideTheImageIsFatal)
{
    MessageBoxScript::Begin();
    cmcEeprom image;
    image.SetSize(8208);
    // EXPECT_EXIT runs the call in a child process, so the test goes on after the fatal exit. The
    // parentheses are escaped because the message is matched as a regular expression.
    EXPECT_EXIT(image.GetByte(8208), ::testing::ExitedWithCode(3), "Out of EEPROM image address \\(GetByte\\)\\.");
    EXPECT_EXIT(image.GetByte(-1), ::testing::ExitedWithCode(3), "Out of EEPROM image address \\(GetByte\\)\\.");
    EXPECT_EXIT(image.SetByte(8208, 0), ::testing::ExitedWithCode(3), "Out of EEPROM image address \\(SetByte\\)\\.");
    MessageBoxScript::End();
}

namespace {

std::vector<bool> Covered(const datAddrRange* ranges)
{
    // One flag for each address from 0 to 0x200F (8208 in all). A list that reached further would
    // index past the vector.
    std::vector<bool> covered(0x2010, false);
    for (const datAddrRange* r = ranges; !r->IsEnd(); ++r)
        for (int a = r->First; a <= r->Last; ++a)
            covered[a] = true;
    return covered;
}

int Count(const datAddrRange* ranges)
{
    int n = 0;
    // Counts the entries before the end marker; a list without one would be read past its end.
    while (!ranges[n].IsEnd())
        ++n;
    return n;
}

}  // namespace

TEST(AddressRanges, WritesStayInsideTheRead)
{
    EXPECT_EQ(Count(ReadRanges), 1);
    EXPECT_EQ(Count(WriteRanges), 11);
    EXPECT_EQ(Count(ExpertWriteRanges), 12);
    EXPECT_EQ(Count(FileRanges), 1);
    const auto read = Covered(ReadRanges);
    const auto write = Covered(WriteRanges);
    const auto expert = Covered(ExpertWriteRanges);
    // Plain writes must lie within expert writes, and both within the read, so that whatever is
    // written has been read before.
    for (int a = 0; a < 0x2010; ++a) {
        if (write[a] || expert[a]) {
            ASSERT_TRUE(read[a]) << a;
        }
        if (write[a]) {
            ASSERT_TRUE(expert[a]) << a;
        }
    }
    // Read but never written.
    for (int a : {0xFBE, 0xD9A, 0xD9F, 0xE9C, 0xF9F, 0xFBF})
        EXPECT_TRUE(read[a] && !expert[a]) << a;
    // Only the expert write sends the expert settings and the opening text.
    for (int a : {0xE45, 0xE53, 0xFB0, 0xFB5})
        EXPECT_TRUE(expert[a] && !write[a]) << a;
    // 0xE44 is the last settings byte of the plain write; the expert write carries on from 0xE45.
    EXPECT_TRUE(write[0xE44]);
    EXPECT_FALSE(read[0xFC0]);
    EXPECT_TRUE(Covered(FileRanges)[0xFFF]);
    EXPECT_FALSE(Covered(FileRanges)[0x1000]);
}

namespace {

// Expected holds first and last addresses, both inclusive, in list order and without the end
// marker.
struct RangeListCase {
    const char* Name;
    const datAddrRange* Ranges;
    std::vector<std::pair<int32_t, int32_t>> Expected;
};

}  // namespace

TEST(AddressRanges, EveryRangeHasItsFirstAndLastAddress)
{
    const RangeListCase lists[] = {
        {"read", ReadRanges, {{0x000, 0xFBF}}},
        {"write", WriteRanges,
         {{0x000, 0xC7F}, {0xC80, 0xD4F}, {0xD50, 0xD5F}, {0xD60, 0xD7F}, {0xD80, 0xD8F}, {0xD90, 0xD99},
          {0xDA0, 0xE3F}, {0xE40, 0xE44}, {0xE60, 0xE9B}, {0xFA0, 0xFAF}, {0xFB6, 0xFBD}}},
        {"expert write", ExpertWriteRanges,
         {{0x000, 0xC7F}, {0xC80, 0xD4F}, {0xD50, 0xD5F}, {0xD60, 0xD7F}, {0xD80, 0xD8F}, {0xD90, 0xD99},
          {0xDA0, 0xE3F}, {0xE40, 0xE5F}, {0xE60, 0xE9B}, {0xFA0, 0xFAF}, {0xFB0, 0xFB5}, {0xFB6, 0xFBD}}},
        {"file", FileRanges, {{0x000, 0xFFF}}},
    };
    for (const RangeListCase& list : lists) {
        std::vector<std::pair<int32_t, int32_t>> ranges;
        // Declared outside the loop because n is used once more afterwards, as the index of the
        // end marker.
        int n = 0;
        for (; !list.Ranges[n].IsEnd(); ++n)
            ranges.emplace_back(list.Ranges[n].First, list.Ranges[n].Last);
        EXPECT_EQ(ranges, list.Expected) << list.Name;
        // The end marker is {1, 0}: its first address lies above its last, which no real range
        // has.
        EXPECT_EQ(list.Ranges[n].First, 1) << list.Name;
        EXPECT_EQ(list.Ranges[n].Last, 0) << list.Name;
    }
}

namespace {

// The default table written out from the memory map, row by row.
std::vector<uint8_t> MapDefaults()
{
    // Starts out as zeroes, so the gaps that nothing below fills are expected to be 0.
    std::vector<uint8_t> t(0xFC0, 0);
    // Copies without a bounds check, so address + n must stay within 0xFC0. The last call ends at
    // 0xFB6 + 8 = 0xFBE.
    auto put = [&t](int address, const void* bytes, int n) {
        std::memcpy(t.data() + address, bytes, size_t(n));
    };
    // TX = RX = 118000000 Hz, bytes 8 and 9 zero, name "------".
    const uint8_t record[16] = {0x80, 0x89, 0x08, 0x07, 0x80, 0x89, 0x08, 0x07, 0, 0, '-', '-', '-', '-', '-', '-'};
    // Records 1, 21, 41 up to 181 are in use. Record 21, for example, lies at 16 * 21 = 0x150 and
    // has its flag byte at 0xC80 + 21 = 0xC95.
    for (int c = 0; c < 200; ++c) {
        const bool inUse = c % 20 == 1;
        if (inUse)
            put(16 * c, record, 16);
        t[size_t(0xC80 + c)] = inUse ? 0x80 : 0xC0;
    }
    for (int n = 0; n < 10; ++n)
        t[size_t(0xD50 + n)] = 0x80;
    put(0xD60, record, 16);
    const uint8_t tail[16] = {0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                              0x01, 0x01, 0x01, 0x01, 0x00, 0x80, 0x00, 0x00};
    put(0xD70, tail, 16);
    put(0xD80, record, 16);
    for (int k = 0; k < 10; ++k)
        t[size_t(0xD90 + k)] = 0xFF;
    const uint8_t settings[20] = {5, 0, 2, 5, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 9, 1, 1, 1, 1};
    put(0xE40, settings, 20);
    // Ten names of six characters, with no terminating zero, fill 0xE60 to 0xE9B.
    for (int b = 0; b < 10; ++b)
        put(0xE60 + 6 * b, "------", 6);
    put(0xFA0, "                ", 16);
    put(0xFB0, " ZELK ", 6);
    put(0xFB6, "46380001", 8);
    return t;
}

}  // namespace

TEST(DefaultImageTable, EveryByteIsTheMemoryMapsDefault)
{
    const std::vector<uint8_t> expected = MapDefaults();
    ASSERT_EQ(DefaultImageTable.size(), expected.size());
    int differing = 0;
    // Counts each difference but reports just the first five, so a shifted table does not flood
    // the output. The size check above keeps the index in range.
    for (size_t a = 0; a < expected.size(); ++a)
        if (DefaultImageTable[a] != expected[a] && ++differing <= 5)
            ADD_FAILURE() << "address 0x" << std::hex << a << " holds 0x" << int(DefaultImageTable[a]) << ", not 0x"
                          << int(expected[a]);
    EXPECT_EQ(differing, 0);
}

TEST(DefaultImageTable, HoldsTheDefaultsOfTheMemoryMap)
{
    const auto& t = DefaultImageTable;
    int used = 0;
    for (int c = 0; c < 200; ++c) {
        const bool inUse = c % 20 == 1;
        used += inUse;
        EXPECT_EQ(t[0xC80 + c], inUse ? 0x80 : 0xC0) << c;
        const uint8_t* rec = t.data() + 16 * c;
        if (inUse) {
            // 118000000 = 0x07088980, little-endian, both ways.
            const uint8_t freq[4] = {0x80, 0x89, 0x08, 0x07};
            EXPECT_EQ(std::memcmp(rec, freq, 4), 0);
            EXPECT_EQ(std::memcmp(rec + 4, freq, 4), 0);
            EXPECT_EQ(rec[8], 0);
            EXPECT_EQ(rec[9], 0);
            EXPECT_EQ(std::memcmp(rec + 10, "------", 6), 0);
        } else {
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(rec[i], 0) << c;
        }
    }
    EXPECT_EQ(used, 10);
    // The records at 0xD60 and 0xD80 must equal record 1, which starts at byte 16 and was checked
    // in the loop.
    EXPECT_EQ(std::memcmp(t.data() + 0xD60, t.data() + 16, 16), 0);
    EXPECT_EQ(std::memcmp(t.data() + 0xD80, t.data() + 16, 16), 0);
    const uint8_t tail[16] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0x80, 0, 0};
    EXPECT_EQ(std::memcmp(t.data() + 0xD70, tail, 16), 0);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(t[0xD50 + k], 0x80);
        EXPECT_EQ(t[0xD90 + k], 0xFF);
        EXPECT_EQ(std::memcmp(t.data() + 0xE60 + 6 * k, "------", 6), 0);
    }
    for (int a = 0xDA0; a <= 0xE3F; ++a)
        ASSERT_EQ(t[a], 0);
    const uint8_t settings[20] = {5, 0, 2, 5, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 9, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(t.data() + 0xE40, settings, 20), 0);
    EXPECT_EQ(std::memcmp(t.data() + 0xFA0, "                ", 16), 0);
    // Fourteen bytes in one go: the opening text at 0xFB0 and, right behind it, the digits at
    // 0xFB6.
    EXPECT_EQ(std::memcmp(t.data() + 0xFB0, " ZELK 46380001", 14), 0);
    EXPECT_EQ(t[0xFBE], 0);
    EXPECT_EQ(t[0xFBF], 0);
    // Addresses in the gaps, such as 0xD48, the first one after the 200 flag bytes (0xC80 + 200),
    // and 0xE54, the first after the 20 settings.
    for (int a : {0xD48, 0xD4F, 0xD5A, 0xD5F, 0xD9A, 0xE54, 0xE5F, 0xE9C, 0xF9F})
        EXPECT_EQ(t[a], 0) << a;
}
