// The simulator program as a user starts it: its usage on request, and the
// memory it starts with when it is given no memory file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "platform/SerialPort.h"
#include "tests/clone/CloneTestSupport.h"
#include "tests/common/ToolRun.h"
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

extern "C" char** environ;

// The simulator program running in the background, ended at the end of the
// test; Device() is the pseudo-terminal it printed.
class RunningSimulator {
public:
    explicit RunningSimulator(std::vector<std::string> arguments)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> argv = {SIMULATOR_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& argument : argv)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // Its first line names the device; it prints it once it serves.
        pollfd wait{out[0], POLLIN, 0};
        while (m_pid > 0 && m_device.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
            char buffer[256];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_device.append(buffer, size_t(n));
        }
        close(out[0]);
        m_device = m_device.substr(0, m_device.find('\n'));
    }
    ~RunningSimulator()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    const std::string& Device() const { return m_device; }

private:
    pid_t m_pid = -1;
    std::string m_device;
};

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
    RunningSimulator simulator({});
    ASSERT_EQ(simulator.Device().rfind("/dev/", 0), 0u) << "no device printed: " << simulator.Device();
    const ReadOutcome read = ReadThroughTheDriver(simulator.Device());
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

#endif
