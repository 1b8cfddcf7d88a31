/*
 * Keeps a fixed-length byte field and its shown text in step. A committed input overwrites the
 * field, unprintable bytes are then blanked, and Display is built from the result, so the order
 * matters. Keys come last, only with a grid, and do not count as a change.
 */
#include "transceiver/TextCellHandler.h"

#include <string>

#include "core/TextHelpers.h"
#include "sheets/cmcCellCapsule.h"
#include "transceiver/CellTextHelpers.h"

int32_t TextCellHandler(cmcCellCapsule* record, uint8_t* field, int32_t length, int8_t* result)
{
    if (length < 0)
        length = 0;
    int32_t changed = 0;
    if (record->InputKind == IM_Text || record->InputKind == IM_Chosen) {
        const std::string& input = record->Input;
        // With a length of 6, "ABC" is stored with three blanks after it, and an empty input
        // blanks the field.
        for (int32_t i = 0; i < length; ++i)
            field[i] = static_cast<size_t>(i) < input.size() ? static_cast<uint8_t>(input[static_cast<size_t>(i)]) : ' ';
        changed = 1;
    }
    for (int32_t i = 0; i < length; ++i)
        if (!IsPrintable(field[i]))
            field[i] = ' ';

    int32_t shown = length;
    while (shown > 0 && field[shown - 1] == ' ')
        --shown;
    record->Display.assign(reinterpret_cast<const char*>(field), static_cast<size_t>(shown));
    record->SelStart = 0;
    record->SelLength = shown;

    if (record->Grid) {
        const int32_t code = record->Code;
        if (code == AC_Enter || code == ' ' || code == 8)
            StartEditSelectAll(record, result);
        else if (code >= '!' && code <= '~')
            StartEditWithChar(record, code, result);
    }
    return changed;
}
