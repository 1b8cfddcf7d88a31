#include "sheets/SplitSheetRef.h"

SheetRef SplitSheetRef(const std::string& reference)
{
    SheetRef ref;
    size_t comma = reference.find(',');
    std::string head = reference.substr(0, comma);
    if (comma != std::string::npos)
        ref.Args = reference.substr(comma + 1);
    size_t open = head.find('[');
    size_t close = open == std::string::npos ? std::string::npos : head.find(']', open + 1);
    if (close != std::string::npos) {
        ref.Tag = head.substr(open + 1, close - open - 1);
        ref.Key = head.substr(close + 1);
    } else {
        ref.Key = head;
    }
    return ref;
}
