// The clone driver against the simulated transceiver on a real
// pseudo-terminal: identification, read and write at normal and high speed,
// and every misbehaviour of the radio or the cable ending in its result code;
// the bytes of every frame as the radio heard them, and the waits between.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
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

// The port number under which Bench maps the simulator's terminal. It stands for COM 4 in this
// process only.
constexpr int Com = 4;
constexpr int32_t ModelCode = 0x4638;
// Larger than what a read delivers: the read range ends after 0xFC0 (4032) bytes, and the tests
// check both sides of that border.
constexpr int32_t ImageSize = 8208;
// Has to leave room for the ten seconds that a write by default waits for its answer.
constexpr uint32_t SmallRunDeadline = 20000;
constexpr uint32_t FullRunDeadline = 60000;

// What one run delivered, kept after the driver is done with it. Code and Judged start at -1 so
// that a callback that never came cannot pass for a result, and Calls catches one that came twice.
struct Outcome {
    int Calls = 0;
    int Code = -1;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    std::vector<uint8_t> Info;
    std::vector<uint8_t> Image;
    int Judged = -1;
    SimClock::time_point EndedAt;
};

void Collect(void* data, dst_CDrv_Result* result)
{
    Outcome& outcome = *static_cast<Outcome*>(data);
    ++outcome.Calls;
    // Taken before the copying below, so the timing test gets the moment the callback began.
    outcome.EndedAt = SimClock::now();
    outcome.Code = result->Code;
    outcome.Value1 = result->Value1;
    outcome.Value2 = result->Value2;
    outcome.Info.assign(result->Info.Data(), result->Info.Data() + result->Info.GetLength());
    outcome.Image.assign(result->Image.GetData(), result->Image.GetData() + result->Image.GetSize());
    // Computed for reads and writes as well, but only the identification tests look at it.
    outcome.Judged = CloneLink::JudgeIdentification(*result, ModelCode, 1);
}

// The a >> 8 term makes neighbouring 256-byte pages differ. With 13 alone, addresses 0x000 and
// 0x100 would hold the same byte, as 13 * 256 is 0 modulo 256; now the second is one higher, and
// data placed a page off shows up.
std::vector<uint8_t> Pattern(int seed)
{
    std::vector<uint8_t> bytes(ImageSize);
    for (size_t a = 0; a < bytes.size(); ++a)
        bytes[a] = uint8_t(a * 13 + seed + (a >> 8));
    return bytes;
}

// A simulated radio on COM 4 and a driver set up as the clone commands do.
struct Bench {
    // Declared before the driver, so the radio is started over first and destroyed last, after the
    // driver has let go of the port.
    SimTransceiver Radio;
    cmcCloneDrv Driver;
    int32_t WriteAnswerTimeout = 0;  // 0: as the clone commands set it

    // Without a port of the test's own the driver gets an ordinary cmcComm; StuckLine comes in
    // here.
    explicit Bench(SimOptions options = {}, std::unique_ptr<cmcComm> port = nullptr)
        : Radio(options), Driver(port ? std::move(port) : std::make_unique<cmcComm>())
    {
        std::string error;
        EXPECT_TRUE(Radio.Start(&error)) << error;
        SerialPort::MapPortForProcess(Com, Radio.SlavePath());
        Driver.SetModelCode(ModelCode, 0);
        Driver.SetImageSize(ImageSize);
    }
    // An empty path takes the mapping away, so the next bench does not inherit a terminal that is
    // gone.
    ~Bench() { SerialPort::MapPortForProcess(Com, ""); }

