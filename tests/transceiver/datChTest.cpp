/*
 * Loads channel records from raw image bytes and checks the decoded fields, then goes the other
 * way: it changes fields, stores the record and inspects the bytes. Each test gets its own image,
 * and the record is built on that image's data pointer, so bytes set between two loads are seen by
 * the second. Stores follow a load and start from the fields it left. The cases cover memory
 * channels, a recall channel, the template and the kind that has no record.
 */
#include "transceiver/datCh.h"

#include "TransceiverTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ChannelRecord : public ::testing::Test {
protected:
    void SetUp() override { Image.SetSize(MemoryMap::ImageCapacity); }

    // No range check here: the address must lie below the size given in SetUp.
    uint8_t& Byte(int32_t a) { return Image.GetData()[a]; }

    cmcEeprom Image;
};

}  // namespace

TEST_F(ChannelRecord, EmptyMemoryChannelHasNoWxLinkButKeepsItsName)
{
    // Flag byte of channel 5. Bit 0x40 marks the channel empty and 0x80 carries Tag, so both can
    // be set together.
    Byte(0xC80 + 5) = 0x40 | 0x80;
    Byte(16 * 5 + 8) = 3;
    // Channel 5's record starts at 16 * 5 = 80. In its byte 9, 0x80 says that byte 8 holds a WX
    // link, 0x40 is TxInhibit and 0x20 is Dup.
    Byte(16 * 5 + 9) = 0x80 | 0x40 | 0x20;
    PutText(Image, 16 * 5 + 10, "TOWER1");
    PutU32(Image, 16 * 5 + 0, 120000000);
    PutU32(Image, 16 * 5 + 4, 121500000);

    datCh r(Image.GetData());
    r.Load(DK_Channel, 5);
    EXPECT_FALSE(r.InUse());
    // Byte 8 holds 3 and its link bit is set, yet an empty channel reports 255, meaning no link.
    EXPECT_EQ(r.WxCh, 255u);
    EXPECT_STREQ(r.Name, "TOWER1");
    EXPECT_EQ(r.Freq, 121500000u);
    EXPECT_EQ(r.FreqT, 120000000u);
    EXPECT_EQ(r.TxInhibit, 1);
    EXPECT_EQ(r.Dup, 1);
    EXPECT_EQ(r.Tag, 1);
}

TEST_F(ChannelRecord, UsedMemoryChannelDecodesEveryBit)
{
    Byte(0xC80 + 7) = 0x00;
    Byte(16 * 7 + 8) = 9;
    Byte(16 * 7 + 9) = 0x80;
    datCh r(Image.GetData());
    r.Load(DK_Channel, 7);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.WxCh, 9u);
    EXPECT_EQ(r.TxInhibit, 0);
    EXPECT_EQ(r.Dup, 0);
    EXPECT_EQ(r.Tag, 0);

    Byte(16 * 7 + 8) = 10; // no such WX channel
    r.Load(DK_Channel, 7);
    EXPECT_EQ(r.WxCh, 255u);
}

