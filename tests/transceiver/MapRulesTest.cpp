/*
 * Runs the image rules on in-memory images and checks the bytes and records they leave. A test
 * first calls UseModel, which sets the process-wide options and refills both images. It then
 * alters Image by raw address or through a datCh record, applies a rule, and reads the bytes or a
 * freshly loaded record back. The NK_ kind given to NormaliseImage decides much of the outcome, so
 * several tests run the same data through more than one kind.
 */
#include "transceiver/ChannelRules.h"
#include "transceiver/MapRules.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/datCh.h"

#include "TransceiverTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MapRules : public ::testing::Test {
protected:
    // The options go in first because BuildDefaultImage gets no model argument and takes it from
    // Environ. Image is overwritten as well, so a second call in one test drops what PutChannel
    // stored before and starts a new case.
    void UseModel(int model, int u = 1, int k = 1, int m = 9, bool expert = false)
    {
        RadioOptionsGuard::Set(model, u, k, m);
        Expert = expert;
        BuildDefaultImage(Default, expert);
        Image.Assign(Default);
    }

    // Indices 0 to 199 are channels, 200 to 209 the recall entries. Tests call this again after
    // Normalise, since a record loaded earlier does not show what the rules changed.
    datCh Channel(int index)
    {
        datCh r(Image.GetData());
        r.Load(DK_Channel, index);
        return r;
    }

    // StoreAndReload comes last so that all the values set above it reach the image. The default
    // wx of 255 is also what a dropped WxCh ends up as.
    datCh& Put(datCh& r, uint32_t rx, uint32_t tx, int dup = 0, uint32_t wx = 255)
    {
        r.SetInUse(true);
        r.Freq = rx;
        r.FreqT = tx;
        r.Dup = dup;
        r.WxCh = wx;
        r.StoreAndReload();
        return r;
    }

    datCh PutChannel(int index, uint32_t rx, uint32_t tx, int dup = 0, uint32_t wx = 255)
    {
        datCh r = Channel(index);
        Put(r, rx, tx, dup, wx);
        return r;
    }

    void Normalise(int kind) { NormaliseImage(Image, kind, Default, Expert); }

    // Built before the test body runs, so it holds the options from before the first UseModel and
    // puts them back when the fixture is destroyed.
    RadioOptionsGuard Guard;
    cmcEeprom Default;
    cmcEeprom Image;
    bool Expert = false;
};

}  // namespace

TEST_F(MapRules, DefaultImageIsNormalisedForTheModel)
{
    UseModel(MT_LargeWx);
    EXPECT_EQ(Default.GetSize(), 8208);
    EXPECT_EQ(CheckModelIdText(Default), 0);
    EXPECT_EQ(Default.GetByte(0xFBE), MT_LargeWx);
    EXPECT_EQ(TextAt(Default, 0xD6A, 6), "      ");
    EXPECT_EQ(TextAt(Default, 0xD8A, 6), "      ");
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(TextAt(Default, 0xE60 + 6 * b, 6), "      ");
    // One channel in twenty is in use by default: 1, 21, 41 and so on up to 181.
    // ValidateReplacesFailingChannelsByDefaults counts on this for channel 41.
    for (int c = 0; c < 200; ++c) {
        datCh r = Channel(c);
        EXPECT_EQ(r.InUse(), c % 20 == 1) << c;
        if (r.InUse()) {
            EXPECT_EQ(r.Freq, 118000000u);
            EXPECT_STREQ(r.Name, "      ");
        }
    }
    for (int k = 200; k < 210; ++k)
        EXPECT_FALSE(Channel(k).InUse());
    UseModel(MT_Small);
    EXPECT_EQ(Default.GetByte(0xFBE), MT_Small);
}

TEST_F(MapRules, ReadOnSmallModelWithoutWxDropsWhatItCannotDo)
{
    UseModel(MT_Small, 1, 1, 9);
    Image.SetByte(0xE41, 1);
    Image.SetByte(0xE4A, 1);
    Image.SetByte(0xE4D, 1);
    // A read takes the options from the image: this 0 turns OptK from 1 to 0, and the 4 at 0xE4F
    // turns OptM from 9 to 4. OptU ends at 0 although 0xE4D was set to 1, as this model clears
    // that byte.
    Image.SetByte(0xE46, 0);
    Image.SetByte(0xE4F, 4);
    Image.SetByte(0xD53, 0x81);
    PutChannel(1, 121500000, 121500000, 1, 3);
    Normalise(NK_Read);
    EXPECT_EQ(Image.GetByte(0xE41), 0);
    EXPECT_EQ(Image.GetByte(0xE4A), 0);
    EXPECT_EQ(Image.GetByte(0xE4D), 0);
    EXPECT_EQ(Environ.OptU, 0);
    EXPECT_EQ(Environ.OptK, 0);
    EXPECT_EQ(Environ.OptM, 4);
    EXPECT_EQ(Image.GetByte(0xD53), 0x01);
    datCh r = Channel(1);
    EXPECT_EQ(r.WxCh, 255u);
    EXPECT_EQ(r.Dup, 0);
}

