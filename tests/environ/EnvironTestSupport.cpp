/*
 * Swaps the process-wide command line for a test's own and restores the earlier one on
 * destruction, passing pointers into strings that the object itself holds.
 */
#include "tests/environ/EnvironTestSupport.h"

#include "platform/Application.h"

ScopedArguments::ScopedArguments(std::vector<std::string> arguments)
    : Saved(CommandLineArguments()), Strings(std::move(arguments))
{
    for (std::string& s : Strings)
        Pointers.push_back(s.data());
    SetCommandLineArguments(static_cast<int>(Pointers.size()), Pointers.data());
}

ScopedArguments::~ScopedArguments()
{
    std::vector<char*> pointers;
    for (std::string& s : Saved)
        pointers.push_back(s.data());
    SetCommandLineArguments(static_cast<int>(pointers.size()), pointers.data());
}
