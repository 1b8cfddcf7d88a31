#pragma once

#include <cstdint>

class cmcCellCapsule;

// A cell that shows a value but takes no edit: drawn olive, and an action
// code from 1 to 126 is swallowed and sets *restricted, on which the item
// procedure reports the refused edit. The caller sets the shown text.
void ReadOnlyCellHandler(cmcCellCapsule* record, int32_t* restricted);
