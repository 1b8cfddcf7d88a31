#pragma once

#include <cstdint>

#include "transceiver/cmcClipCh.h"

// The channel clipboard that knows the current model: a paste fits each
// record to the model it lands on.
class datClipCh : public cmcClipCh {
public:
    datClipCh() = default;
    ~datClipCh() override = default;

    // Stores the records at first onward, each adjusted to the current model.
    void Paste(uint8_t* image, uint8_t kind, int32_t first, int32_t count);

    void PutOne(uint8_t* image, uint8_t kind, int32_t number, datCh& record) override;

    int32_t Pasting = 0;
};
