// envprobe [--static] MUTEX KEY [hold] [ARGUMENT...]
// Builds an environment over the given single-instance name and settings key,
// as the program does at start, and prints "IsFirstInstance=1" or "=0", whether
// the command line enabled adjust mode, the COM port and the settings file.
// With --static the environment is a global made before main and gone after it,
// as the program's own is, and main adds 1 to the COM port so that the save at
// exit shows. With "hold" it keeps the lock until its input ends. At exit the
// first instance saves the settings, as the program does.
#include "environ/indEnviron.h"

#include "platform/FileSizeSignal.h"
#include "platform/ProcessInfo.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct StaticProbe {
    StaticProbe()
    {
        // main has not run: the command line comes from the process.
        std::vector<std::string> arguments = ProcessCommandLine();
        if (arguments.size() >= 4 && arguments[1] == "--static")
            Environment.emplace(arguments[2].c_str(), arguments[3].c_str());
    }
    std::optional<indEnviron> Environment;
};

__attribute__((init_priority(1010))) StaticProbe Static;

}  // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--static") == 0)
        first = 2;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: envprobe [--static] MUTEX KEY [hold] [ARGUMENT...]\n");
        return 2;
    }
    const char* mutexName = argv[first];
    const char* key = argv[first + 1];
    // Without --static the command line is not handed to the platform layer
    // either: the environment reads it from the process.
    std::optional<indEnviron> local;
    if (!Static.Environment)
        local.emplace(mutexName, key);
    indEnviron& environment = Static.Environment ? *Static.Environment : *local;
    if (Static.Environment)
        environment.ComPort += 1;

    std::printf("IsFirstInstance=%d\n", environment.IsFirstInstance());
    std::printf("AdjustEnabled=%d\n", environment.AdjustEnabled);
    std::printf("ComPort=%d\n", environment.ComPort);
    std::printf("SettingsFile=%s\n", TSettings::FileNameForKey(key).c_str());
    std::fflush(stdout);
    if (argc > first + 2 && std::strcmp(argv[first + 2], "hold") == 0) {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    return 0;
}
