/*
 * Checks the channel rules as plain functions: frequency rounding, the NAV band, name normalising,
 * the kind of a category, and the predicates that judge a channel record. The table tests at the
 * top depend on no shared state. The later tests use a fixture that writes records into one EEPROM
 * image and passes a record, or the image with it, to a predicate. The answers also depend on
 * global radio options, so a test sets the model and options before each group of checks.
 */
#include "transceiver/ChannelRules.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/datCh.h"

#include "platform/MessageBox.h"

#include "TransceiverTestSupport.h"

#include <gtest/gtest.h>

struct RoundCase {
    uint32_t In;
    uint32_t Out;
};

// GoogleTest finds this overload by argument type, so a failing case shows its input frequency
// instead of raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.In << " Hz";
}

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, To25kHz)
{
    EXPECT_EQ(RoundTo25kHz(GetParam().In), GetParam().Out);
}

// Rounding goes to the nearest multiple of 25000, and an exact half goes up. 118012499 is 12499
// above 118000000 and drops back, while 118012500 is 12500 above it and rises to 118025000. Values
// already on a step, zero included, stay as they are.
INSTANTIATE_TEST_SUITE_P(Edges, Rounding,
                         ::testing::Values(RoundCase{118012499, 118000000}, RoundCase{118012500, 118025000},
                                           RoundCase{118024999, 118025000}, RoundCase{118000000, 118000000},
                                           RoundCase{136975000, 136975000}, RoundCase{108012500, 108025000},
                                           RoundCase{121512000, 121500000}, RoundCase{0, 0},
                                           RoundCase{12499, 0}, RoundCase{12500, 25000}));

// Both ends of the band are inclusive, so one hertz outside either end already counts as not NAV.
TEST(NavBand, Edges)
{
    EXPECT_TRUE(IsNavBand(108000000));
    EXPECT_TRUE(IsNavBand(117990000));
    EXPECT_FALSE(IsNavBand(117990001));
    EXPECT_FALSE(IsNavBand(107999999));
}

struct NameCase {
    const char* In;
    bool BlankIfAllDash;
    bool DashIfAllBlank;
    const char* Out;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << "to \"" << c.Out << "\" with (" << c.BlankIfAllDash << ", " << c.DashIfAllBlank << ")";
}

class NameField : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameField, Normalises)
{
    // Six bytes are copied, so each In text must hold at least six. The length is passed on
    // separately, and the comparison below is cut to the same six bytes.
    char field[7] = {};
    std::memcpy(field, GetParam().In, 6);
    NormaliseNameField(field, 6, GetParam().BlankIfAllDash, GetParam().DashIfAllBlank);
    EXPECT_EQ(std::string(field, 6), GetParam().Out);
}

// Lower case is raised and characters such as '%', control codes and bytes from 0x7f up become
// blanks. The whole-field rules look at the result of that step: six control codes turn into six
// blanks and then, with DashIfAllBlank, into dashes. A mix such as "--  --" meets neither rule and
// stays.
INSTANTIATE_TEST_SUITE_P(Cases, NameField,
                         ::testing::Values(NameCase{"ab-1 %", true, false, "AB-1  "},
                                           NameCase{"------", true, false, "      "},
                                           NameCase{"------", false, true, "------"},
                                           NameCase{"      ", false, true, "------"},
                                           NameCase{"\x01\x02\x03\x04\x05\x06", false, true, "------"},
                                           NameCase{"\x80\xff\t\n\x7f ", true, false, "      "},
                                           NameCase{"--  --", true, false, "--  --"},
                                           NameCase{"--  --", false, true, "--  --"},
                                           NameCase{"zulu9Z", true, false, "ZULU9Z"}));

TEST(ChannelKind, ByCategory)
{
    EXPECT_EQ(ChannelKindOfCategory(0), DK_None);
    EXPECT_EQ(ChannelKindOfCategory(1), DK_None);
    EXPECT_EQ(ChannelKindOfCategory(2), DK_Channel);
    EXPECT_EQ(ChannelKindOfCategory(3), DK_None);
}

