#pragma once

#include "transceiver/cmcEeprom.h"

// Image normalisation kinds: who hands the image over, and so what it may hold.
enum : int {
    NK_Initial = 0,     // the default image, right after the built-in table
    NK_Read = 1,        // just received from the transceiver
    NK_BeforeWrite = 2, // a copy about to be written to the transceiver
    NK_FileLoaded = 3,  // just read from a data file
    NK_BeforeSave = 4,  // the current image, right before it is saved
};

// 1 when the model-identification text at 0xFB6 is not this program's map.
int CheckModelIdText(const cmcEeprom& image);

// Brings the image into the form the current model and the radio options
// allow. The default image supplies the fixed blocks and the records of empty
// channels; it may be the image itself (NK_Initial). Kinds NK_Read and
// NK_FileLoaded take the radio options from the image, NK_BeforeSave puts
// them into it.
void NormaliseImage(cmcEeprom& image, int kind, const cmcEeprom& defaultImage, bool expertMode);

// Last filter before a clone write: every used channel that fails a channel
// check becomes the default image's record of the same number.
void ValidateChannels(cmcEeprom& image, const cmcEeprom& defaultImage);

// The default image: 8208 bytes, the built-in table at 0x000, normalised with
// NK_Initial for the current model.
void BuildDefaultImage(cmcEeprom& image, bool expertMode);
