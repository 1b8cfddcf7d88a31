#pragma once

// Runs one of the program's command-line tools through the shell, as a user
// would from a terminal, and keeps what it printed and how it ended.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// How a tool is started: as a user's shell would after `ulimit -f` (the
// limit in bytes, SIGXFSZ at its default whatever the test process does), as
// another user where one is given.
struct ChildSetup {
    std::string Input;                     // standard input from this file; empty: none
    rlim_t FileSizeLimit = RLIM_INFINITY;
    uid_t User = 0;                        // 0: as the test runs
    gid_t Group = 0;
};

// A tool started by StartChild and not yet waited for.
struct RunningChild {
    pid_t Pid = -1;
    int Out = -1;      // its standard output and standard error
    std::string Seen;  // what it printed so far
};

// Starts the tool directly, without a shell; standard output and standard
// error both go to one pipe. Status 127 at the end: the child could not be
// set up.
inline RunningChild StartChild(const std::vector<std::string>& argv, const ChildSetup& setup = {})
{
    RunningChild running;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return running;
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
        return running;
    }
    running.Pid = child;
    running.Out = out[0];
    return running;
}

// Reads what the child prints until the text is among it; false when the
// child ends its output first or the deadline passes.
inline bool AwaitOutput(RunningChild& running, const std::string& text, int deadlineMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (running.Seen.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (running.Out < 0 || left.count() <= 0)
            return false;
        pollfd watch{running.Out, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(running.Out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        running.Seen.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Reads the rest of what the child prints and waits for its end.
inline ToolRun FinishChild(RunningChild& running)
{
    ToolRun run;
    if (running.Pid < 0)
        return run;
    run.Out = running.Seen;
    char buffer[4096];
    ssize_t n;
    while ((n = read(running.Out, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            run.Out.append(buffer, static_cast<size_t>(n));
    close(running.Out);
    int status = 0;
    while (waitpid(running.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    running = RunningChild{};
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

// Runs the tool to its end; standard output and standard error both go to Out.
inline ToolRun RunChild(const std::vector<std::string>& argv, const ChildSetup& setup = {})
{
    RunningChild running = StartChild(argv, setup);
    return FinishChild(running);
}