    // Prepares the driver, starts the operation through the given function and pumps the loop
    // until it is over. Each kind of run passes through here, so each is also checked for one
    // single callback and a closed port.
    Outcome Run(const std::function<bool(CloneDone)>& start, bool highSpeed, uint32_t deadline)
    {
        Outcome outcome;
        CloneLink::Prepare(Driver, Com, highSpeed);
        // Must follow Prepare, which sets the time-out of the clone commands and would overwrite
        // this one.
        if (WriteAnswerTimeout > 0)
            Driver.SetWriteAnswerTimeout(WriteAnswerTimeout);
        EXPECT_TRUE(start(CloneDone{&Collect, &outcome}));
        // Waits for the callback and also for the driver to be idle, so that the next run on the
        // same bench is not refused.
        RunLoopUntil([&] { return outcome.Calls > 0 && !Driver.IsBusy(); }, deadline);
        // Exactly once, also after further ticks.
        RunLoopUntil([] { static int spins = 0; return ++spins % 20 == 0; }, 1000);
        EXPECT_EQ(outcome.Calls, 1);
        // Holds for failed runs too: no result code may leave the port open.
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
        // The image lives until Run returns, so it is there for the whole of the write. The bytes
        // given must number ImageSize, as that many are copied.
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
    // Done without Bench::Run, whose Prepare would set the right rate. The driver talks at 38400
    // while the radio still listens at 9600.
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
    // The loop has not been pumped when the next two starts are tried, so this run is surely still
    // going on.
    ASSERT_TRUE(bench.Driver.StartInfo(CloneDone{&Collect, &outcome}));
    Outcome other;
    EXPECT_FALSE(bench.Driver.StartRead(ReadRanges, CloneDone{&Collect, &other}));
    EXPECT_FALSE(bench.Driver.StartInfo(CloneDone{&Collect, &other}));
    RunLoopUntil([&] { return outcome.Calls > 0; }, SmallRunDeadline);
    EXPECT_EQ(outcome.Code, CE_OK);
    // A refused start only returns false. Its callback must never come, not even after the first
    // run is over.
    EXPECT_EQ(other.Calls, 0);
}

TEST(CloneIdentification, AMissingPortEndsWithComAccess)
{
    Bench bench;
    // Replaces the mapping the bench has just made; the bench's destructor clears this one in the
    // same way.
    SerialPort::MapPortForProcess(Com, "/dev/mavrel-no-such-cable");
    // Keeps the text of the failed open out of the test log. The captured string itself is not
    // looked at.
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
    // Range lists end with an entry whose first address lies above its last, here {1, 0}.
    static const datAddrRange some[] = {{0, 0x1F}, {1, 0}};
    // High speed makes the run begin with a script that opens the port itself, so the failure
    // comes at that earlier open.
    Outcome got = bench.Read(some, true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.Code, CE_ComAccess);
    // The script must not stay behind after a failure, or the next run on this driver would begin
    // with it.
    EXPECT_TRUE(bench.Driver.GetScript().empty());
    EXPECT_EQ(bench.Radio.Stats().SpeedChanges, 0);
}

// Reads a patterned memory and compares it on both sides of address 0xFC0. The two speeds use
// different seeds, so their data differ.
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
    // A speed change makes the driver lengthen its preamble by twelve bytes. At normal speed a new
    // driver leaves it at 0.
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

// Works out from the ranges which addresses may change, then compares the whole memory. A byte
// written outside the ranges fails just like one missing inside.
void ExpectFullWrite(bool high, const datAddrRange* ranges)
{
    Bench bench;
    // Seeds 1 and 77 differ by 76 at every address, so an old byte can never be mistaken for a
    // written one.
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
        // The last address belongs to the range, so 0xE40 to 0xE44 is five bytes.
        for (int32_t a = r->First; a <= r->Last; ++a)
            sent[size_t(a)] = true;
        total += r->Last - r->First + 1;
    }
    int wrong = 0;
    for (int32_t a = 0; a < ImageSize; ++a) {
        uint8_t expected = sent[size_t(a)] ? image[size_t(a)] : before[size_t(a)];
        // Each wrong address is counted but only the first four are printed, so a shifted image
        // does not flood the log.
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
// The gap between the ranges makes the driver jump to a new address, and the second range is
// shorter than a full block.
const datAddrRange SmallWrite[] = {{0x000, 0x03F}, {0xE40, 0xE44}, {1, 0}};

// CaseName uses these values as an index into its names, so both lists must keep the same order.
enum class Run { Info, Read, Write };

// A fault, the operation it is tried with, and the two codes expected. They differ where the
// transfer itself succeeds but the identification it brought is not acceptable.
struct FaultCase {
    SimFault Fault;
    Run What;
    int DriverCode;  // what the driver's run ends with
    int Judged;      // after the identification handler's checks
};

// GoogleTest does not accept a dash in a test name, so the dashes of the fault names become
// underscores. The operation is added because one fault can occur with several of them, and names
// must be unique.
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
    // Makes the radio end its data where SmallRead ends. Other extents would themselves count as
    // missing or extra addresses and hide the fault under test.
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
    // For the wrong model and the wrong revision the driver reports CE_OK, and only this second
    // code tells them apart from a good radio.
    if (c.What == Run::Info) {
        EXPECT_EQ(got.Judged, c.Judged) << CloneResultName(got.Judged);
    }
    if (c.What == Run::Write) {
        // A write that ends in any error must leave nothing committed in the radio.
        EXPECT_EQ(bench.Radio.Stats().WritesCommitted, c.DriverCode == CE_OK ? 1 : 0);
    }
}

// The same fault may end differently by operation and stage, so each pairing is listed by itself.
// Two faults are to be tolerated: a late write answer and bytes after the end still give CE_OK.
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

// What the radio must hear, typed out byte by byte.
using Frame = std::vector<uint8_t>;

// Each frame has two 0xFE at least and extra is what comes on top, so extra 18 makes the twenty of
// the speed change.
Frame Preambled(int extra, std::initializer_list<uint8_t> body)
{
    Frame frame(size_t(2 + extra), 0xFE);
    frame.insert(frame.end(), body);
    return frame;
}

// The bytes 0x46 and 0x38 are ModelCode with its high byte first. They are typed out so that a
// mistake in the driver's own conversion cannot repeat itself here.
Frame Request(uint8_t command, int extra)
{
    return Preambled(extra, {0xEE, 0xEF, command, 0x46, 0x38, 0x00, 0x00, 0xFD});
}

// Twenty 0xFE, then the speed change to 38400 baud.
const Frame HighSpeedChange =
    Preambled(18, {0xEE, 0xEF, 0xE8, 0x46, 0x38, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0xFD});

void AppendText(Frame& frame, const std::string& text)
{
    frame.insert(frame.end(), text.begin(), text.end());
}

// Only the low byte is used, so 0xE40 gives "40". The digits are upper case, since the protocol
// treats lower case as illegal data, and the third character is the closing null.
std::string Hex2(unsigned value)
{
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
    return digits;
}

// Builds the frame independently of the driver: the address as four hex digits, the count as two,
// then the data and the checksum. Five bytes at 0xE40 therefore begin with the text "0E4005".
Frame DataFrame(const std::vector<uint8_t>& image, int address, int count)
{
    Frame frame = Preambled(0, {0xEE, 0xEF, 0xE4});
    AppendText(frame, Hex2(unsigned(address >> 8)) + Hex2(unsigned(address)) + Hex2(unsigned(count)));
    // The sum runs over the values themselves, not over the characters that carry them.
    unsigned sum = unsigned(address >> 8) + unsigned(address & 0xFF) + unsigned(count);
    for (int i = 0; i < count; ++i) {
        AppendText(frame, Hex2(image[size_t(address + i)]));
        sum += image[size_t(address + i)];
    }
    // The checksum brings the total to 0 modulo 256. A sum of 0x153 gives 0x100 - 0x53 = 0xAD.
    // When the low byte is 0 the difference is 0x100, which Hex2 cuts to "00".
    AppendText(frame, Hex2(0x100 - (sum & 0xFF)));
    frame.push_back(0xFD);
    return frame;
}

// Carries the number of data frames sent before it, in two hex digits: three frames give "03".
Frame EndFrame(int frames)
{
    Frame frame = Preambled(0, {0xEE, 0xEF, 0xE5});
    AppendText(frame, "Zelk Inc." + Hex2(unsigned(frames)));
    frame.push_back(0xFD);
    return frame;
}

struct Heard {
    Frame Bytes;
    int Speed;
};

// Lets a failed comparison of frame lists print the rate and the bytes in hex, so the differing
// byte can be found.
std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    out << heard.Speed << ":";
    for (uint8_t b : heard.Bytes)
        out << " " << Hex2(b);
    return out;
}

