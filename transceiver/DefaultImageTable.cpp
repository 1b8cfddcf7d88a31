/*
 * Builds the default image as a constant, starting from zeros and filling in records, flags,
 * settings and texts at the offsets of MemoryMap. Two small helpers write integers and text, and
 * MakeTable puts them together. Since this happens in a constant expression, a write past the end
 * of the table stops the build.
 */
#include "transceiver/DefaultImageTable.h"

#include "transceiver/MemoryMap.h"

namespace {

using Table = std::array<uint8_t, DefaultImageTableSize>;

constexpr void PutU32(Table& t, int a, uint32_t v)
{
    // Low byte first: 118000000 is 0x07088980 and is stored as 80 89 08 07.
    for (int i = 0; i < 4; ++i)
        t[a + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr void PutText(Table& t, int a, const char* text)
{
    // The terminating zero is not written, so six characters change six bytes and leave the next
    // one alone.
    for (int i = 0; text[i] != 0; ++i)
        t[a + i] = static_cast<uint8_t>(text[i]);
}

// 118.000 MHz both ways, no WX link, name of six dashes.
constexpr void PutStartRecord(Table& t, int a)
{
    PutU32(t, a + 0, 118000000);
    PutU32(t, a + 4, 118000000);
    PutText(t, a + MemoryMap::NameOffset, "------");
}

constexpr Table MakeTable()
{
    using namespace MemoryMap;
    Table t{};
    for (int c = 0; c < MemoryChannelCount; ++c) {
        // The second channel of each twenty starts in use: 1, 21, 41 and so on. The others keep a
        // record of zeros and differ in the flag byte.
        const bool inUse = c % 20 == 1;
        if (inUse)
            PutStartRecord(t, c * ChannelRecordSize);
        t[ChannelFlags + c] = inUse ? 0x80 : 0xC0;
    }
    for (int n = 0; n < 10; ++n)
        t[WxChannelBytes + n] = 0x80;
    PutStartRecord(t, ReservedRecord);
    constexpr uint8_t reservedTail[16] = {0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                          0x01, 0x01, 0x01, 0x01, 0x00, 0x80, 0x00, 0x00};
    for (int i = 0; i < 16; ++i)
        t[ReservedRecord + 16 + i] = reservedTail[i];
    PutStartRecord(t, TemplateRecord);
    for (int k = 0; k < RecallEntryCount; ++k)
        t[RecallSlots + k] = 0xFF;
    constexpr uint8_t settings[20] = {5, 0, 2, 5, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 9, 1, 1, 1, 1};
    for (int i = 0; i < 20; ++i)
        t[CommonSettings + i] = settings[i];
    for (int b = 0; b < BankCount; ++b)
        PutText(t, BankNames + BankNameSize * b, "------");
    PutText(t, Comment, "                ");
    PutText(t, OpeningText, " ZELK ");
    PutText(t, ModelIdText, "46380001");
    return t;
}

}  // namespace

// constinit guarantees that the table is ready before any code runs, so other static initialisers
// may read it.
constinit const Table DefaultImageTable = MakeTable();
