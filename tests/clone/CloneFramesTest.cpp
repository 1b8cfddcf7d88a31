// The bytes of the clone protocol: data frames, end frames, identification
// and write answers, the cutting of received bytes into frames, coverage of
// the requested addresses and the data frames a write sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "core/cmcBuff.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

namespace {

constexpr int32_t ImageSize = 8208;

using Bytes = std::vector<uint8_t>;

Bytes Of(const cmcBuff& buffer)
{
    return Bytes(buffer.Data(), buffer.Data() + buffer.GetLength());
}

cmcBuff Buff(const Bytes& bytes)
{
    cmcBuff buffer;
    buffer.AppendBytes(bytes.data(), int32_t(bytes.size()));
    return buffer;
}

Bytes Ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ReadDriver {
    cmcCloneDrv Driver;
    ReadDriver()
    {
        Driver.SetImageSize(ImageSize);
        Driver.NewResult(CO_Read);
    }
    dst_CDrv_Result& Result() { return *Driver.GetResult(); }
};

struct PayloadCase {
    const char* Payload;
    int Expected;
};

TEST(DataFramePayload, IsCheckedAsTheTableSays)
{
    const PayloadCase cases[] = {
        {"0000020102FB", 1},             // address 0, two bytes, checksum makes the sum 0
        {"0000020102fb", CE_IllegalData},  // lower case is refused
        {"0000020102FA", CE_IllegalData},  // wrong checksum
        {"00000201", CE_IllegalData},      // count 2, one byte and no checksum
        {"0000020102F", CE_IllegalData},   // odd number of characters
        {"0000030102FB", CE_IllegalData},  // count says 3, two bytes follow
        {"00G0020102FB", CE_IllegalData},  // not a hex digit
        {"20100100CF", CE_DataOverflow},   // 0x2010: beyond the image
        {"200F01AA26", 1},                 // the last byte of the image
        {"200F02AAAA7B", CE_DataOverflow}, // runs one past the image's end
    };
    for (const PayloadCase& c : cases) {
        ReadDriver d;
        Bytes payload = Ascii(c.Payload);
        EXPECT_EQ(d.Driver.ParseDataFrame(payload.data(), int32_t(payload.size())), c.Expected) << c.Payload;
    }
}

TEST(DataFramePayload, StoresItsBytesAndMarksTheirAddresses)
{
    ReadDriver d;
    Bytes payload = Ascii("0000020102FB");
    ASSERT_EQ(d.Driver.ParseDataFrame(payload.data(), int32_t(payload.size())), 1);
    EXPECT_EQ(d.Result().Image.GetByte(0), 0x01);
    EXPECT_EQ(d.Result().Image.GetByte(1), 0x02);
    EXPECT_EQ(Of(d.Result().Received), Bytes({0x03}));
    EXPECT_EQ(d.Driver.GetDataCount(), 2);

    // A frame further on grows the bitmap, zero-filled, to cover it.
    Bytes later = Ascii("0011011FCF");  // address 0x11, one byte 0x1F
    ASSERT_EQ(d.Driver.ParseDataFrame(later.data(), int32_t(later.size())), 1);
    EXPECT_EQ(Of(d.Result().Received), Bytes({0x03, 0x00, 0x02}));
    EXPECT_TRUE(d.Result().HasReceived(0x11));
    EXPECT_FALSE(d.Result().HasReceived(0x10));
    EXPECT_EQ(d.Driver.GetDataCount(), 3);
}

TEST(DataFramePayload, BeyondTheImageStoresNothing)
{
    ReadDriver d;
    Bytes payload = Ascii("20100100CF");
    EXPECT_EQ(d.Driver.ParseDataFrame(payload.data(), int32_t(payload.size())), CE_DataOverflow);
    EXPECT_EQ(d.Result().Received.GetLength(), 0);
    EXPECT_EQ(d.Driver.GetDataCount(), 0);
}

Bytes EndFrame(const std::string& text)
{
    return Concat({0xFE, 0xEF, 0xEE, 0xE5}, Ascii(text));
}

TEST(ReadFrame, EndFramesAreCheckedAgainstTheFramesAccepted)
{
    struct Case {
        Bytes Frame;
        int Expected;
    };
    // No data frame accepted yet: the counter must read 00.
    const Case cases[] = {
        {EndFrame("Zelk Inc.00"), 0},
        {EndFrame("Zelk Inc.01"), CE_DataCounter},
        {EndFrame("Zelk Inc.0"), CE_IllegalData},  // counter cut short
        {EndFrame("Zelk Inc.000"), CE_IllegalData},
        {EndFrame("Zelk Ltd.00"), CE_IllegalData},  // another maker text
        {EndFrame("zelk inc.00"), CE_IllegalData},
        {Concat({0xFE, 0xEF, 0xEE, 0xE7}, Ascii("Zelk Inc.00")), CE_IllegalData},  // unknown command
        {Concat({0xFE, 0xEE, 0xEF, 0xE5}, Ascii("Zelk Inc.00")), CE_IllegalData},  // the computer's direction
        {Bytes({0xFE, 0xEF, 0xEE, 0xE4, '0', '0', '0', '0', '0', '0', '0'}), CE_IllegalData},  // 11 bytes
    };
    for (const Case& c : cases) {
        ReadDriver d;
        EXPECT_EQ(d.Driver.CheckReadFrame(Buff(c.Frame)), c.Expected)
            << std::string(c.Frame.begin() + 4, c.Frame.end());
    }
}

TEST(ReadFrame, EndFrameWithoutCounterWhenTheSuffixIsOff)
{
    ReadDriver d;
    d.Driver.SetFrameCounterSuffix(0);
    EXPECT_EQ(d.Driver.CheckReadFrame(Buff(EndFrame("Zelk Inc."))), 0);
    EXPECT_EQ(d.Driver.CheckReadFrame(Buff(EndFrame("Zelk Inc.00"))), CE_IllegalData);
    d.Driver.SetFrameCounterSuffix(1);
    EXPECT_EQ(d.Driver.CheckReadFrame(Buff(EndFrame("Zelk Inc.00"))), 0);
}

TEST(ReadFrame, DataFrameGoesToThePayloadCheck)
{
    ReadDriver d;
    EXPECT_EQ(d.Driver.CheckReadFrame(Buff(Concat({0xFE, 0xEF, 0xEE, 0xE4}, Ascii("0000020102FB")))), 1);
    EXPECT_EQ(d.Driver.CheckReadFrame(Buff(Concat({0xFE, 0xEF, 0xEE, 0xE4}, Ascii("0000020102FA")))),
              CE_IllegalData);
}

struct CoverageCase {
    const char* Name;
    std::vector<const char*> Payloads;
    int Expected;
};

TEST(Coverage, ComparesWhatArrivedWithWhatWasAsked)
{
    static const datAddrRange asked[] = {{0x000, 0x001}, {0x010, 0x010}, {1, 0}};
    const CoverageCase cases[] = {
        {"every address", {"0000020102FB", "001001AA45"}, CE_OK},
        {"one missing", {"0000020102FB"}, CE_NotEnoughData},
        {"one extra", {"0000020102FB", "001001AA45", "001101AA44"}, CE_DataOverflow},
        {"extra and missing", {"0000020102FB", "001101AA44"}, CE_DataOverflow},
        {"nothing", {}, CE_NotEnoughData},
    };
    for (const CoverageCase& c : cases) {
        ReadDriver d;
        for (const char* p : c.Payloads) {
            Bytes payload = Ascii(p);
            ASSERT_EQ(d.Driver.ParseDataFrame(payload.data(), int32_t(payload.size())), 1) << c.Name << " " << p;
        }
        EXPECT_EQ(cmcCloneDrv::CheckCoverage(&d.Result(), asked), c.Expected) << c.Name;
    }
}

TEST(Coverage, WithoutRangesOrRecordNothingCounts)
{
    ReadDriver d;
    EXPECT_EQ(cmcCloneDrv::CheckCoverage(&d.Result(), nullptr), CE_NotEnoughData);
    EXPECT_EQ(cmcCloneDrv::CheckCoverage(nullptr, ReadRanges), CE_NotEnoughData);
}

TEST(Coverage, TheFullReadRange)
{
    ReadDriver d;
    for (int32_t a = 0; a <= 0xFBF; a += 32) {
        char payload[80];
        uint8_t sum = uint8_t((a >> 8) + a + 32);
        std::snprintf(payload, sizeof payload, "%04X%02X%s%02X", unsigned(a), 32u, std::string(64, '0').c_str(),
                      unsigned(uint8_t(0x100 - sum)));
        ASSERT_EQ(d.Driver.ParseDataFrame(reinterpret_cast<const uint8_t*>(payload), int32_t(std::strlen(payload))),
                  1);
    }
    EXPECT_EQ(cmcCloneDrv::CheckCoverage(&d.Result(), ReadRanges), CE_OK);
}

struct AnswerCase {
    const char* Name;
    Bytes Frame;
    int Expected;
};

TEST(IdentificationAnswer, IsCheckedAndItsValuesTaken)
{
    Bytes info(26);
    for (int i = 0; i < 26; ++i)
        info[size_t(i)] = uint8_t(0x30 + i);
    const AnswerCase cases[] = {
        {"valid", Concat({0xFE, 0xEF, 0xEE, 0xE1, 0x46, 0x38, 0x00, 0x01}, info), CE_OK},
        {"model not decimal", Concat({0xFE, 0xEF, 0xEE, 0xE1, 0x4A, 0x38, 0x00, 0x01}, info), CE_IllegalData},
        {"revision not decimal", Concat({0xFE, 0xEF, 0xEE, 0xE1, 0x46, 0x38, 0x00, 0x0A}, info), CE_IllegalData},
        {"another command", Concat({0xFE, 0xEF, 0xEE, 0xE6, 0x46, 0x38, 0x00, 0x01}, info), CE_IllegalData},
        {"too short", {0xFE, 0xEF, 0xEE, 0xE1, 0x46, 0x38, 0x00}, CE_IllegalData},
        {"no information", {0xFE, 0xEF, 0xEE, 0xE1, 0x46, 0x38, 0x00, 0x01}, CE_OK},
        {"garbage byte", {0x00}, CE_IllegalData},
    };
    for (const AnswerCase& c : cases) {
        cmcCloneDrv driver;
        driver.SetModelCode(0x4638, 0);
        driver.NewResult(CO_Info);
        driver.CheckInfoAnswer(Buff(c.Frame));
        EXPECT_EQ(driver.GetResult()->Code, c.Expected) << c.Name;
    }
    cmcCloneDrv driver;
    driver.NewResult(CO_Info);
    driver.CheckInfoAnswer(Buff(cases[0].Frame));
    EXPECT_EQ(driver.GetResult()->Value1, 0x4638);
    EXPECT_EQ(driver.GetResult()->Value2, 1);
    EXPECT_EQ(Of(driver.GetResult()->Info), info);
}

TEST(IdentificationAnswer, TheCloneCommandsJudgeModelRevisionAndLength)
{
    struct Case {
        int32_t Model;
        int32_t Revision;
        int InfoLength;
        int Expected;
    };
    const Case cases[] = {
        {0x4638, 1, 26, CE_OK},
        {0x4639, 1, 26, CE_IllegalInfo},
        {0x4638, 2, 26, CE_IncompatibleModel},
        {0x4638, 1, 25, CE_IllegalInfo},
        {0x4638, 1, 27, CE_IllegalInfo},
    };
    for (const Case& c : cases) {
        dst_CDrv_Result result;
        result.Operation = CO_Info;
        result.Code = CE_OK;
        result.Value1 = c.Model;
        result.Value2 = c.Revision;
        result.Info.AppendFill(0x20, c.InfoLength);
        EXPECT_EQ(CloneLink::JudgeIdentification(result, 0x4638, 1), c.Expected)
            << std::hex << c.Model << " " << c.Revision << " " << std::dec << c.InfoLength;
    }
    dst_CDrv_Result failed;
    failed.Operation = CO_Info;
    failed.Code = CE_NoAnswer;
    EXPECT_EQ(CloneLink::JudgeIdentification(failed, 0x4638, 1), CE_NoAnswer);
}

TEST(WriteAnswer, OnlyTheExactOkAnswerSucceeds)
{
    const AnswerCase cases[] = {
        {"ok", {0xFE, 0xEF, 0xEE, 0xE6, 0x00}, CE_OK},
        {"refused", {0xFE, 0xEF, 0xEE, 0xE6, 0x01}, CE_CannotWrite},
        {"longer", {0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0x00}, CE_CannotWrite},
        {"shorter", {0xFE, 0xEF, 0xEE, 0xE6}, CE_CannotWrite},
        {"another command", {0xFE, 0xEF, 0xEE, 0xE1, 0x00}, CE_CannotWrite},
    };
    for (const AnswerCase& c : cases) {
        cmcCloneDrv driver;
        driver.NewResult(CO_Write);
        driver.CheckWriteAnswer(Buff(c.Frame));
        EXPECT_EQ(driver.GetResult()->Code, c.Expected) << c.Name;
    }
}

TEST(FrameCutting, TheLastFrameCompletedIsTakenAndAnOpenOneKept)
{
    cmcCloneDrv driver;
    Bytes first = {0x11, 0x22, 0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x01, 0xFD};
    Bytes second = {0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD, 0x33, 0xFE, 0xEF};
    driver.GetRxQueue().AppendBytes(first.data(), int32_t(first.size()));
    driver.GetRxQueue().AppendBytes(second.data(), int32_t(second.size()));
    EXPECT_EQ(Of(driver.TakeFrame()), Bytes({0xFE, 0xEF, 0xEE, 0xE6, 0x00}));
    EXPECT_EQ(driver.GetRxQueue().GetLength(), 0);
    // The kept FE EF is completed by the next bytes.
    Bytes rest = {0xEE, 0xE1, 0xFD};
    driver.GetRxQueue().AppendBytes(rest.data(), int32_t(rest.size()));
    EXPECT_EQ(Of(driver.TakeFrame()), Bytes({0xFE, 0xEF, 0xEE, 0xE1}));
    // Nothing complete: nothing taken.
    Bytes noise = {0x12, 0xFD, 0x34};
    driver.GetRxQueue().AppendBytes(noise.data(), int32_t(noise.size()));
    EXPECT_EQ(driver.TakeFrame().GetLength(), 0);
}

TEST(FrameCutting, AFrameLongerThan521BytesGivesOneRefusedByteAndKeepsTheRest)
{
    cmcCloneDrv driver;
    Bytes bytes = {0xFE};
    bytes.insert(bytes.end(), 520, 0x41);  // 521 bytes: the longest frame
    bytes.push_back(0xFD);
    driver.GetRxQueue().AppendBytes(bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(driver.TakeFrame().GetLength(), 521);

    Bytes tooLong = {0xFE};
    tooLong.insert(tooLong.end(), 521, 0x41);
    tooLong.insert(tooLong.end(), {0x42, 0x43});
    driver.GetRxQueue().AppendBytes(tooLong.data(), int32_t(tooLong.size()));
    EXPECT_EQ(Of(driver.TakeFrame()), Bytes({0x00}));
    EXPECT_EQ(Of(driver.GetRxQueue()), Bytes({0x42, 0x43}));
    EXPECT_EQ(driver.CheckReadFrame(Buff({0x00})), CE_IllegalData);
}

std::string AsciiPart(const Bytes& frame)
{
    // After FE FE EE EF E4, before FD.
    return std::string(frame.begin() + 5, frame.end() - 1);
}

struct WriteFrameCase {
    const char* Name;
    datAddrRange Range;
    int32_t BlockSize;
    std::vector<std::string> Heads;  // address and count characters of each frame
};

TEST(WriteFrame, FramesEndAtBlockBoundsAndAtTheRangesEnd)
{
    const WriteFrameCase cases[] = {
        {"one whole block", {0x000, 0x01F}, 32, {"000020"}},
        {"model id text", {0xFB6, 0xFBD}, 32, {"0FB608"}},
        {"five bytes", {0xE40, 0xE44}, 32, {"0E4005"}},
        {"crossing 0x0E0", {0x0D0, 0x0EF}, 32, {"00D010", "00E010"}},
        {"block 16", {0x000, 0x01F}, 16, {"000010", "001010"}},
    };
    for (const WriteFrameCase& c : cases) {
        cmcCloneDrv driver;
        driver.SetImageSize(ImageSize);
        driver.SetBlockSize(c.BlockSize);
        driver.NewResult(CO_Write);
        const datAddrRange ranges[] = {c.Range, {1, 0}};
        driver.SetWriteCursor(ranges, c.Range.First);
        std::vector<std::string> heads;
        while (driver.GetAddress() <= c.Range.Last) {
            cmcBuff frame;
            driver.BuildDataFrame(frame);
            heads.push_back(AsciiPart(Of(frame)).substr(0, 6));
        }
        EXPECT_EQ(heads, c.Heads) << c.Name;
    }
}

TEST(WriteFrame, ThirtyTwoZeroBytesCarryChecksumE0)
{
    cmcCloneDrv driver;
    driver.SetImageSize(ImageSize);
    driver.SetBlockSize(32);
    driver.NewResult(CO_Write);
    const datAddrRange ranges[] = {{0x000, 0x01F}, {1, 0}};
    driver.SetWriteCursor(ranges, 0);
    cmcBuff frame;
    driver.BuildDataFrame(frame);
    Bytes bytes = Of(frame);
    ASSERT_EQ(bytes.size(), 78u);  // 5 head bytes, 6 + 64 + 2 characters, FD
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), Bytes({0xFE, 0xFE, 0xEE, 0xEF, 0xE4}));
    EXPECT_EQ(AsciiPart(bytes), "000020" + std::string(64, '0') + "E0");
    EXPECT_EQ(bytes.back(), 0xFD);
    EXPECT_EQ(driver.GetFrameCount(), 1);
    EXPECT_EQ(driver.GetDataCount(), 32);
    EXPECT_EQ(driver.GetAddress(), 0x20);
}

