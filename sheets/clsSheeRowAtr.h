#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

// A sheet's row attributes: per row the line of the cells section it came
// from and its select flag. Reaching past the end grows the array by half.
class clsSheeRowAtr {
public:
    struct Entry {
        int32_t Line = 0;
        uint8_t Flags = 1;  // bit 0: the row takes part in a multi-selection
    };

    Entry& At(int32_t index);
    int32_t Capacity() const { return int32_t(m_entries.size()); }

private:
    std::vector<Entry> m_entries;
};
