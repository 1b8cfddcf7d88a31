// A transceiver with its cloning cable on a pseudo-terminal, for trying the
// clone commands without a radio. Prints the device to open, serves until
// interrupted, and keeps its memory in a file when given one.
#include "tools/simulator/SimTransceiver.h"

#include "platform/FileSizeSignal.h"

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// The signals that end the simulator: blocked in every thread and taken by
// the main thread when it waits for them, so none is lost between its steps
// or taken by a thread that serves the line.
sigset_t EndSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// On standard output when asked for, on standard error after a wrong argument.
void Usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: mavrel-simulator [--fault NAME] [--memory FILE] [--link PATH] [--variant 0-3]\n"
                 "                        [--read-range FIRST-LAST]\n"
                 "  --memory FILE  load the 8208-byte memory from FILE (when it exists), save it there at exit;\n"
                 "                 a new memory has no channel or recall entry in use, a new radio's\n"
                 "                 settings and bank names, the comment SIMULATOR and the model text\n"
                 "  --link PATH    also make PATH a symbolic link to the pseudo-terminal\n"
                 "  --variant N    the model it answers as: 0 ZK-M5, 1 ZK-M31, 2 ZK-M5(WX), 3 ZK-M31(WX) (the default)\n"
                 "  --help         print this and end\n"
                 "faults:");
    for (const std::string& name : SimTransceiver::FaultNames())
        std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    SimOptions options;
    std::string memoryFile;
    std::string linkPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--fault" && hasValue) {
            if (!SimTransceiver::ParseFault(argv[++i], options.Fault)) {
                std::fprintf(stderr, "unknown fault %s\n", argv[i]);
                Usage(stderr);
                return 2;
            }
        } else if (arg == "--memory" && hasValue) {
            memoryFile = argv[++i];
        } else if (arg == "--link" && hasValue) {
            linkPath = argv[++i];
        } else if (arg == "--variant" && hasValue) {
            options.Variant = std::atoi(argv[++i]) & 3;
        } else if (arg == "--read-range" && hasValue) {
            unsigned first = 0, last = 0;
            if (std::sscanf(argv[++i], "%x-%x", &first, &last) != 2 || first > last) {
                Usage(stderr);
                return 2;
            }
            options.ReadFirst = int(first);
            options.ReadLast = int(last);
        } else {
            Usage(stderr);
            return 2;
        }
    }

    const sigset_t ends = EndSignals();
    pthread_sigmask(SIG_BLOCK, &ends, nullptr);
    SimTransceiver radio(options);
    if (!memoryFile.empty() && access(memoryFile.c_str(), R_OK) == 0 && !radio.LoadMemory(memoryFile)) {
        std::fprintf(stderr, "cannot read %s\n", memoryFile.c_str());
        return 1;
    }
    std::string error;
    if (!radio.Start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!linkPath.empty()) {
        ::unlink(linkPath.c_str());
        if (::symlink(radio.SlavePath().c_str(), linkPath.c_str()) != 0) {
            std::fprintf(stderr, "cannot link %s: %s\n", linkPath.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::printf("%s\n", radio.SlavePath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "simulated transceiver (fault: %s) on %s; Ctrl-C ends it\n",
                 SimTransceiver::FaultName(options.Fault), radio.SlavePath().c_str());

    int taken = 0;
    while (sigwait(&ends, &taken) != 0) {
    }

    radio.Stop();
    if (!linkPath.empty())
        ::unlink(linkPath.c_str());
    SimStats stats = radio.Stats();
    std::fprintf(stderr, "identifications %d, reads %d, writes %d (%d stored), speed changes %d\n",
                 stats.Identifications, stats.Reads, stats.Writes, stats.WritesCommitted, stats.SpeedChanges);
    if (!memoryFile.empty() && !radio.SaveMemory(memoryFile)) {
        std::fprintf(stderr, "cannot write %s\n", memoryFile.c_str());
        return 1;
    }
    return 0;
}
