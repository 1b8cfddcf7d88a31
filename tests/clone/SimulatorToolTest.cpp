// The simulator program as a user starts it: its usage on request.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/wait.h>

#ifdef SIMULATOR_PATH

namespace {

struct ToolRun {
    int Status = -1;
    std::string Out;  // standard output and standard error together
};

ToolRun RunSimulator(const std::string& arguments)
{
    ToolRun run;
    const std::string command = std::string("'") + SIMULATOR_PATH + "' " + arguments + " 2>&1 </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
