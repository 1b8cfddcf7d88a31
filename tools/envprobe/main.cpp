// envprobe MUTEX KEY [hold]
// Builds an environment over the given single-instance name and settings key,
// as the program does at start, and prints "IsFirstInstance=1" or "=0" and the
// settings file. With "hold" it keeps the lock until its input ends. At exit the
// first instance saves the settings, as the program does.
#include "app/environ/indEnviron.h"

#include "platform/Settings.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: envprobe MUTEX KEY [hold]\n");
        return 2;
    }
    indEnviron environment(argv[1], argv[2]);
    std::printf("IsFirstInstance=%d\n", environment.IsFirstInstance());
    std::printf("SettingsFile=%s\n", TSettings::FileNameForKey(argv[2]).c_str());
    std::fflush(stdout);
    if (argc > 3 && std::strcmp(argv[3], "hold") == 0) {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    return 0;
}
