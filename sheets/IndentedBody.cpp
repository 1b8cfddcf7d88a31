#include "sheets/IndentedBody.h"

// A line without '+' is as deep as it is long, and all of it is cell text.
size_t BodyLineDepth(const std::string& line)
{
    size_t plus = line.find('+');
    return plus == std::string::npos ? line.size() : plus;
}

std::string BodyLineCellText(const std::string& line)
{
    size_t plus = line.find('+');
    return plus == std::string::npos ? line : line.substr(plus + 1);
}
