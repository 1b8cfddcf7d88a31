// The clone driver against the simulated transceiver on a real
// pseudo-terminal: identification, read and write at normal and high speed,
// and every misbehaviour of the radio or the cable ending in its result code.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "clone/cmcComm.h"
#include "platform/SerialPort.h"
#include "tests/clone/CloneTestSupport.h"
#include "tools/simulator/SimTransceiver.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

namespace {

constexpr int Com = 4;
constexpr int32_t ModelCode = 0x4638;
constexpr int32_t ImageSize = 8208;
constexpr uint32_t SmallRunDeadline = 20000;
constexpr uint32_t FullRunDeadline = 60000;

struct Outcome {
    int Calls = 0;
    int Code = -1;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    std::vector<uint8_t> Info;
    std::vector<uint8_t> Image;
    int Judged = -1;
};

void Collect(void* data, dst_CDrv_Result* result)
{
    Outcome& outcome = *static_cast<Outcome*>(data);
    ++outcome.Calls;
    outcome.Code = result->Code;
    outcome.Value1 = result->Value1;
    outcome.Value2 = result->Value2;
    outcome.Info.assign(result->Info.Data(), result->Info.Data() + result->Info.GetLength());
    outcome.Image.assign(result->Image.GetData(), result->Image.GetData() + result->Image.GetSize());
    outcome.Judged = CloneLink::JudgeIdentification(*result, ModelCode, 1);
}

std::vector<uint8_t> Pattern(int seed)
{
    std::vector<uint8_t> bytes(ImageSize);
    for (size_t a = 0; a < bytes.size(); ++a)
        bytes[a] = uint8_t(a * 13 + seed + (a >> 8));
    return bytes;
}

// A simulated radio on COM 4 and a driver set up as the clone commands do.
struct Bench {
    SimTransceiver Radio;
    cmcCloneDrv Driver;
    int32_t WriteAnswerTimeout = 0;  // 0: as the clone commands set it

    explicit Bench(SimOptions options = {}, std::unique_ptr<cmcComm> port = nullptr)
        : Radio(options), Driver(port ? std::move(port) : std::make_unique<cmcComm>())
    {
        std::string error;
        EXPECT_TRUE(Radio.Start(&error)) << error;
        SerialPort::MapPortForProcess(Com, Radio.SlavePath());
        Driver.SetModelCode(ModelCode, 0);
        Driver.SetImageSize(ImageSize);
    }
    ~Bench() { SerialPort::MapPortForProcess(Com, ""); }

