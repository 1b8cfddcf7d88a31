#include "transceiver/MapRules.h"

#include "transceiver/MemoryMap.h"

#include <cstring>

// Kept apart from the normalisations so that a tool checking files needs
// nothing of the settings.
int CheckModelIdText(const cmcEeprom& image)
{
    using namespace MemoryMap;
    static const char ModelId[] = "46380001";
    if (image.GetSize() < ModelIdText + ModelIdTextSize)
        return 1;
    return std::memcmp(image.GetData() + ModelIdText, ModelId, ModelIdTextSize) != 0 ? 1 : 0;
}
