#pragma once

#include <cstdint>

// The identity of a cell: what the item procedure would be asked about.
struct clsCellId {
    int32_t Category = 3;
    int32_t Item = 121;
    int32_t Number = 0;
};
