// What the simulated radio logs of the line, on which the timing checks of
// the clone driver count: one entry for every open of the port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>

#include "tests/clone/CloneTestSupport.h"
#include "tools/simulator/SimTransceiver.h"

namespace {

constexpr uint32_t Deadline = 20000;

// A port as the program holds one, with the purge done by hand in pieces.
class SimulatorLog : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(Radio.Start(&error)) << error;
        Port = ::open(Radio.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(Port, 0);
    }
    void TearDown() override
    {
        if (Port >= 0)
            ::close(Port);
    }
    // The line hands the radio what is flagged before any byte sent after
    // it: once that byte is heard, the radio has read every flag before.
    void AwaitEverythingRead()
    {
        const size_t before = Radio.Log().Bytes.size();
        const uint8_t marker = 0x55;
        ASSERT_EQ(::write(Port, &marker, 1), 1);
        RunLoopUntil([&] { return Radio.Log().Bytes.size() > before; }, Deadline);
    }

    SimTransceiver Radio;
    int Port = -1;
};

TEST_F(SimulatorLog, APurgeWhoseHalvesAreReadApartIsOneOpen)
{
    // The radio reads the dropped input alone, as it does when it wakes
    // between the two halves of one purge on a busy machine.
    ASSERT_EQ(::tcflush(Port, TCIFLUSH), 0);
    RunLoopUntil([&] { return Radio.Log().Opens.size() == 1; }, Deadline);
    ASSERT_EQ(::tcflush(Port, TCOFLUSH), 0);
    AwaitEverythingRead();
    EXPECT_EQ(Radio.Log().Opens.size(), 1u);
    // Halves in the other order are one purge as well.
    ASSERT_EQ(::tcflush(Port, TCOFLUSH), 0);
    RunLoopUntil([&] { return Radio.Log().Opens.size() == 2; }, Deadline);
    ASSERT_EQ(::tcflush(Port, TCIFLUSH), 0);
    AwaitEverythingRead();
    EXPECT_EQ(Radio.Log().Opens.size(), 2u);
}

TEST_F(SimulatorLog, EveryWholePurgeIsAnOpenOfItsOwn)
{
    for (size_t opens = 1; opens <= 3; ++opens) {
        ASSERT_EQ(::tcflush(Port, TCIOFLUSH), 0);
        AwaitEverythingRead();
        EXPECT_EQ(Radio.Log().Opens.size(), opens);
    }
    // Bytes between two halves part them: each is a purge of its own.
    ASSERT_EQ(::tcflush(Port, TCIFLUSH), 0);
    AwaitEverythingRead();
    ASSERT_EQ(::tcflush(Port, TCOFLUSH), 0);
    AwaitEverythingRead();
    EXPECT_EQ(Radio.Log().Opens.size(), 5u);
}

}  // namespace
