#pragma once

#include <cstdint>

class cmcCellObj;

// Runs the item procedure once for one cell with one action code (tree nodes);
// 0 without a call for a null cell.
int32_t RunItem(cmcCellObj* cell, int32_t code);
