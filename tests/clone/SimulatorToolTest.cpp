// The simulator program as a user starts it: its usage on request, the
// memory it starts with, and its memory kept in a file from one run to the
// next.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "platform/SerialPort.h"
#include "tests/clone/CloneTestSupport.h"
#include "tests/common/ToolRun.h"
#include "tests/transceiver/TempFolder.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/RecordKinds.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"
#include "transceiver/datCh.h"

#ifdef SIMULATOR_PATH

namespace {

ToolRun RunSimulator(const std::string& arguments)
{
    return RunCommandLine(std::string("'") + SIMULATOR_PATH + "' " + arguments + " 2>&1 </dev/null");
}

constexpr size_t MemorySize = 8208;

// Starts the simulator on the memory file, waits until it serves and ends it
// as a user does, which makes it save its memory there.
ToolRun ServeAndEnd(const std::string& memoryFile, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    ChildSetup setup;
    setup.FileSizeLimit = fileSizeLimit;
    RunningChild simulator = StartChild({SIMULATOR_PATH, "--memory", memoryFile}, setup);
    const bool serving = AwaitOutput(simulator, "/dev/pts/", 30000);
    if (simulator.Pid > 0)
        kill(simulator.Pid, SIGTERM);
    // Its last words before the save; one that never ends fails here
    // instead of holding the test up for good.
    const bool ended = AwaitOutput(simulator, "identifications ", 30000);
    if (!ended && simulator.Pid > 0)
        kill(simulator.Pid, SIGKILL);
    const ToolRun run = FinishChild(simulator);
    EXPECT_TRUE(serving) << "the simulator did not start: " << run.Out;
    EXPECT_TRUE(ended) << "the simulator did not end on SIGTERM: " << run.Out;
    return run;
}

std::string Pattern(size_t size)
{
    std::string bytes;
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>(i * 7 + 3));
    return bytes;
}

mode_t ModeOf(const std::string& name)
{
    struct stat info {};
    EXPECT_EQ(lstat(name.c_str(), &info), 0) << name;
    return info.st_mode;
}

struct ReadOutcome {
    int Calls = 0;
    int Code = -1;
    std::vector<uint8_t> Image;
};

void CollectRead(void* data, dst_CDrv_Result* result)
{
    auto& outcome = *static_cast<ReadOutcome*>(data);
    ++outcome.Calls;
    outcome.Code = result->Code;
    outcome.Image.assign(result->Image.GetData(), result->Image.GetData() + result->Image.GetSize());
}

// A clone read of the device as the clone commands make it.
ReadOutcome ReadThroughTheDriver(const std::string& device)
{
    constexpr int Com = 6;
    SerialPort::MapPortForProcess(Com, device);
    cmcCloneDrv driver;
    driver.SetModelCode(0x4638, 0);
    driver.SetImageSize(MemoryMap::ImageCapacity);
    CloneLink::Prepare(driver, Com, false);
    ReadOutcome outcome;
    EXPECT_TRUE(driver.StartRead(ReadRanges, CloneDone{&CollectRead, &outcome}));
    RunLoopUntil([&] { return outcome.Calls > 0 && !driver.IsBusy(); }, 60000);
    SerialPort::MapPortForProcess(Com, "");
    return outcome;
}

std::string Text(const std::vector<uint8_t>& image, int address, int length)
{
    return std::string(image.begin() + address, image.begin() + address + length);
}

}  // namespace