// EXPECT_EXIT runs the call in a child process, so the exit with code 3 does not end the test run.
// The message is matched as a regular expression, which is why its full stop is escaped.
TEST(ChannelKindDeathTest, UnknownCategoryIsFatal)
{
    MessageBoxScript::Begin();
    EXPECT_EXIT(ChannelKindOfCategory(4), ::testing::ExitedWithCode(3), "Unknown Cell Category\\.");
    MessageBoxScript::End();
}

namespace {

class ChannelChecks : public ::testing::Test {
protected:
    // The image gets its full size first because the records below are built on the pointer from
    // GetData.
    void SetUp() override { Image.SetSize(MemoryMap::ImageCapacity); }

    // Writes an in-use record into the image and returns it as read back. The record stays in the
    // image, so a call whose result is dropped still matters: it plants the entry that a later
    // call is compared with. A wx of 255 means no WX link.
    datCh Used(int index, uint32_t rx, uint32_t tx = 118000000, int dup = 0, uint32_t wx = 255)
    {
        datCh r(Image.GetData());
        r.Load(DK_Channel, index);
        r.SetInUse(true);
        r.Freq = rx;
        r.FreqT = tx;
        r.Dup = dup;
        r.WxCh = wx;
        r.StoreAndReload();
        return r;
    }

    RadioOptionsGuard Guard;
    cmcEeprom Image;
};

}  // namespace

TEST_F(ChannelChecks, NavOnSmallModel)
{
    RadioOptionsGuard::Set(MT_Small, 0, 1, 9);
    datCh nav = Used(7, 110000000);
    EXPECT_TRUE(IsNavOnSmallModel(nav));
    EXPECT_FALSE(IsNavOnSmallModel(Used(8, 120000000)));
    RadioOptionsGuard::Set(MT_Large, 0, 1, 9);
    // The record is the same as above and only the model has changed, so the rule reads the
    // options at the time of the call.
    EXPECT_FALSE(IsNavOnSmallModel(nav));

    // A WX link excuses the channel only where the model has WX channels.
    RadioOptionsGuard::Set(MT_SmallWx, 0, 1, 9);
    EXPECT_FALSE(IsNavOnSmallModel(Used(9, 110000000, 118000000, 0, 2)));
    RadioOptionsGuard::Set(MT_Small, 0, 1, 9);
    datCh linked = Used(9, 110000000, 118000000, 0, 2);
    EXPECT_TRUE(IsNavOnSmallModel(linked));

    // Recall entries beyond option m are not checked; empty records never.
    RadioOptionsGuard::Set(MT_Small, 0, 1, 4);
    EXPECT_TRUE(IsNavOnSmallModel(Used(204, 110000000)));
    EXPECT_FALSE(IsNavOnSmallModel(Used(205, 110000000)));
    // This changes the record object without storing it, so the rule judges the record it is
    // handed and not the image.
    nav.SetInUse(false);
    EXPECT_FALSE(IsNavOnSmallModel(nav));
}

// The flag needs four things at once: the larger model, option u set, Dup set and a receive
// frequency outside the NAV band. Each false case below takes one of them away.
TEST_F(ChannelChecks, DupOnComFrequency)
{
    RadioOptionsGuard::Set(MT_Large, 1, 1, 9);
    EXPECT_TRUE(IsFlagOnComFreq(Used(3, 121500000, 121500000, 1)));
    EXPECT_FALSE(IsFlagOnComFreq(Used(4, 110000000, 121500000, 1)));
    EXPECT_FALSE(IsFlagOnComFreq(Used(5, 121500000, 121500000, 0)));
    RadioOptionsGuard::Set(MT_Large, 0, 1, 9);
    EXPECT_FALSE(IsFlagOnComFreq(Used(3, 121500000, 121500000, 1)));
    RadioOptionsGuard::Set(MT_Small, 1, 1, 9);
    EXPECT_FALSE(IsFlagOnComFreq(Used(3, 121500000, 121500000, 1)));
}