// EXPECT_EQ on two vectors of Heard needs this. A frame with the right bytes at the wrong rate
// counts as different.
bool operator==(const Heard& a, const Heard& b)
{
    return a.Bytes == b.Bytes && a.Speed == b.Speed;
}

// The frames heard since the first `from`, each with the rate it came at;
// every one of them must have been taken by the radio.
std::vector<Heard> FramesSince(const SimLog& log, size_t from)
{
    std::vector<Heard> frames;
    for (size_t i = from; i < log.Frames.size(); ++i) {
        EXPECT_TRUE(log.Frames[i].Taken) << "frame " << i << " was not taken";
        frames.push_back(Heard{log.Frames[i].Bytes, log.Frames[i].LineSpeed});
    }
    return frames;
}

TEST(CloneFramesHeard, EveryRequestDataAndEndFrameAndTheSpeedChange)
{
    SimOptions options;
    options.ReadLast = 0x0FF;
    Bench bench(options);
    const std::vector<uint8_t> image = Pattern(3);
    // SmallWrite: two blocks of 32 bytes, then five bytes at 0xE40.
    std::vector<Heard> writeFrames = {{DataFrame(image, 0x000, 32), 0}, {DataFrame(image, 0x020, 32), 0},
                                      {DataFrame(image, 0xE40, 5), 0}, {EndFrame(3), 0}};
    // Takes its list by value, so the write frames keep their speed of 0 and can be stamped once
    // with 9600 and once with 38400.
    auto at = [](std::vector<Heard> frames, int speed) {
        for (Heard& frame : frames)
            frame.Speed = speed;
        return frames;
    };
    auto join = [](std::vector<Heard> a, const std::vector<Heard>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The operation is stored as a function and not as a result, so that it runs in the loop after
    // the log's length has been noted.
    struct Turn {
        const char* Name;
        std::function<Outcome()> Runs;
        std::vector<Heard> Expected;
    };
    // The order matters, because all turns share one driver. The high-speed turns leave twelve
    // extra preamble bytes behind, which the last turn expects; placed earlier, it would need the
    // short request.
    const Turn turns[] = {
        // A new driver sends its requests with the two 0xFE alone.
        {"identification", [&] { return bench.Info(); }, {{Request(0xE0, 0), 9600}}},
        {"read", [&] { return bench.Read(SmallRead, false); }, {{Request(0xE2, 0), 9600}}},
        {"write", [&] { return bench.Write(image, SmallWrite, false); },
         join({{Request(0xE3, 0), 9600}}, at(writeFrames, 9600))},
        // High speed: the speed change at 9600 baud, then twelve more 0xFE.
        {"read at high speed", [&] { return bench.Read(SmallRead, true); },
         {{HighSpeedChange, 9600}, {Request(0xE2, 12), 38400}}},
        {"write at high speed", [&] { return bench.Write(image, SmallWrite, true); },
         join({{HighSpeedChange, 9600}, {Request(0xE3, 12), 38400}}, at(writeFrames, 38400))},
        // And the twelve stay, also at normal speed.
        {"identification after", [&] { return bench.Info(); }, {{Request(0xE0, 12), 9600}}},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.Name);
        // The log keeps growing over the turns, so only the frames from this index on belong to
        // the present one.
        const size_t before = bench.Radio.Log().Frames.size();
        EXPECT_EQ(turn.Runs().Code, CE_OK);
        EXPECT_EQ(FramesSince(bench.Radio.Log(), before), turn.Expected);
    }
    EXPECT_EQ(bench.Radio.Stats().WritesCommitted, 2);
}

