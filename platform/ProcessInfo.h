#pragma once

#include <string>
#include <vector>

// The arguments this process was started with, argument 0 first, read from the
// system; for code that runs before main has handed them over.
std::vector<std::string> ProcessCommandLine();
