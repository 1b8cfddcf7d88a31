// The application's end, seen from outside: a process that leaves windows
// and end handlers behind when its application object goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ToolRun.h"

#ifdef APPLICATION_END_PROBE

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every window left is freed while the toolkit still lives, after the end
// handlers, which run last given first; then the process ends well.
TEST(ApplicationEnd, FreesTheWindowsLeftAndRunsTheEndHandlersWhileTheApplicationLives)
{
    const ToolRun run = RunCommandLine(std::string("'") + APPLICATION_END_PROBE + "' 2>&1 </dev/null");
    EXPECT_EQ(run.Status, 0) << run.Out;
    const std::vector<std::string> lines = Lines(run.Out);
    // Where the line is among those printed; a failure when it is missing.
    auto at = [&](const std::string& line) {
        const auto found = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(found, lines.end()) << "no line \"" << line << "\" in:\n" << run.Out;
        return found - lines.begin();
    };
    const long ends = at("application ends");
    const long second = at("second handler ran while the application lives");
    const long first = at("first handler ran while the application lives");
    const long returns = at("main returns");
    EXPECT_TRUE(ends < second && second < first && first < returns) << run.Out;
    for (const char* window : {"shown window", "hidden window", "owner window", "child window", "deferred window"}) {
        const long freed = at(std::string("freed ") + window + " while the application lives");
        EXPECT_TRUE(first < freed && freed < returns) << window << ":\n" << run.Out;
    }
}

}  // namespace

#endif