struct WxStoreCase {
    uint32_t WxCh;
    bool InUse;
    uint8_t Byte8;
    bool Bit7;
    uint32_t Reloaded;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WxStoreCase.
void PrintTo(const WxStoreCase& c, std::ostream* os)
{
    *os << "WX " << c.WxCh << (c.InUse ? " in use" : " empty");
}

// WithParamInterface rather than TestWithParam, because ChannelRecord already brings in
// testing::Test and a second copy of that base would be ambiguous.
class WxLinkStore : public ChannelRecord, public ::testing::WithParamInterface<WxStoreCase> {};

TEST_P(WxLinkStore, WritesByte8AndBit7)
{
    const WxStoreCase c = GetParam();
    // 0x55 matches no expected value, so a store that skips byte 8 fails in each case.
    Byte(16 * 3 + 8) = 0x55;
    Byte(16 * 3 + 9) = 0x1F | 0x80;
    datCh r(Image.GetData());
    r.Load(DK_Channel, 3);
    r.WxCh = c.WxCh;
    r.SetInUse(c.InUse);
    r.StoreAndReload();
    EXPECT_EQ(Byte(16 * 3 + 8), c.Byte8);
    EXPECT_EQ((Byte(16 * 3 + 9) & 0x80) != 0, c.Bit7);
    EXPECT_EQ(Byte(16 * 3 + 9) & 0x1F, 0x1F); // bits 0-4 untouched
    EXPECT_EQ(r.WxCh, c.Reloaded);
}

// Link 3 on an empty channel stores 0 in byte 8 but leaves bit 7 set; the reload still gives 255
// because the channel is empty.
INSTANTIATE_TEST_SUITE_P(Cases, WxLinkStore,
                         ::testing::Values(WxStoreCase{255, true, 0, false, 255},
                                           WxStoreCase{3, true, 3, true, 3},
                                           WxStoreCase{3, false, 0, true, 255}));

TEST_F(ChannelRecord, MemoryStoreKeepsTheFlagByteLowBits)
{
    Byte(0xC80 + 10) = 0x40 | 0x15;
    datCh r(Image.GetData());
    r.Load(DK_Channel, 10);
    r.SetInUse(true);
    r.Freq = 118500000;
    r.FreqT = 119000000;
    r.TxInhibit = 1;
    r.Dup = 1;
    r.Tag = 1;
    std::memcpy(r.Name, "ABC123", 6);
    r.Store(0, 10);
    // Only the top two bits change: 0x55 becomes 0x95, and 0x15 survives.
    EXPECT_EQ(Byte(0xC80 + 10), 0x80 | 0x15);
    EXPECT_EQ(GetU32(Image, 16 * 10 + 0), 119000000u);
    EXPECT_EQ(GetU32(Image, 16 * 10 + 4), 118500000u);
    EXPECT_EQ(Byte(16 * 10 + 9), 0x40 | 0x20);
    EXPECT_EQ(TextAt(Image, 16 * 10 + 10, 6), "ABC123");

    r.SetInUse(false);
    r.Tag = 0;
    r.Store(0, 10);
    EXPECT_EQ(Byte(0xC80 + 10), 0x40 | 0x15);
}

TEST_F(ChannelRecord, RecallStoreWritesSlotAndBlankName)
{
    // Index 204 is recall slot 4, whose record starts at 0xDA0 + 16 * 4 = 0xDE0.
    Byte(0xDA0 + 16 * 4 + 9) = 0xC0 | 0x0B;
    Byte(0xDA0 + 16 * 4 + 8) = 7;
    datCh r(Image.GetData());
    r.Load(DK_Channel, 204);
    r.SetInUse(true);
    r.Freq = 121500000;
    r.FreqT = 121500000;
    r.Dup = 1;
    r.WxCh = 2;
    std::memcpy(r.Name, "NAMEXX", 6);
    r.Store(DK_Channel, 204);
    // A recall in use is named by its slot number at 0xD94; the last check shows 0xFF there once
    // it is empty. The WX link and the name set above are not stored, and flag byte 0xCB becomes
    // 0x2B.
    EXPECT_EQ(Byte(0xD94), 4);
    EXPECT_EQ(Byte(0xDA0 + 16 * 4 + 8), 0);
    EXPECT_EQ(Byte(0xDA0 + 16 * 4 + 9), 0x20 | 0x0B);
    EXPECT_EQ(TextAt(Image, 0xDA0 + 16 * 4 + 10, 6), "      ");

    r.Load(DK_Channel, 204);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.Dup, 1);
    EXPECT_EQ(r.Tag, 1);
    EXPECT_EQ(r.TxInhibit, 0);
    EXPECT_EQ(r.WxCh, 255u);
    EXPECT_STREQ(r.Name, "      ");

    r.SetInUse(false);
    r.Store(DK_Channel, 204);
    EXPECT_EQ(Byte(0xD94), 0xFF);
}

TEST_F(ChannelRecord, TemplateIsReadOnly)
{
    PutU32(Image, 0xD80, 118000000);
    PutU32(Image, 0xD84, 119000000);
    Byte(0xD89) = 0x20;
    datCh r(Image.GetData());
    r.Load(DK_Template, 0);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.Freq, 119000000u);
    EXPECT_EQ(r.Dup, 1);
    EXPECT_EQ(r.Tag, 1);

    cmcEeprom before;
    before.Assign(Image);
    // A changed frequency makes a store that did write visible in the comparison.
    r.Freq = 130000000;
    r.Store(0, 0);
    r.Store(DK_Template, 0);
    EXPECT_TRUE(Image.IsEqual(before));
}

TEST_F(ChannelRecord, NoneKindLoadsInUseZeroValues)
{
    // With every byte 0xFF, any field taken from the image would differ from zero. WxCh is 0 here,
    // not the 255 of a missing link.
    std::memset(Image.GetData(), 0xFF, 0x1000);
    datCh r(Image.GetData());
    r.Load(DK_None, 17);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.Freq, 0u);
    EXPECT_EQ(r.FreqT, 0u);
    EXPECT_STREQ(r.Name, "");
    EXPECT_EQ(r.WxCh, 0u);
    EXPECT_EQ(r.Index, 17);
}

TEST(ChannelLimits, ByKind)
{
    EXPECT_EQ(datCh::LimitMax(DK_Channel), 209);
    EXPECT_EQ(datCh::LimitFlag(DK_Channel), 1);
    EXPECT_EQ(datCh::LimitFlag(DK_None), 0);
    EXPECT_EQ(datCh::MaxOf(DK_None), 0);
    EXPECT_EQ(datCh::MaxOf(DK_Template), 100000000);
    EXPECT_EQ(datCh::MinOf(DK_Template), 0);
}