TEST(WriteFrame, DataAndChecksumAddUpToZero)
{
    cmcCloneDrv driver;
    driver.SetImageSize(ImageSize);
    driver.SetBlockSize(32);
    driver.NewResult(CO_Write);
    for (int32_t a = 0x0E40; a < 0x0E45; ++a)
        driver.GetResult()->Image.SetByte(a, uint8_t(0xA0 + a));
    const datAddrRange ranges[] = {{0xE40, 0xE44}, {1, 0}};
    driver.SetWriteCursor(ranges, 0xE40);
    cmcBuff frame;
    driver.BuildDataFrame(frame);
    std::string ascii = AsciiPart(Of(frame));
    EXPECT_EQ(ascii.substr(0, 16), "0E4005E0E1E2E3E4");
    unsigned sum = 0;
    for (size_t i = 0; i < ascii.size(); i += 2)
        sum += unsigned(std::stoul(ascii.substr(i, 2), nullptr, 16));
    EXPECT_EQ(sum % 256, 0u);
}

TEST(WriteFrame, DataPreamblesForTheFirstAndLaterFrames)
{
    cmcCloneDrv driver;
    driver.SetImageSize(ImageSize);
    driver.SetBlockSize(32);
    driver.SetDataPreambles(1, 3);
    driver.NewResult(CO_Write);
    const datAddrRange ranges[] = {{0x000, 0x03F}, {1, 0}};
    driver.SetWriteCursor(ranges, 0);
    cmcBuff first, second;
    driver.BuildDataFrame(first);
    driver.BuildDataFrame(second);
    EXPECT_EQ(first.GetLength(), 78 + 3);
    EXPECT_EQ(second.GetLength(), 78 + 1);
    EXPECT_EQ(Of(first)[3], 0xFE);
    EXPECT_EQ(Of(first)[5], 0xEE);
}

TEST(ResultNames, EveryCodeHasItsName)
{
    EXPECT_STREQ(CloneResultName(CE_OK), "CE_OK");
    EXPECT_STREQ(CloneResultName(CE_ComPort), "CE_ComPort");
    EXPECT_STREQ(CloneResultName(CE_IncompatibleModel), "CE_IncompatibleModel");
    EXPECT_STREQ(CloneResultName(CE_CloneFailed), "CE_CloneFailed");
    EXPECT_STREQ(CloneResultName(18), "CE_?");
    EXPECT_STREQ(CloneResultName(-1), "CE_?");
}

}  // namespace
