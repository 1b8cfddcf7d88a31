#pragma once

#include <cstdint>

class datCh;

// The NAV band edges and the frequency limits of a channel.
inline constexpr uint32_t NavBandLow = 108000000;
inline constexpr uint32_t NavBandHigh = 117990000;
inline constexpr uint32_t RxFreqMin = 108000000;
inline constexpr uint32_t TxFreqMin = 118000000;
inline constexpr uint32_t FreqMax = 136975000;

// Rounds to the 25 kHz raster; 12.5 kHz and above rounds up. Callers clamp to
// FreqMax first.
uint32_t RoundTo25kHz(uint32_t hz);
bool IsNavBand(uint32_t hz);

// Upper-case letters, digits and '-' stay (lower case is raised); everything
// else becomes a blank. Then a field of all dashes may become all blanks, or
// a field of all blanks all dashes.
void NormaliseNameField(char* field, int count, bool blankIfAllDash, bool dashIfAllBlank);

// Record kind for a cell category: CT_Conv channels, nothing for the others.
uint8_t ChannelKindOfCategory(int category);

// The channel checks; each is false for a record not in use.
bool IsNavOnSmallModel(const datCh& record);
bool IsFlagOnComFreq(const datCh& record);
bool IsRecallDuplicate(uint8_t* image, const datCh& record);

// Any check fails among channel numbers first to end - 1 of the image.
bool CheckChannelRange(uint8_t* image, int32_t first, int32_t end);
