#pragma once

#include <cstdint>

class cmcCellCapsule;

// A text field of a fixed number of bytes (names, bank names, comment,
// opening text): a committed text fills it, padded with blanks and cut to the
// field; a byte outside 32 to 126 becomes a blank in the field itself. Shows
// the text without trailing blanks. Returns 1 when a text was committed.
int32_t TextCellHandler(cmcCellCapsule* record, uint8_t* field, int32_t length, int8_t* result);
inline int32_t TextCellHandler(cmcCellCapsule* record, char* field, int32_t length, int8_t* result)
{
    return TextCellHandler(record, reinterpret_cast<uint8_t*>(field), length, result);
}
