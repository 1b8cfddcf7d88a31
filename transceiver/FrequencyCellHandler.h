#pragma once

#include <cstdint>

class cmcCellCapsule;
class datCh;

// The receive (receive != 0) or transmit frequency cell of a channel: shows
// MHz with three decimals, opens the editor on '.', '=', a digit or Enter,
// and parses a committed text, clamped and rounded to 25 kHz; a new receive
// frequency outside the NAV band becomes the transmit frequency too. Returns 1
// when a committed text changed the record.
int32_t FrequencyCellHandler(cmcCellCapsule* record, datCh* channel, int32_t receive, int8_t* result);

// "121.500" for 121500000 Hz; the hertz below 1 kHz are not shown.
void FormatFrequency(uint32_t hz, char* out, int size);
