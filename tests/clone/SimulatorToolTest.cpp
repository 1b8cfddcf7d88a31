// The simulator program as a user starts it: its usage on request.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/ToolRun.h"

#ifdef SIMULATOR_PATH

namespace {

ToolRun RunSimulator(const std::string& arguments)
{
    return RunCommandLine(std::string("'") + SIMULATOR_PATH + "' " + arguments + " 2>&1 </dev/null");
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

#endif