TEST_F(MapRules, ReadOnLargeWxModelKeepsItsSettings)
{
    UseModel(MT_LargeWx, 1, 1, 9);
    Image.SetByte(0xE41, 1);
    Image.SetByte(0xE4A, 1);
    PutChannel(1, 121500000, 121500000, 1, 3);
    Normalise(NK_Read);
    EXPECT_EQ(Image.GetByte(0xE41), 1);
    EXPECT_EQ(Image.GetByte(0xE4A), 1);
    EXPECT_EQ(Environ.OptU, 1);
    EXPECT_EQ(Image.GetByte(0xD53), 0x80);
    datCh r = Channel(1);
    EXPECT_EQ(r.WxCh, 3u);
    EXPECT_EQ(r.Dup, 1);
}

TEST_F(MapRules, OptionMFromAnImageIsBounded)
{
    UseModel(MT_Large);
    Image.SetByte(0xE4F, 200);
    Normalise(NK_FileLoaded);
    EXPECT_EQ(Environ.OptM, 9);
    Environ.SetRadioOptions(1, 1, 250);
    Normalise(NK_BeforeSave);
    EXPECT_EQ(Image.GetByte(0xE4F), 9);
}

TEST_F(MapRules, BeforeSavePutsTheOptionsIntoTheImage)
{
    UseModel(MT_Large, 0, 0, 3);
    Normalise(NK_BeforeSave);
    EXPECT_EQ(Image.GetByte(0xE4D), 0);
    EXPECT_EQ(Image.GetByte(0xE46), 0);
    EXPECT_EQ(Image.GetByte(0xE4F), 3);
    RadioOptionsGuard::Set(MT_Large, 1, 1, 7);
    Normalise(NK_BeforeSave);
    EXPECT_EQ(Image.GetByte(0xE4D), 1);
    EXPECT_EQ(Image.GetByte(0xE46), 1);
    EXPECT_EQ(Image.GetByte(0xE4F), 7);
}

TEST_F(MapRules, ReadReindexesTheRecallList)
{
    UseModel(MT_Large);
    datCh e3 = Channel(203);
    Put(e3, 124000000, 124000000, 1);
    // Stale frequencies in an empty slot must not survive.
    datCh e1 = Channel(201);
    Put(e1, 125000000, 125000000);
    // Written after both Put calls, as those mark their slots in use. The list now has one entry,
    // position 0 naming slot 3, so the read must move that record to slot 0, renumber the byte to
    // 0 and clear slots 1 to 9.
    Image.SetByte(0xD90, 3);
    for (int i = 1; i < 10; ++i)
        Image.SetByte(0xD90 + i, 0xFF);
    Normalise(NK_Read);
    datCh first = Channel(200);
    EXPECT_TRUE(first.InUse());
    EXPECT_EQ(first.Freq, 124000000u);
    EXPECT_EQ(first.Dup, 1);
    EXPECT_EQ(Image.GetByte(0xD90), 0);
    for (int i = 1; i < 10; ++i) {
        datCh r = Channel(200 + i);
        EXPECT_FALSE(r.InUse()) << i;
        EXPECT_EQ(r.Freq, 0u) << i;
        EXPECT_EQ(Image.GetByte(0xD90 + i), 0xFF) << i;
        EXPECT_EQ(TextAt(Image, 0xDA0 + 16 * i + 10, 6), "      ");
    }
}

TEST_F(MapRules, ReadTakesAFarSlotValueFromInsideTheImage)
{
    UseModel(MT_Large);
    // Slot 100 lies far past the ten recall slots, at 0xDA0 + 1600 = 0x13E0, yet inside the
    // 8208-byte image. Its record must land in slot 2, the position of its list byte, which
    // changes from 100 to 2.
    PutU32(Image, 0xDA0 + 16 * 100 + 4, 127000000);
    PutU32(Image, 0xDA0 + 16 * 100 + 0, 127000000);
    for (int i = 0; i < 10; ++i)
        Image.SetByte(0xD90 + i, 0xFF);
    Image.SetByte(0xD92, 100);
    Normalise(NK_Read);
    datCh r = Channel(202);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(r.Freq, 127000000u);
    EXPECT_EQ(Image.GetByte(0xD92), 2);
}

