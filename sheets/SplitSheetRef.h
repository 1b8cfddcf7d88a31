#pragma once

#include <string>

// A sheet reference "[tag]key,arguments" in its three parts.
struct SheetRef {
    std::string Tag;
    std::string Key;
    std::string Args;
};

// Head before the first ',' and the arguments after it; a tag in square
// brackets in the head, the key after the ']' (without both brackets the key
// is the whole head).
SheetRef SplitSheetRef(const std::string& reference);
