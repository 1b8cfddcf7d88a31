#include "sheets/SplitSheetRef.h"

#include "platform/CodePage.h"

namespace {

// Position of the first c at or after from that starts a character (a trail
// byte of a double-byte character may have the same value), or npos.
size_t FindSingle(const std::string& text, char c, size_t from = 0)
{
    size_t i = 0;
    while (i < text.size()) {
        if (i >= from && text[i] == c)
            return i;
        i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return std::string::npos;
}

}  // namespace

SheetRef SplitSheetRef(const std::string& reference)
{
    SheetRef ref;
    size_t comma = FindSingle(reference, ',');
    std::string head = reference.substr(0, comma);
    if (comma != std::string::npos)
        ref.Args = reference.substr(comma + 1);
    size_t open = FindSingle(head, '[');
    size_t close = open == std::string::npos ? std::string::npos : FindSingle(head, ']', open + 1);
    if (close != std::string::npos) {
        ref.Tag = head.substr(open + 1, close - open - 1);
        ref.Key = head.substr(close + 1);
    } else {
        ref.Key = head;
    }
    return ref;
}