    Outcome Run(const std::function<bool(CloneDone)>& start, bool highSpeed, uint32_t deadline)
    {
        Outcome outcome;
        CloneLink::Prepare(Driver, Com, highSpeed);
        if (WriteAnswerTimeout > 0)
            Driver.SetWriteAnswerTimeout(WriteAnswerTimeout);
        EXPECT_TRUE(start(CloneDone{&Collect, &outcome}));
        RunLoopUntil([&] { return outcome.Calls > 0 && !Driver.IsBusy(); }, deadline);
        // Exactly once, also after further ticks.
        RunLoopUntil([] { static int spins = 0; return ++spins % 20 == 0; }, 1000);
        EXPECT_EQ(outcome.Calls, 1);
        EXPECT_FALSE(Driver.GetPort().IsOpen());
        return outcome;
    }
    Outcome Info(uint32_t deadline = SmallRunDeadline)
    {
        return Run([this](CloneDone done) { return Driver.StartInfo(done); }, false, deadline);
    }
    Outcome Read(const datAddrRange* ranges, bool high, uint32_t deadline = SmallRunDeadline)
    {
        return Run([this, ranges](CloneDone done) { return Driver.StartRead(ranges, done); }, high, deadline);
    }
    Outcome Write(const std::vector<uint8_t>& bytes, const datAddrRange* ranges, bool high,
                  uint32_t deadline = SmallRunDeadline)
    {
        cmcEeprom image;
        image.SetSize(ImageSize);
        image.Write(0, bytes.data(), ImageSize);
        return Run([&](CloneDone done) { return Driver.StartWrite(image, ranges, done); }, high, deadline);
    }
};

TEST(CloneIdentification, AnswersModelRevisionAndItsInformation)
{
    Bench bench;
    Outcome got = bench.Info();
    EXPECT_EQ(got.Code, CE_OK);
    EXPECT_EQ(got.Judged, CE_OK);
    EXPECT_EQ(got.Value1, 0x4638);
    EXPECT_EQ(got.Value2, 1);
    ASSERT_EQ(got.Info.size(), 26u);
    EXPECT_EQ(std::string(got.Info.begin(), got.Info.begin() + 9), "SIMULATOR");
    EXPECT_EQ(got.Info[16] & 3, 3);
    EXPECT_EQ(bench.Radio.Stats().Identifications, 1);
    // A second run on the same driver works the same.
    EXPECT_EQ(bench.Info().Code, CE_OK);
}

TEST(CloneIdentification, AtAnotherRateThanTheRadiosNothingIsUnderstood)
{
    Bench bench;
    Outcome outcome;
    bench.Driver.SetPort(Com, "38400,N,8,1");
    bench.Driver.SetEchoCheck(1);
    ASSERT_TRUE(bench.Driver.StartInfo(CloneDone{&Collect, &outcome}));
    RunLoopUntil([&] { return outcome.Calls > 0; }, SmallRunDeadline);
    EXPECT_EQ(outcome.Code, CE_NoAnswer);
    EXPECT_EQ(bench.Radio.Stats().Identifications, 0);
}

TEST(CloneIdentification, AStartWhileARunGoesOnIsRefused)
{
    Bench bench;
    Outcome outcome;
    CloneLink::Prepare(bench.Driver, Com, false);
    ASSERT_TRUE(bench.Driver.StartInfo(CloneDone{&Collect, &outcome}));
    Outcome other;
    EXPECT_FALSE(bench.Driver.StartRead(ReadRanges, CloneDone{&Collect, &other}));
    EXPECT_FALSE(bench.Driver.StartInfo(CloneDone{&Collect, &other}));
    RunLoopUntil([&] { return outcome.Calls > 0; }, SmallRunDeadline);
    EXPECT_EQ(outcome.Code, CE_OK);
    EXPECT_EQ(other.Calls, 0);
}

TEST(CloneIdentification, AMissingPortEndsWithComAccess)
{
    Bench bench;
    SerialPort::MapPortForProcess(Com, "/dev/mavrel-no-such-cable");
    testing::internal::CaptureStderr();
    Outcome got = bench.Info();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.Code, CE_ComAccess);
}

TEST(CloneIdentification, AScriptNamingAMissingPortEndsWithComAccess)
{
    Bench bench;
    SerialPort::MapPortForProcess(Com, "/dev/mavrel-no-such-cable");
    testing::internal::CaptureStderr();
    static const datAddrRange some[] = {{0, 0x1F}, {1, 0}};
    Outcome got = bench.Read(some, true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.Code, CE_ComAccess);
    EXPECT_TRUE(bench.Driver.GetScript().empty());
    EXPECT_EQ(bench.Radio.Stats().SpeedChanges, 0);
}

void ExpectFullRead(bool high)
{
    Bench bench;
    std::vector<uint8_t> memory = Pattern(high ? 5 : 9);
    bench.Radio.SetMemory(memory);
    Outcome got = bench.Read(ReadRanges, high, FullRunDeadline);
    ASSERT_EQ(got.Code, CE_OK);
    ASSERT_EQ(got.Image.size(), size_t(ImageSize));
    EXPECT_EQ(std::vector<uint8_t>(got.Image.begin(), got.Image.begin() + 0xFC0),
              std::vector<uint8_t>(memory.begin(), memory.begin() + 0xFC0));
    // Nothing beyond the read range is filled in.
    EXPECT_EQ(std::vector<uint8_t>(got.Image.begin() + 0xFC0, got.Image.end()),
              std::vector<uint8_t>(ImageSize - 0xFC0, 0));
    EXPECT_EQ(bench.Driver.GetDataCount(), 0xFC0);
    EXPECT_EQ(bench.Radio.Stats().SpeedChanges, high ? 1 : 0);
    EXPECT_EQ(bench.Driver.GetPreamble(), high ? 12 : 0);
    // Back at normal speed: the next identification is understood.
    EXPECT_EQ(bench.Info().Code, CE_OK);
}

