#pragma once

#include <cstddef>
#include <string>

#include "core/cmcGTex.h"

// Lines of an indented body (the tree's and the menus'): a line's depth is the
// number of bytes before its first '+', and its cell text is what follows it.
size_t BodyLineDepth(const std::string& line);
std::string BodyLineCellText(const std::string& line);

// Adds one level of an indented body from firstLine on: each line of the
// level's depth through add(parent, line), deeper lines as a level under the
// last one added; the level ends at a shallower line or a '#' line. Returns
// the lines the level took, its sublevels included.
template <typename Node, typename AddLine>
int AddBodyLevel(cmcGTex& texts, const std::string& bodyKey, int firstLine, Node* parent, AddLine add)
{
    int used = 0;
    size_t depth = 0;
    Node* last = nullptr;
    for (;;) {
        std::string line = texts.GetLine(bodyKey, firstLine + used);
        if (!line.empty() && line[0] == '#')
            break;
        size_t lineDepth = BodyLineDepth(line);
        if (used == 0) {
            last = add(parent, line);
            depth = lineDepth;
        } else if (lineDepth > depth) {
            used += AddBodyLevel(texts, bodyKey, firstLine + used, last, add) - 1;
        } else if (lineDepth < depth) {
            break;
        } else {
            last = add(parent, line);
        }
        ++used;
    }
    return used;
}
