#pragma once

// Runs one of the program's command-line tools through the shell, as a user
// would from a terminal, and keeps what it printed and how it ended.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

struct ToolRun {
    int Status = -1;   // the exit code; -1 when it did not end normally
    std::string Out;   // standard output, and whatever the command line sends there
    int Signal = 0;    // the signal that ended it, if one did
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

// How RunChild starts a tool: as a user's shell would after `ulimit -f` (the
// limit in bytes, SIGXFSZ at its default whatever the test process does), as
// another user where one is given.
struct ChildSetup {
    std::string Input;                     // standard input from this file; empty: none
    rlim_t FileSizeLimit = RLIM_INFINITY;
    uid_t User = 0;                        // 0: as the test runs
    gid_t Group = 0;
};

// Runs the tool directly, without a shell; standard output and standard
// error both go to Out. Status 127: the child could not be set up.
inline ToolRun RunChild(const std::vector<std::string>& argv, const ChildSetup& setup = {})
{
    ToolRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    const int input = open(setup.Input.empty() ? "/dev/null" : setup.Input.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (input < 0 || dup2(input, 0) < 0 || dup2(out[1], 1) < 0 || dup2(out[1], 2) < 0)
            _exit(127);
        if (setup.User != 0 && (setgroups(0, nullptr) != 0 || setgid(setup.Group) != 0 || setuid(setup.User) != 0))
            _exit(127);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = setup.FileSizeLimit;
        if (setup.FileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    close(out[1]);
    if (input >= 0)
        close(input);
    if (child < 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            run.Out.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}