TEST(SimulatorTool, HelpPrintsTheUsageAndEndsWell)
{
    for (const char* option : {"--help", "-h"}) {
        const ToolRun run = RunSimulator(option);
        EXPECT_EQ(run.Status, 0) << option;
        EXPECT_EQ(run.Out.rfind("usage: mavrel-simulator", 0), 0u) << option << ": " << run.Out;
        EXPECT_NE(run.Out.find("faults: none"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Out.find("/dev/pts"), std::string::npos) << "no transceiver is started: " << run.Out;
    }
}

// A user's Ctrl-C or a kill ends the simulator whenever it comes, also right
// after it has started serving: many starts, each ended as soon as it says
// where it serves, so that some signals land between its steps.
TEST(SimulatorTool, EndsWhenToldToWhateverMomentTheSignalComes)
{
    constexpr int Starts = 300;
    for (int start = 0; start < Starts; ++start) {
        RunningChild simulator = StartChild({SIMULATOR_PATH});
        ASSERT_GT(simulator.Pid, 0);
        const bool serving = AwaitOutput(simulator, "/dev/pts/", 30000);
        kill(simulator.Pid, SIGTERM);
        // Its last words, after the serving has stopped.
        const bool ended = AwaitOutput(simulator, "identifications ", 10000);
        if (!ended)
            kill(simulator.Pid, SIGKILL);
        const ToolRun run = FinishChild(simulator);
        ASSERT_TRUE(serving) << "start " << start << ": " << run.Out;
        ASSERT_TRUE(ended) << "start " << start << ": still running 10 s after SIGTERM";
        ASSERT_EQ(run.Status, 0) << run.Out;
    }
}

TEST(SimulatorTool, AWrongArgumentPrintsTheUsageAndFails)
{
    for (const char* arguments : {"--bogus", "--fault nosuchfault", "--memory"}) {
        const ToolRun run = RunSimulator(arguments);
        EXPECT_EQ(run.Status, 2) << arguments;
        EXPECT_NE(run.Out.find("usage: mavrel-simulator"), std::string::npos) << arguments << ": " << run.Out;
    }
}

// Started without a memory file, it holds what its usage and the README
// promise: no channel and no recall entry in use, the comment and the model
// text, and the settings that agree with what its identification answers.
TEST(SimulatorTool, ANewMemoryReadsAsEmptyChannelsWithTheCommentAndTheModelText)
{
    RunningChild simulator = StartChild({SIMULATOR_PATH});
    // Its device on the first line, then its greeting.
    const bool serving = AwaitOutput(simulator, "Ctrl-C ends it", 30000);
    const std::string device = simulator.Seen.substr(0, simulator.Seen.find('\n'));
    ReadOutcome read;
    if (serving)
        read = ReadThroughTheDriver(device);
    if (simulator.Pid > 0)
        kill(simulator.Pid, SIGTERM);
    const ToolRun run = FinishChild(simulator);
    ASSERT_TRUE(serving && device.rfind("/dev/", 0) == 0) << "the simulator did not start: " << run.Out;
    ASSERT_EQ(read.Code, CE_OK);
    ASSERT_EQ(read.Image.size(), size_t(MemoryMap::ImageCapacity));

    std::vector<uint8_t> image = read.Image;
    datCh channel(image.data());
    std::vector<int> inUse;
    for (int k = 0; k <= MemoryMap::LastChannelIndex; ++k) {
        channel.Load(DK_Channel, k);
        if (channel.InUse())
            inUse.push_back(k);
    }
    EXPECT_TRUE(inUse.empty()) << inUse.size() << " channels in use, the first " << inUse.front();
    EXPECT_EQ(Text(image, MemoryMap::Comment, MemoryMap::CommentSize), "SIMULATOR       ");
    EXPECT_EQ(Text(image, MemoryMap::ModelIdText, MemoryMap::ModelIdTextSize), "46380001");
    EXPECT_EQ(image[MemoryMap::ModelByte], 3);  // ZK-M31(WX), its default variant
    // Its identification answers duplex and memory-name display on and all ten recall entries.
    EXPECT_EQ(image[MemoryMap::Duplex], 1);
    EXPECT_EQ(image[MemoryMap::IndicationMode], 1);
    EXPECT_EQ(image[MemoryMap::RecallMemory], 9);
    for (int bank = 0; bank < MemoryMap::BankCount; ++bank)
        EXPECT_EQ(Text(image, MemoryMap::BankNames + MemoryMap::BankNameSize * bank, MemoryMap::BankNameSize),
                  "------")
            << "bank " << bank;
}

// Under `ulimit -f 4` the memory does not fit: the simulator says so and
// fails, the old file is as it was and nothing is left beside it.
TEST(SimulatorTool, AMemorySavePastTheFileSizeLimitKeepsTheOldFile)
{
    TempFolder folder;
    const std::string old = Pattern(MemorySize);
    const std::string name = folder.Write("radio.bin", old);
    ASSERT_EQ(chmod(name.c_str(), 0640), 0);

    const ToolRun run = ServeAndEnd(name, 4096);
    ExpectWriteRefusedKeeping(run, name, old, folder);
    EXPECT_EQ(ModeOf(name) & 07777, 0640u);
}

// At its end the simulator saves its memory, loaded from the file where there
// was one, in the file's place: a new file, an old one with its permission
// bits, the file a symbolic link names with the link kept.
TEST(SimulatorTool, TheMemoryIsSavedInTheFilesPlaceAtTheEnd)
{
    const mode_t mask = umask(0);
    umask(mask);
    const struct {
        const char* What;
        size_t OldSize;  // 0: no old file
        mode_t OldMode;
        bool ThroughLink;
        mode_t Mode;
    } cases[] = {
        {"a new file", 0, 0, false, 0666 & ~mask},
        {"a shorter old file", 100, 0604, false, 0604},
        {"a file a symbolic link names", 100, 0640, true, 0640},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string old = Pattern(c.OldSize);
        const std::string file = folder.File("radio.bin");
        if (c.OldSize > 0) {
            folder.Write("radio.bin", old);
            ASSERT_EQ(chmod(file.c_str(), c.OldMode), 0);
        }
        const std::string link = folder.File("link");
        if (c.ThroughLink) {
            ASSERT_EQ(symlink("radio.bin", link.c_str()), 0);
        }

        const ToolRun run = ServeAndEnd(c.ThroughLink ? link : file);
        EXPECT_EQ(run.Status, 0) << c.What << ": " << run.Out;
        const std::string saved = TempFolder::Read(file);
        EXPECT_EQ(saved.size(), MemorySize) << c.What;
        EXPECT_TRUE(saved.compare(0, old.size(), old) == 0) << c.What << ": the loaded memory was not saved";
        EXPECT_EQ(ModeOf(file) & 07777, c.Mode) << c.What;
        if (c.ThroughLink) {
            EXPECT_TRUE(S_ISLNK(ModeOf(link))) << c.What << ": the link was replaced";
        }
        EXPECT_EQ(folder.Count(), c.ThroughLink ? 2 : 1) << c.What << ": something was left beside the file";
    }
}

#endif