struct BeyondCase {
    int Kind;
    bool Kept;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter instead
// of the raw bytes.
void PrintTo(const BeyondCase& c, std::ostream* os)
{
    *os << "kind " << c.Kind;
}

class RecallBeyondOptionM : public MapRules, public ::testing::WithParamInterface<BeyondCase> {};

TEST_P(RecallBeyondOptionM, EmptiedOnlyForTheTransceiver)
{
    UseModel(MT_Large, 1, 1, 5);
    // A read takes option m from the image, so 5 has to be here as well as in Environ, or the
    // image's own value would replace it.
    Image.SetByte(0xE4F, 5);
    PutChannel(207, 121500000, 121500000);
    Normalise(GetParam().Kind);
    EXPECT_EQ(Channel(207).InUse(), GetParam().Kept);
    // The re-indexing of a read keeps the slot order, so the entry stays at 7.
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecallBeyondOptionM,
                         ::testing::Values(BeyondCase{NK_Read, false}, BeyondCase{NK_BeforeWrite, false},
                                           BeyondCase{NK_FileLoaded, true}, BeyondCase{NK_BeforeSave, true},
                                           BeyondCase{NK_Initial, true}));

// All values are in Hz. They snap to the nearest 25 kHz step, halves going up: 121512000 becomes
// 121500000, 121512500 becomes 121525000. The lower limit is 108 MHz for receive but 118 MHz for
// transmit; the upper is 136.975 MHz for both. The largest 32-bit value catches rounding that adds
// half a step before clamping, since that sum would wrap.
struct FreqCase {
    uint32_t Rx;
    uint32_t Tx;
    uint32_t RxOut;
    uint32_t TxOut;
};

void PrintTo(const FreqCase& c, std::ostream* os)
{
    *os << c.Rx << "/" << c.Tx << " Hz";
}

class FrequencyClamp : public MapRules, public ::testing::WithParamInterface<FreqCase> {};

TEST_P(FrequencyClamp, ClampedAndRounded)
{
    UseModel(MT_Large);
    PutChannel(2, GetParam().Rx, GetParam().Tx);
    // NK_Read would not do here: outside nav it makes transmit equal to receive and would hide the
    // transmit result.
    Normalise(NK_FileLoaded);
    datCh r = Channel(2);
    EXPECT_EQ(r.Freq, GetParam().RxOut);
    EXPECT_EQ(r.FreqT, GetParam().TxOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrequencyClamp,
                         ::testing::Values(FreqCase{0, 0, 108000000, 118000000},
                                           FreqCase{136990000, 140000000, 136975000, 136975000},
                                           FreqCase{121512000, 121512500, 121500000, 121525000},
                                           FreqCase{4294967295u, 4294967295u, 136975000, 136975000},
                                           FreqCase{110000000, 117999999, 110000000, 118000000}));

TEST_F(MapRules, OnlyAReadMakesTransmitEqualReceiveOutsideNav)
{
    UseModel(MT_Large);
    PutChannel(2, 121500000, 125000000);
    PutChannel(3, 110000000, 125000000);
    cmcEeprom copy;
    // Keeps the image as it was before the read, because the second kind must start from the same
    // frequencies.
    copy.Assign(Image);
    Normalise(NK_Read);
    EXPECT_EQ(Channel(2).FreqT, 121500000u);
    EXPECT_EQ(Channel(3).FreqT, 125000000u);
    Image.Assign(copy);
    Normalise(NK_FileLoaded);
    EXPECT_EQ(Channel(2).FreqT, 125000000u);
}

TEST_F(MapRules, FixedBlocksComeFromTheDefaultImage)
{
    UseModel(MT_SmallWx);
    // Image is not rebuilt between kinds, so the blocks are spoiled again on each pass; otherwise
    // later kinds would find them already restored.
    for (int kind : {NK_Initial, NK_Read, NK_BeforeWrite, NK_FileLoaded, NK_BeforeSave}) {
        for (int a = 0xD60; a <= 0xD8F; ++a)
            Image.SetByte(a, 0x5A);
        for (int a : {0xE42, 0xE43, 0xE44, 0xFBE})
            Image.SetByte(a, 0x77);
        PutText(Image, 0xFB6, "12345678");
        Normalise(kind);
        for (int a = 0xD60; a <= 0xD8F; ++a)
            ASSERT_EQ(Image.GetByte(a), Default.GetByte(a)) << kind << " " << a;
        for (int a = 0xE42; a <= 0xE44; ++a)
            EXPECT_EQ(Image.GetByte(a), Default.GetByte(a)) << kind;
        EXPECT_EQ(TextAt(Image, 0xFB6, 8), "46380001") << kind;
        EXPECT_EQ(Image.GetByte(0xFBE), MT_SmallWx) << kind;
    }
}

TEST_F(MapRules, BankNamesBlankForTheProgramDashedForTheTransceiver)
{
    UseModel(MT_Large);
    PutText(Image, 0xE60, "      ");
    PutText(Image, 0xE66, "tower!");
    Normalise(NK_BeforeWrite);
    EXPECT_EQ(TextAt(Image, 0xE60, 6), "------");
    EXPECT_EQ(TextAt(Image, 0xE66, 6), "TOWER ");
    Normalise(NK_Read);
    EXPECT_EQ(TextAt(Image, 0xE60, 6), "      ");
}

TEST_F(MapRules, BeforeWriteBlanksNamesWithOptionKOff)
{
    UseModel(MT_Large, 1, 0, 9);
    datCh r = Channel(1);
    std::memcpy(r.Name, "ab-cd!", 6);
    r.StoreAndReload();
    cmcEeprom copy;
    copy.Assign(Image);
    Normalise(NK_BeforeWrite);
    EXPECT_STREQ(Channel(1).Name, "      ");
    Image.Assign(copy);
    Normalise(NK_FileLoaded);
    EXPECT_STREQ(Channel(1).Name, "AB-CD ");
}

TEST_F(MapRules, DupNeedsOptionUAndInExpertModeTheDuplexByte)
{
    UseModel(MT_Large, 0, 1, 9);
    PutChannel(1, 110000000, 120000000, 1);
    Normalise(NK_BeforeWrite);
    EXPECT_EQ(Channel(1).Dup, 0);

    UseModel(MT_Large, 1, 1, 9);
    PutChannel(1, 110000000, 120000000, 1);
    Image.SetByte(0xE4D, 0);
    Normalise(NK_BeforeWrite);
    EXPECT_EQ(Channel(1).Dup, 1); // outside expert mode option u alone decides

    UseModel(MT_Large, 1, 1, 9, true);
    PutChannel(1, 110000000, 120000000, 1);
    // The same byte as in the case before, but with expert mode on it clears Dup although option u
    // is 1.
    Image.SetByte(0xE4D, 0);
    Normalise(NK_BeforeWrite);
    EXPECT_EQ(Channel(1).Dup, 0);

    UseModel(MT_Large, 0, 1, 9);
    PutChannel(1, 110000000, 120000000, 1);
    Normalise(NK_FileLoaded); // the program's own view keeps it
    EXPECT_EQ(Channel(1).Dup, 1);
}

TEST_F(MapRules, ModelIdText)
{
    UseModel(MT_Large);
    EXPECT_EQ(CheckModelIdText(Image), 0);
    PutText(Image, 0xFB6, "46380002");
    EXPECT_EQ(CheckModelIdText(Image), 1);
    cmcEeprom small;
    small.SetSize(16);
    EXPECT_EQ(CheckModelIdText(small), 1);
}

TEST_F(MapRules, ValidateReplacesFailingChannelsByDefaults)
{
    UseModel(MT_Small, 0, 1, 9);
    PutChannel(7, 110000000, 118000000);
    PutChannel(41, 112000000, 118000000);
    datCh named = Channel(41);
    std::memcpy(named.Name, "NAVAID", 6);
    named.StoreAndReload();
    PutChannel(8, 121500000, 121500000);
    PutChannel(201, 121500000, 121500000);
    // Repeats the frequency of 201, so it falls back to its default, which is empty. Channel 8
    // holds the same frequency without costing 201 its place.
    PutChannel(203, 121500000, 121500000);
    ValidateChannels(Image, Default);
    EXPECT_FALSE(Channel(7).InUse());
    // 41 is in use in the default image, so replacing it gives a used channel at 118 MHz with a
    // blank name, while 7 becomes empty.
    datCh r41 = Channel(41);
    EXPECT_TRUE(r41.InUse());
    EXPECT_EQ(r41.Freq, 118000000u);
    EXPECT_STREQ(r41.Name, "      ");
    EXPECT_TRUE(Channel(8).InUse());
    EXPECT_TRUE(Channel(201).InUse());
    EXPECT_FALSE(Channel(203).InUse());
}

TEST_F(MapRules, ValidateKeepsAUsedRecallEntryThatOnlyRepeatsAnEmptyOne)
{
    UseModel(MT_Small, 0, 1, 9);
    datCh stale = PutChannel(201, 121500000, 121500000);
    // The frequency is stored first and the entry then marked unused, so 203 repeats only an entry
    // that does not count.
    stale.SetInUse(false);
    stale.StoreAndReload();
    PutChannel(203, 121500000, 121500000);
    ValidateChannels(Image, Default);
    EXPECT_TRUE(Channel(203).InUse());
    EXPECT_EQ(Channel(203).Freq, 121500000u);
}
