#include "transceiver/datClipCh.h"

#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"

void datClipCh::Paste(uint8_t* image, uint8_t kind, int32_t first, int32_t count)
{
    Pasting = 1;
    PutAll(image, kind, first, count);
    Pasting = 0;
}

void datClipCh::PutOne(uint8_t* image, uint8_t kind, int32_t number, datCh& record)
{
    if (Pasting) {
        // The clipboard's own record is changed, so later pastes need no second fit.
        const int model = CurrentModelType();
        if (!IsLargeModel(model))
            record.Dup = 0;
        if (!HasWxChannels(model))
            record.WxCh = 255;
    }
    cmcClipCh::PutOne(image, kind, number, record);
}
