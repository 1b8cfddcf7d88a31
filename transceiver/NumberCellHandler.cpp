/*
 * Turns a committed text or a keystroke into a change of a bounded integer and shows the value as
 * text. The int and byte entry points both end in NumberCellCore, the byte ones through a widened
 * copy. The order is commit, display, then keys, and a record without a grid stops before the
 * keys.
 */
#include "transceiver/NumberCellHandler.h"

#include <string>

#include "sheets/cmcCellCapsule.h"
#include "transceiver/CellTextHelpers.h"

int32_t NumberCellCore(cmcCellCapsule* record, int32_t* value, int32_t minimum, int32_t maximum, int8_t* result)
{
    int32_t changed = 0;
    if (record->InputKind == IM_Text && record->Input.find_first_of("0123456789.") != std::string::npos) {
        int32_t n = TextToRoundedInt(record->Input);
        // Clamping follows rounding, so with bounds 0 to 9 a committed 12 is stored as 9.
        if (n > maximum)
            n = maximum;
        if (n < minimum)
            n = minimum;
        *value = n;
        changed = 1;
    }

    record->Display = std::to_string(*value);
    record->SelStart = 0;
    record->SelLength = static_cast<int32_t>(record->Display.size());

    if (!record->Grid)
        return changed;
    const int32_t code = record->Code;
    if (code == ' ' || code == 8) {
        // Wide arithmetic: a stored value at the end of int32 must not overflow.
        const int64_t next = static_cast<int64_t>(*value) + (code == ' ' ? 1 : -1);
        // With 0 to 9, Space on 9 gives 10 and wraps to 0; Backspace on 0 gives -1 and wraps to 9.
        if (next < minimum)
            *value = maximum;
        else if (next > maximum)
            *value = minimum;
        else
            *value = static_cast<int32_t>(next);
        return 1;
    }
    if ((code >= '0' && code <= '9') || (code == '-' && minimum < 0))
        StartEditWithChar(record, code, result);
    else if (code == AC_Enter)
        StartEditSelectAll(record, result);
    return changed;
}

int32_t IntCellHandler(cmcCellCapsule* record, int32_t* value, int32_t minimum, int32_t maximum, int8_t* result)
{
    return NumberCellCore(record, value, minimum, maximum, result);
}

int32_t ByteCellHandlerEx(cmcCellCapsule* record, uint8_t* value, int32_t minimum, int32_t maximum, int8_t* result)
{
    int32_t wide = *value;
    const int32_t changed = NumberCellCore(record, &wide, minimum, maximum, result);
    // The cast keeps the low eight bits, so the bounds passed in have to lie within 0 to 255.
    if (changed)
        *value = static_cast<uint8_t>(wide);
    return changed;
}

int32_t ByteCellHandler(cmcCellCapsule* record, uint8_t* value, int32_t minimum, int32_t maximum, int8_t* result)
{
    return ByteCellHandlerEx(record, value, minimum, maximum, result);
}
