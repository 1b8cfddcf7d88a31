// envprobe MUTEX KEY [hold] [ARGUMENT...]
// Builds an environment over the given single-instance name and settings key,
// as the program does at start, and prints "IsFirstInstance=1" or "=0", whether
// the command line enabled adjust mode, and the settings file. With "hold" it
// keeps the lock until its input ends. At exit the first instance saves the
// settings, as the program does.
#include "app/environ/indEnviron.h"

#include "platform/Settings.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: envprobe MUTEX KEY [hold] [ARGUMENT...]\n");
        return 2;
    }
    // The command line is not handed to the platform layer: the environment
    // reads it from the process, as it does when built before main.
    indEnviron environment(argv[1], argv[2]);
    std::printf("IsFirstInstance=%d\n", environment.IsFirstInstance());
    std::printf("AdjustEnabled=%d\n", environment.AdjustEnabled);
    std::printf("SettingsFile=%s\n", TSettings::FileNameForKey(argv[2]).c_str());
    std::fflush(stdout);
    if (argc > 3 && std::strcmp(argv[3], "hold") == 0) {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    return 0;
}