using Ms = std::chrono::milliseconds;

// Fractions are cut off, so 99.9 ms counts as 99. That is why the settling limit is given as 99.
Ms Between(SimClock::time_point from, SimClock::time_point to)
{
    return std::chrono::duration_cast<Ms>(to - from);
}

// The program counts whole milliseconds: a wait of 100 ms lasts more than 99.
constexpr Ms SettleWait{99};
constexpr Ms ScriptDelay{200};

// Each wait is measured from the earliest its start can have been to the
// latest its end can have been found, so a busy machine only lengthens it.
TEST(CloneTiming, EveryOpenLetsTheLineSettleAndTheScriptItsDelay)
{
    SimOptions options;
    options.ReadLast = 0x0FF;
    Bench bench(options);
    // A high-speed read opens the port twice, for the script and for the read. The identification
    // that follows adds the third open.
    ASSERT_EQ(bench.Read(SmallRead, true).Code, CE_OK);
    ASSERT_EQ(bench.Info().Code, CE_OK);
    // The references below point into this object, so it has to stay alive to the end of the test.
    SimLog log = bench.Radio.Log();
    ASSERT_EQ(log.Frames.size(), 3u);  // speed change, read request, identification request
    const SimHeardFrame& change = log.Frames[0];
    const SimHeardFrame& read = log.Frames[1];
    const SimHeardFrame& info = log.Frames[2];
    // Three opens: at 9600 for the script, at 38400 for the read, at 9600 again.
    ASSERT_EQ(log.Opens.size(), 3u);
    // First the order is proved: each frame falls between its own open and the next. Without that,
    // the waits measured below could belong to the wrong pair.
    EXPECT_LT(log.Opens[0].At, change.First);
    EXPECT_LT(change.Last, log.Opens[1].NotBefore);
    EXPECT_LT(log.Opens[1].At, read.First);
    EXPECT_LT(read.Last, log.Opens[2].NotBefore);
    EXPECT_LT(log.Opens[2].At, info.First);
    // After every open the line settles before the first byte goes out.
    EXPECT_GE(Between(log.Opens[0].NotBefore, change.First), SettleWait);
    EXPECT_GE(Between(log.Opens[1].NotBefore, read.First), SettleWait);
    EXPECT_GE(Between(log.Opens[2].NotBefore, info.First), SettleWait);
    // The speed change has its delay before the port opens at the new rate.
    EXPECT_GE(Between(change.SentAfter, log.Opens[1].At), ScriptDelay);
}