TEST(CloneRead, TheWholeMemoryAtNormalSpeed)
{
    ExpectFullRead(false);
}

TEST(CloneRead, TheWholeMemoryAtHighSpeed)
{
    ExpectFullRead(true);
}

void ExpectFullWrite(bool high, const datAddrRange* ranges)
{
    Bench bench;
    std::vector<uint8_t> before = Pattern(1);
    bench.Radio.SetMemory(before);
    std::vector<uint8_t> image = Pattern(77);
    Outcome got = bench.Write(image, ranges, high, FullRunDeadline);
    ASSERT_EQ(got.Code, CE_OK);
    EXPECT_EQ(bench.Radio.Stats().WritesCommitted, 1);
    EXPECT_EQ(bench.Radio.Stats().SpeedChanges, high ? 1 : 0);
    std::vector<uint8_t> after = bench.Radio.Memory();
    std::vector<bool> sent(ImageSize, false);
    int32_t total = 0;
    for (const datAddrRange* r = ranges; !r->IsEnd(); ++r) {
        for (int32_t a = r->First; a <= r->Last; ++a)
            sent[size_t(a)] = true;
        total += r->Last - r->First + 1;
    }
    int wrong = 0;
    for (int32_t a = 0; a < ImageSize; ++a) {
        uint8_t expected = sent[size_t(a)] ? image[size_t(a)] : before[size_t(a)];
        if (after[size_t(a)] != expected && ++wrong < 5)
            ADD_FAILURE() << "address " << std::hex << a;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(bench.Driver.GetDataCount(), total);
}

TEST(CloneWrite, TheWriteRangesAtNormalSpeed)
{
    ExpectFullWrite(false, WriteRanges);
}

TEST(CloneWrite, TheExpertRangesAtHighSpeed)
{
    ExpectFullWrite(true, ExpertWriteRanges);
}

// A short read: the simulator sends what the test asks for.
const datAddrRange SmallRead[] = {{0x000, 0x0FF}, {1, 0}};
const datAddrRange SmallWrite[] = {{0x000, 0x03F}, {0xE40, 0xE44}, {1, 0}};

enum class Run { Info, Read, Write };

struct FaultCase {
    SimFault Fault;
    Run What;
    int DriverCode;  // what the driver's run ends with
    int Judged;      // after the identification handler's checks
};

std::string CaseName(const testing::TestParamInfo<FaultCase>& info)
{
    std::string name = SimTransceiver::FaultName(info.param.Fault);
    for (char& c : name)
        if (c == '-')
            c = '_';
    const char* what[] = {"Info", "Read", "Write"};
    return name + "_" + what[int(info.param.What)];
}

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << SimTransceiver::FaultName(c.Fault) << " -> " << CloneResultName(c.DriverCode);
}

class CloneFault : public testing::TestWithParam<FaultCase> {};

