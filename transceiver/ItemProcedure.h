#pragma once

#include <cstdint>

class indActiveCell;
class cmcCellCapsule;

// The one procedure behind every item: sheets, menus, the tool bar, tree nodes
// and the warning check reach it through ItemProc once it is installed. It
// works on the main controller behind MainAccessor; without one it answers
// IR_None and leaves the record alone.
int8_t RunItemProcedure(indActiveCell* object, cmcCellCapsule* record, int32_t notify);

// Makes RunItemProcedure the program's item procedure and lets list cells
// open the value chooser; the main controller calls it at start.
void InstallItemProcedure();