TEST(CloneTiming, AWriteUnansweredIsGivenUpNoSoonerThanTenSecondsAfterItsEnd)
{
    SimOptions options;
    options.Fault = SimFault::NoAnswer;
    // WriteAnswerTimeout is left at 0 here, so the time-out of the clone commands is measured and
    // not the short one of the fault tests.
    Bench bench(options);
    Outcome got = bench.Write(Pattern(3), SmallWrite, false);
    EXPECT_EQ(got.Code, CE_NoAnswer);
    SimLog log = bench.Radio.Log();
    ASSERT_FALSE(log.Frames.empty());
    // The wait counts from the end frame, the last thing the driver sends. Its bytes are checked
    // first, so that the time is not taken from an earlier frame.
    const SimHeardFrame& end = log.Frames.back();
    EXPECT_EQ(end.Bytes, EndFrame(3));
    EXPECT_GE(Between(end.SentAfter, got.EndedAt), Ms(10000));
}

// The radio takes only frames of its protocol: played by a frame script at
// 9600 baud while the operation itself goes at 38400, where the radio does
// not listen unless the script moved it there.
struct StrangeFrame {
    const char* Name;
    const char* Script;
    // Includes the operation's own request, so a speed change that is taken expects 1 here as
    // well.
    int Identifications;
    int SpeedChanges;
};

void PrintTo(const StrangeFrame& c, std::ostream* out)
{
    *out << c.Name;
}

class CloneRadioHears : public testing::TestWithParam<StrangeFrame> {};

