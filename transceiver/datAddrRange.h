#pragma once

#include <cstdint>

// An inclusive range of image addresses. A range list ends at the first entry
// whose First is greater than its Last; the fixed lists end with {1, 0}.
struct datAddrRange {
    int32_t First;
    int32_t Last;

    bool IsEnd() const { return First > Last; }
};

// What a clone read fills: 0x000-0xFBF.
extern const datAddrRange ReadRanges[];
// What a clone write sends outside expert mode (11 ranges).
extern const datAddrRange WriteRanges[];
// What a clone write sends in expert mode: also the expert settings and the
// opening text (12 ranges).
extern const datAddrRange ExpertWriteRanges[];
// What a data file holds: 0x000-0xFFF.
extern const datAddrRange FileRanges[];
