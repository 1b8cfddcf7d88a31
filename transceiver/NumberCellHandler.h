#pragma once

#include <cstdint>

class cmcCellCapsule;

// Number cells between a minimum and a maximum: a committed text is rounded
// and clamped (it counts only when it holds a digit or '.'); Space and
// Backspace step by one, wrapping at the ends; a digit, '-' (negative minimum
// only) or Enter opens the editor. Return 1 when the value changed.
int32_t NumberCellCore(cmcCellCapsule* record, int32_t* value, int32_t minimum, int32_t maximum, int8_t* result);
int32_t IntCellHandler(cmcCellCapsule* record, int32_t* value, int32_t minimum, int32_t maximum, int8_t* result);
// A byte widened for the core; written back only on a change.
int32_t ByteCellHandlerEx(cmcCellCapsule* record, uint8_t* value, int32_t minimum, int32_t maximum, int8_t* result);
int32_t ByteCellHandler(cmcCellCapsule* record, uint8_t* value, int32_t minimum, int32_t maximum, int8_t* result);
