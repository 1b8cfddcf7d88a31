#pragma once

#include <cstdint>

class cmcCellCapsule;

// A byte of the diagnostic memory view in two hexadecimal digits, red while
// drawn when it differs from the reference. A typed text reads its first two
// hexadecimal digits; Enter opens the bit editor, whose answer comes back
// with IM_Chosen as a decimal number shifted left by 18 bits. Returns 1 when
// the value changed.
int32_t HexByteCellHandler(cmcCellCapsule* record, int32_t* value, int32_t reference, int32_t first,
                           int32_t second, int8_t* result);

// Opens the bit editor for the record's cell with the value shifted left by
// 18 bits and the two bit-editor arguments. Installed by the diagnostic
// windows, which sit above this library.
using TBitEditorOpener = void (*)(cmcCellCapsule* record, int32_t bits, int32_t first, int32_t second);
void SetBitEditorOpener(TBitEditorOpener opener);
