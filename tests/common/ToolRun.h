#pragma once

// Runs one of the program's command-line tools through the shell, as a user
// would from a terminal, and keeps what it printed and how it ended.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
    int Status = -1;   // the exit code; -1 when it did not end normally
    std::string Out;   // standard output, and whatever the command line sends there
};

inline ToolRun RunCommandLine(const std::string& command)
{
    ToolRun run;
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
