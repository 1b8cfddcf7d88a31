#pragma once

#include <cstdint>

class indActiveCell;
class cmcCellCapsule;

// The item procedure: one call per drawn cell, key, click or menu choice.
// notify is non-zero only on a sheet's own action path, where the call may ask
// the sheet to redraw through the record's OnRedraw.
using TItemProc = int8_t (*)(indActiveCell* object, cmcCellCapsule* record, int32_t notify);

// The program-wide entry. The item procedure lives above this library, so the
// program installs it at start-up; until then every call answers IR_None and
// leaves the record as it was.
int8_t ItemProc(indActiveCell* object, cmcCellCapsule* record, int32_t notify);

// Installs the implementation behind ItemProc; null takes it away again.
void SetItemProcImplementation(TItemProc implementation);
TItemProc ItemProcImplementation();
