#pragma once

#include <cstddef>
#include <string>

// Lines of an indented body (the tree's and the menus'): a line's depth is the
// number of bytes before its first '+', and its cell text is what follows it.
size_t BodyLineDepth(const std::string& line);
std::string BodyLineCellText(const std::string& line);
