/*
 * Splits the kernel's record of this process's arguments at its NUL bytes; when it cannot be
 * opened, the list is empty.
 */
#include "platform/ProcessInfo.h"

#include <fstream>
#include <iterator>

std::vector<std::string> ProcessCommandLine()
{
    std::vector<std::string> arguments;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Arguments are NUL-terminated, the last one too.
    std::string::size_type start = 0;
    while (start < all.size()) {
        std::string::size_type end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(start, end - start));
        // Stepping over one NUL keeps empty arguments: "a", NUL, NUL gives "a" and "".
        start = end + 1;
    }
    return arguments;
}
