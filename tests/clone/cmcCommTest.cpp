// The serial port of the cloning cable on a real pseudo-terminal: settings
// texts, opening and refusing, the write pump's pieces, reads that never wait,
// a write that falls short, and which device a COM number opens.
#include <cstdio>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "clone/cmcComm.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "tests/clone/CloneTestSupport.h"

namespace {

constexpr int TestPort = 3;

// A pseudo-terminal whose slave is COM 3; the test holds the master.
struct Line {
    int Master = -1;
    int Slave = -1;
    std::string Path;

    Line()
    {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        EXPECT_EQ(openpty(&Master, &Slave, name, &raw, nullptr), 0);
        fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
        Path = name;
        SerialPort::MapPortForProcess(TestPort, Path);
    }
    ~Line()
    {
        SerialPort::MapPortForProcess(TestPort, "");
        close(Slave);
        close(Master);
    }
    std::vector<uint8_t> Drain()
    {
        std::vector<uint8_t> got;
        uint8_t buffer[4096];
        for (;;) {
            ssize_t n = read(Master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    int SlaveSpeed() const
    {
        termios t{};
        tcgetattr(Master, &t);
        return cfgetospeed(&t) == B38400 ? 38400 : cfgetospeed(&t) == B9600 ? 9600 : 0;
    }
};

struct SettingsCase {
    const char* Text;
    uint32_t Baud;
    int ByteSize;
    int StopBits;
    int ParityCheck;
    bool Opens;
};

TEST(CommSettings, TextsGiveRateDataBitsStopBitsAndParityCheck)
{
    const SettingsCase cases[] = {
        {"9600,n,8,1", 9600, 8, 0, 0, true},
        {"38400,N,8,1", 38400, 8, 0, 0, true},
        {"9600,n,9,1", 9600, 8, 0, 0, true},     // above 8 gives 8
        {"9600,n,3,1", 9600, 4, 0, 0, false},    // below 4 gives 4, which no line can do
        {"9600,n,8,1.5", 9600, 8, 1, 0, true},
        {"9600,n,8,2", 9600, 8, 2, 0, true},
        {"9600,n,8,x", 9600, 8, 0, 0, true},
        {"9600,o,8,1", 9600, 8, 0, 1, true},     // checks parity, sends none
        {"9600,E,8,1", 9600, 8, 0, 0, true},
        {"9600baud,n,8,1", 9600, 8, 0, 0, true}, // leading digits, as atol reads them
    };
    for (const SettingsCase& c : cases) {
        Line line;
        cmcComm port;
        EXPECT_EQ(port.Open(TestPort, c.Text), c.Opens) << c.Text;
        EXPECT_EQ(port.IsOpen(), c.Opens) << c.Text;
        EXPECT_EQ(port.GetBaudRate(), c.Baud) << c.Text;
        EXPECT_EQ(port.GetByteSize(), c.ByteSize) << c.Text;
        EXPECT_EQ(port.GetStopBits(), c.StopBits) << c.Text;
        EXPECT_EQ(port.GetParityCheck(), c.ParityCheck) << c.Text;
        EXPECT_EQ(port.GetParity(), 0) << c.Text;
        if (c.Opens && c.StopBits == 0) {
            EXPECT_EQ(line.SlaveSpeed(), int(c.Baud)) << c.Text;
        }
    }
}

TEST(CommSettings, ARateThatIsNotPositiveIsRefusedWithoutTouchingTheDevice)
{
    for (const char* text : {"0,n,8,1", "-9600,n,8,1", "fast,n,8,1", "", ",n,8,1"}) {
        Line line;
        cmcComm port;
        EXPECT_FALSE(port.Open(TestPort, text)) << text;
        EXPECT_FALSE(port.IsOpen()) << text;
        // The device was left alone: another port can have it at once.
        cmcComm other;
        EXPECT_TRUE(other.Open(TestPort, "9600,n,8,1")) << text;
    }
}

TEST(CommOpen, AnOpenPortRefusesASecondOpenAndStaysOpen)
{
    Line line;
    cmcComm port;
    ASSERT_TRUE(port.Open(TestPort, "9600,n,8,1"));
    EXPECT_FALSE(port.Open(TestPort, "38400,n,8,1"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.GetBaudRate(), 9600u);
}

TEST(CommOpen, TheDeviceIsOursAloneWhileOpen)
{
    Line line;
    cmcComm first;
    cmcComm second;
    ASSERT_TRUE(first.Open(TestPort, "9600,n,8,1"));
    EXPECT_FALSE(second.Open(TestPort, "9600,n,8,1"));
    first.Close();
    EXPECT_TRUE(second.Open(TestPort, "9600,n,8,1"));
    // Closing hands the device back also for a plain open by others.
    second.Close();
    int fd = open(line.Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0) << strerror(errno);
    if (fd >= 0)
        close(fd);
}

TEST(CommOpen, AMissingDeviceFailsAndSaysWhyOnStandardError)
{
    SerialPort::MapPortForProcess(7, "/dev/mavrel-no-such-cable");
    cmcComm port;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(port.Open(7, "9600,n,8,1"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(said.find("/dev/mavrel-no-such-cable"), std::string::npos) << said;
    EXPECT_NE(said.find(strerror(ENOENT)), std::string::npos) << said;
    SerialPort::MapPortForProcess(7, "");
}

TEST(CommOpen, ADeviceThatIsNoSerialPortFails)
{
    SerialPort::MapPortForProcess(8, "/dev/null");
    cmcComm port;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(port.Open(8, "9600,n,8,1"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(said.find("not a serial port"), std::string::npos) << said;
    SerialPort::MapPortForProcess(8, "");
}

TEST(CommSend, ThePumpHandsOverPiecesOfAtMost1024Bytes)
{
    Line line;
    cmcComm port;
    ASSERT_TRUE(port.Open(TestPort, "9600,n,8,1"));
    std::vector<uint8_t> bytes(2500);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    EXPECT_EQ(port.Send(bytes.data(), int(bytes.size())), 0);
    // The first piece goes at once; the rest waits for later ticks.
    EXPECT_EQ(port.Pending(), 2500 - 1024);
    EXPECT_EQ(line.Drain().size(), 1024u);
    std::vector<int> pending;
    RunLoopUntil([&] {
        if (pending.empty() || pending.back() != port.Pending())
            pending.push_back(port.Pending());
        return port.Pending() == 0;
    }, 5000);
    EXPECT_EQ(pending, std::vector<int>({1476, 452, 0}));
    std::vector<uint8_t> rest = line.Drain();
    EXPECT_EQ(rest, std::vector<uint8_t>(bytes.begin() + 1024, bytes.end()));
    EXPECT_FALSE(port.HasWriteError());
}

TEST(CommSend, SendingOnAClosedPortQueuesNothing)
{
    cmcComm port;
    uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(port.Send(bytes, 3), 0);
    EXPECT_EQ(port.Pending(), 0);
    EXPECT_EQ(port.Read(bytes, 3), 0);
    EXPECT_EQ(port.InQueue(), 0u);
}

TEST(CommSend, AWriteThatFallsShortStopsThePumpAndKeepsTheBytes)
{
    Line line;  // nobody reads the master: the line fills up
    cmcComm port;
    ASSERT_TRUE(port.Open(TestPort, "9600,n,8,1"));
    std::vector<uint8_t> bytes(1 << 20, 0x55);
    port.Send(bytes.data(), int(bytes.size()));
    RunLoopUntil([&] { return port.HasWriteError(); }, 30000);
    ASSERT_TRUE(port.HasWriteError());
    int left = port.GetQueuedLength();
    EXPECT_GT(left, 0);
    EXPECT_EQ(left % 1024, 0);  // the short piece is still at the front, whole
    RunLoopUntil([&] { static int ticks = 0; return ++ticks > 30; }, 5000);
    EXPECT_EQ(port.GetQueuedLength(), left);  // the pump stays stopped
    port.Close();
    EXPECT_FALSE(port.HasWriteError());
    EXPECT_EQ(port.Pending(), 0);
}

TEST(CommRead, ReadsWhatHasArrivedAndNeverWaits)
{
    Line line;
    cmcComm port;
    ASSERT_TRUE(port.Open(TestPort, "9600,n,8,1"));
    uint8_t buffer[256];
    EXPECT_EQ(port.Read(buffer, 256), 0);
    uint8_t ten[10] = {0, 1, 2, 3, 4, 0xFD, 0xFE, 7, 8, 9};
    ASSERT_EQ(write(line.Master, ten, 10), 10);
    RunLoopUntil([&] { return port.InQueue() == 10; }, 2000);
    EXPECT_EQ(port.Read(buffer, 256), 10);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 10), std::vector<uint8_t>(ten, ten + 10));
    EXPECT_EQ(port.Read(buffer, 256), 0);
    EXPECT_EQ(port.OutQueue(), 0u);
}

TEST(CommDevice, ComNumbersMapToSettingsOrToUsbCableNames)
{
    char folder[] = "/tmp/mavrel-ports-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("XDG_CONFIG_HOME", folder, 1);
    {
        // Written by hand, as a user maps ports: with and without the type prefix.
        // (One write before any reader, so no cached copy of the file goes stale.)
        std::string path = TSettings::FileNameForKey("Software\\Zelk\\Mavrel");
        std::system(("mkdir -p '" + path.substr(0, path.rfind('/')) + "'").c_str());
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // A path in the user's home names its letters in UTF-8, as the file system does.
        std::fputs("[Ports]\nCOM9=string:/dev/ttyACM2\nCOM3=/dev/ttyS0\nCOM4=/home/zo\xC3\xAB/\xD1\x81\xD0\xB8\xD0\xBC\n",
                   file);
        std::fclose(file);
    }
    EXPECT_EQ(SerialPort::DevicePathFor(9), "/dev/ttyACM2");
    EXPECT_EQ(SerialPort::DevicePathFor(3), "/dev/ttyS0");
    EXPECT_EQ(SerialPort::DevicePathFor(4), "/home/zo\xC3\xAB/\xD1\x81\xD0\xB8\xD0\xBC");
    EXPECT_EQ(SerialPort::DevicePathFor(1), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPort::DevicePathFor(7), "/dev/ttyUSB6");
    SerialPort::MapPortForProcess(9, "/tmp/elsewhere");
    EXPECT_EQ(SerialPort::DevicePathFor(9), "/tmp/elsewhere");
    SerialPort::MapPortForProcess(9, "");
    EXPECT_EQ(SerialPort::DevicePathFor(9), "/dev/ttyACM2");
    std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace
