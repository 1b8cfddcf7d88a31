#pragma once

#include <cstdint>

class indActiveCell;
class cmcCellCapsule;

// Sample values for every item the pages show, so that a picture of a sheet
// looks like a filled-in page. For this tool only.
int8_t DemoItemProc(indActiveCell* object, cmcCellCapsule* record, int32_t notify);