TEST_P(CloneFault, EndsWithItsResultCode)
{
    const FaultCase& c = GetParam();
    SimOptions options;
    options.Fault = c.Fault;
    options.ReadLast = 0x0FF;
    Bench bench(options);
    // A radio that stays silent after a write need not take ten seconds here;
    // one that answers late must be given the time-out of the clone commands.
    if (c.Fault != SimFault::LateWriteAnswer)
        bench.WriteAnswerTimeout = 1500;
    Outcome got;
    switch (c.What) {
    case Run::Info: got = bench.Info(); break;
    case Run::Read: got = bench.Read(SmallRead, false); break;
    case Run::Write: got = bench.Write(Pattern(3), SmallWrite, false); break;
    }
    EXPECT_EQ(got.Code, c.DriverCode) << CloneResultName(got.Code);
    if (c.What == Run::Info) {
        EXPECT_EQ(got.Judged, c.Judged) << CloneResultName(got.Judged);
    }
    if (c.What == Run::Write) {
        EXPECT_EQ(bench.Radio.Stats().WritesCommitted, c.DriverCode == CE_OK ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RadioAndCable, CloneFault,
    testing::Values(FaultCase{SimFault::None, Run::Read, CE_OK, CE_OK},
                    FaultCase{SimFault::None, Run::Write, CE_OK, CE_OK},
                    FaultCase{SimFault::NoAnswer, Run::Info, CE_NoAnswer, CE_NoAnswer},
                    FaultCase{SimFault::NoAnswer, Run::Write, CE_NoAnswer, CE_NoAnswer},
                    FaultCase{SimFault::ShortAnswer, Run::Info, CE_NoAnswer, CE_NoAnswer},
                    FaultCase{SimFault::ShortAnswer, Run::Read, CE_NoAnswer, CE_NoAnswer},
                    FaultCase{SimFault::BadChecksum, Run::Read, CE_IllegalData, CE_IllegalData},
                    FaultCase{SimFault::LowerCaseHex, Run::Read, CE_IllegalData, CE_IllegalData},
                    FaultCase{SimFault::BadCounter, Run::Read, CE_DataCounter, CE_DataCounter},
                    FaultCase{SimFault::MissingAddress, Run::Read, CE_NotEnoughData, CE_NotEnoughData},
                    FaultCase{SimFault::ExtraAddress, Run::Read, CE_DataOverflow, CE_DataOverflow},
                    FaultCase{SimFault::WrongModel, Run::Info, CE_OK, CE_IllegalInfo},
                    FaultCase{SimFault::WrongRevision, Run::Info, CE_OK, CE_IncompatibleModel},
                    FaultCase{SimFault::WrongEcho, Run::Info, CE_ComPort, CE_ComPort},
                    FaultCase{SimFault::WrongEcho, Run::Write, CE_ComPort, CE_ComPort},
                    FaultCase{SimFault::WriteRefused, Run::Write, CE_CannotWrite, CE_CannotWrite},
                    FaultCase{SimFault::DeafCable, Run::Info, CE_ComPort, CE_ComPort},
                    FaultCase{SimFault::DeafCable, Run::Write, CE_ComPort, CE_ComPort},
                    FaultCase{SimFault::LateWriteAnswer, Run::Write, CE_OK, CE_OK},
                    FaultCase{SimFault::LongFrame, Run::Info, CE_IllegalData, CE_IllegalData},
                    FaultCase{SimFault::LongFrame, Run::Read, CE_IllegalData, CE_IllegalData},
                    FaultCase{SimFault::BytesAfterEnd, Run::Read, CE_OK, CE_OK},
                    FaultCase{SimFault::ShortWrite, Run::Write, CE_CloneFailed, CE_CloneFailed}),
    CaseName);

// A line whose transmit queue never empties, as a cable that stopped taking bytes.
class StuckLine : public cmcComm {
public:
    uint32_t OutQueue() override { return IsOpen() ? 64 : 0; }
};

TEST(CloneStuckLine, ARunWhoseBytesNeverLeaveEndsWithComPort)
{
    Bench bench({}, std::make_unique<StuckLine>());
    Outcome got = bench.Info();
    EXPECT_EQ(got.Code, CE_ComPort);
    EXPECT_EQ(bench.Radio.Stats().EchoedBytes, 0);
}

TEST(CloneStuckLine, AHighSpeedRunWhoseScriptNeverLeavesEndsWithComPort)
{
    Bench bench({}, std::make_unique<StuckLine>());
    Outcome got = bench.Read(SmallRead, true);
    EXPECT_EQ(got.Code, CE_ComPort);
    EXPECT_EQ(bench.Radio.Stats().SpeedChanges, 0);
}

}  // namespace