// Only lower-numbered entries are compared. Entry 201 still holds 110 MHz when entry 200 is tested
// near the end, and 200 is still no duplicate.
TEST_F(ChannelChecks, RecallDuplicateByModelAndOptions)
{
    RadioOptionsGuard::Set(MT_Large, 1, 1, 9);
    Used(200, 110000000, 120000000, 1);
    // NAV with option u on the larger model: Dup and, with Dup, transmit count too.
    EXPECT_TRUE(IsRecallDuplicate(Image.GetData(), Used(201, 110000000, 120000000, 1)));
    EXPECT_FALSE(IsRecallDuplicate(Image.GetData(), Used(201, 110000000, 121000000, 1)));
    EXPECT_FALSE(IsRecallDuplicate(Image.GetData(), Used(201, 110000000, 120000000, 0)));
    // Without option u only the receive frequency counts.
    RadioOptionsGuard::Set(MT_Large, 0, 1, 9);
    EXPECT_TRUE(IsRecallDuplicate(Image.GetData(), Used(201, 110000000, 121000000, 0)));
    // Outside the NAV band only the receive frequency counts.
    RadioOptionsGuard::Set(MT_Large, 1, 1, 9);
    Used(202, 121500000, 121500000, 0);
    EXPECT_TRUE(IsRecallDuplicate(Image.GetData(), Used(203, 121500000, 125000000, 1)));
    // Entry 0 has nobody before it; memory channels are never recall duplicates.
    EXPECT_FALSE(IsRecallDuplicate(Image.GetData(), Used(200, 110000000, 120000000, 1)));
    EXPECT_FALSE(IsRecallDuplicate(Image.GetData(), Used(1, 110000000, 120000000, 1)));
}

// Option m is the offset of the last usable entry. With m at 4, entry 204 is checked against 200,
// but 205 is passed over although its frequency matches too.
TEST_F(ChannelChecks, RecallDuplicateBeyondOptionMIsNotChecked)
{
    RadioOptionsGuard::Set(MT_Small, 0, 1, 4);
    Used(200, 121500000);
    EXPECT_TRUE(IsRecallDuplicate(Image.GetData(), Used(204, 121500000)));
    EXPECT_FALSE(IsRecallDuplicate(Image.GetData(), Used(205, 121500000)));
}

TEST_F(ChannelChecks, EmptyRecallEntryWithStaleFrequencyIsNoDuplicate)
{
    RadioOptionsGuard::Set(MT_Small, 0, 1, 9);
    datCh emptied = Used(201, 121500000);
    emptied.SetInUse(false);
    emptied.StoreAndReload();
    // Emptying a record leaves its frequency in place. Without this check the last expectation
    // could pass merely because the frequency had been wiped.
    ASSERT_EQ(emptied.Freq, 121500000u);
    EXPECT_FALSE(IsRecallDuplicate(Image.GetData(), Used(203, 121500000)));
}

// Whatever is passed in, m ends up between 0 and 9, and a non-zero u such as 7 is stored as 1.
// Entry 210 has offset 10, so it lies outside even the largest range.
TEST_F(ChannelChecks, OptionMOutOfRangeIsBounded)
{
    Environ.SetRadioOptions(1, 1, 250);
    EXPECT_EQ(UsableRecallLast(), 9);
    Environ.SetRadioOptions(1, 1, -3);
    EXPECT_EQ(UsableRecallLast(), 0);
    Environ.SetRadioOptions(7, 0, 200);
    EXPECT_EQ(Environ.OptM, 9);
    EXPECT_EQ(Environ.OptU, 1);
    EXPECT_EQ(Environ.OptK, 0);
    EXPECT_FALSE(IsWithinUsableRecall(210));
}

// True means that a channel in the range breaks a rule: 25 is a NAV channel on the small model,
// and 202 repeats 200. The end is exclusive, so the range 200 to 202 leaves out 202 and finds
// nothing.
TEST_F(ChannelChecks, CheckChannelRangeFindsAnyFailure)
{
    RadioOptionsGuard::Set(MT_Small, 0, 1, 9);
    Used(25, 110000000);
    EXPECT_TRUE(CheckChannelRange(Image.GetData(), 20, 40));
    EXPECT_FALSE(CheckChannelRange(Image.GetData(), 0, 20));
    Used(200, 121500000);
    Used(202, 121500000);
    EXPECT_TRUE(CheckChannelRange(Image.GetData(), 200, 210));
    EXPECT_FALSE(CheckChannelRange(Image.GetData(), 200, 202));
}