// The script sends the strange frame at 9600 and the driver then asks for an identification at
// 38400. That request is answered only if the script's frame has moved the radio to the new rate,
// so the result code tells whether the frame was accepted.
TEST_P(CloneRadioHears, OnlyTheFramesOfItsProtocol)
{
    const StrangeFrame& c = GetParam();
    Bench bench;
    Outcome outcome;
    CloneLink::Prepare(bench.Driver, Com, false);
    // Set after Prepare, which would put the port back to normal speed.
    bench.Driver.SetPort(Com, "38400,N,8,1");
    // The part in parentheses gives the script its own line settings, apart from those of the
    // operation.
    bench.Driver.SetScript((std::string("(9600,N,8,1)") + c.Script).c_str());
    ASSERT_TRUE(bench.Driver.StartInfo(CloneDone{&Collect, &outcome}));
    RunLoopUntil([&] { return outcome.Calls > 0; }, SmallRunDeadline);
    EXPECT_EQ(outcome.Code, c.SpeedChanges > 0 ? CE_OK : CE_NoAnswer);
    SimStats stats = bench.Radio.Stats();
    EXPECT_EQ(stats.Identifications, c.Identifications);
    EXPECT_EQ(stats.SpeedChanges, c.SpeedChanges);
    SimLog log = bench.Radio.Log();
    // Asserted before the first element is used. That element is the script's frame, as the script
    // goes out before the operation.
    ASSERT_FALSE(log.Frames.empty());
    EXPECT_EQ(log.Frames[0].Taken, c.Identifications + c.SpeedChanges > 0);
}

// A macro, so that the compiler can join it with the string literal that follows it in the cases
// below.
#define TWENTY_FE "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE"

// Most cases change one detail of an accepted frame. In second_value_1 only the last byte before
// FD goes from 00 to 01, and in one_preamble_byte a single FE is missing; either is enough for the
// radio to ignore the frame.
INSTANTIATE_TEST_SUITE_P(
    Scripted, CloneRadioHears,
    testing::Values(StrangeFrame{"identification", "FEFE EEEF E0 4638 0000 FD", 1, 0},
                    StrangeFrame{"one_preamble_byte", "FE EEEF E0 4638 0000 FD", 0, 0},
                    StrangeFrame{"other_model", "FEFE EEEF E0 4738 0000 FD", 0, 0},
                    StrangeFrame{"second_value_1", "FEFE EEEF E0 4638 0001 FD", 0, 0},
                    StrangeFrame{"a_byte_more", "FEFE EEEF E0 4638 0000 00 FD", 0, 0},
                    StrangeFrame{"from_the_radio", "FEFE EFEE E0 4638 0000 FD", 0, 0},
                    // A taken speed change: the operation's identification is understood.
                    StrangeFrame{"speed_change", TWENTY_FE "EEEF E8 4638 0001 0000 0201 FD", 1, 1},
                    StrangeFrame{"speed_change_ending_0200", TWENTY_FE "EEEF E8 4638 0001 0000 0200 FD", 0, 0},
                    StrangeFrame{"speed_change_other_model", TWENTY_FE "EEEF E8 4738 0001 0000 0201 FD", 0, 0},
                    StrangeFrame{"adjust_mode_other_code",
                                 TWENTY_FE "EEEF E8 4638 0001 000000 5A4B41444A303538335452494D02 FD", 0, 0}),
    [](const testing::TestParamInfo<StrangeFrame>& info) { return std::string(info.param.Name); });

// A line whose transmit queue never empties, as a cable that stopped taking bytes.
class StuckLine : public cmcComm {
public:
    // Reports 64 bytes waiting for as long as the port is open. Closed it reports 0, so nothing
    // appears to be pending once the driver has given up.
    uint32_t OutQueue() override { return IsOpen() ? 64 : 0; }
};

// The radio itself works here; only the queue length is false. The driver must give up on a queue
// that does not drain instead of waiting without end, and Run checks that it also closes the port.
TEST(CloneStuckLine, ARunWhoseBytesNeverLeaveEndsWithComPort)
{
    Bench bench({}, std::make_unique<StuckLine>());
    Outcome got = bench.Info();
    EXPECT_EQ(got.Code, CE_ComPort);
    EXPECT_EQ(bench.Radio.Stats().EchoedBytes, 0);
}

// At high speed the stuck queue is met already during the script. The run must end there with the
// same code, before any speed change reaches the radio.
TEST(CloneStuckLine, AHighSpeedRunWhoseScriptNeverLeavesEndsWithComPort)
{
    Bench bench({}, std::make_unique<StuckLine>());
    Outcome got = bench.Read(SmallRead, true);
    EXPECT_EQ(got.Code, CE_ComPort);
    EXPECT_EQ(bench.Radio.Stats().SpeedChanges, 0);
}

}  // namespace
