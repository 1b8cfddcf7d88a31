/*
 * Rewrites whole memory images so that they suit the current model and the radio options, and
 * replaces channels that fail the checks. NormaliseImage runs numbered steps whose order matters:
 * the options exchanged with Environ in step 4 decide what step 8 keeps, and the recall list is
 * put in order before its records are checked. Records are handled through datCh objects laid over
 * the image bytes, by loading, changing and storing one channel at a time. An image below full
 * capacity is left unchanged without any report.
 */
#include "transceiver/MapRules.h"

#include "environ/indEnviron.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/DefaultImageTable.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/datCh.h"

#include <algorithm>
#include <cstring>

using namespace MemoryMap;

namespace {

// Images handed to the rules are always of the full capacity: the recall
// re-indexing may look as far as 0xDA0 + 16 x 254.
bool HasFullCapacity(const cmcEeprom& image)
{
    // The farthest record starts at 0xDA0 + 0xFE0 = 0x1D80 and ends at 0x1D8F, well below the
    // 0x2010 bytes asked for here.
    return image.GetSize() >= ImageCapacity;
}

// The default image is only ever loaded from, never stored into.
uint8_t* LoadOnly(const cmcEeprom& image)
{
    return const_cast<uint8_t*>(image.GetData());
}

void CopyFromDefault(uint8_t* image, const uint8_t* defaults, int32_t first, int32_t count)
{
    // memmove rather than memcpy, because with NK_Initial both pointers name the same bytes.
    std::memmove(image + first, defaults + first, static_cast<size_t>(count));
}

char* NameAt(uint8_t* image, int32_t address)
{
    return reinterpret_cast<char*>(image + address);
}

uint32_t Clamp(uint32_t hz, uint32_t low, uint32_t high)
{
    // Upper bound first, then the lower, so 0 becomes the lower bound.
    return std::max(std::min(hz, high), low);
}

void ReindexRecallList(cmcEeprom& image, const cmcEeprom& defaultImage)
{
    // Slots and records are read from a copy because entries are overwritten in turn. With slots
    // 1, 0 the first entry takes record 1, and the second still needs the old record 0.
    cmcEeprom copy;
    copy.Assign(image);
    datCh from(copy.GetData());
    datCh fallback(LoadOnly(defaultImage));
    datCh entry(image.GetData());
    for (int i = 0; i < RecallEntryCount; ++i) {
        const uint8_t v = copy.GetByte(RecallSlots + i);
        entry.Load(DK_Channel, RecallFirstIndex + i);
        if (v == 0xFF) {
            fallback.Load(DK_Channel, RecallFirstIndex + i);
            entry.TakeValues(fallback);
            entry.SetInUse(false);
        } else {
            // Any slot value below 0xFF names a record inside the image.
            from.Load(DK_Channel, RecallFirstIndex + v);
            entry.TakeValues(from);
            entry.SetInUse(true);
        }
        entry.StoreAndReload();
    }
}

}  // namespace

void NormaliseImage(cmcEeprom& image, int kind, const cmcEeprom& defaultImage, bool expertMode)
{
    if (!HasFullCapacity(image) || !HasFullCapacity(defaultImage))
        return;
    uint8_t* bytes = image.GetData();
    const uint8_t* defaults = defaultImage.GetData();
    const int model = CurrentModelType();
    // Settings foreign to the model are cleared only for transfers; images loaded from or saved to
    // a file keep them.
    const bool readOrWrite = kind == NK_Read || kind == NK_BeforeWrite;

    // 1. Blocks no item edits.
    CopyFromDefault(bytes, defaults, ReservedRecord, 32);
    CopyFromDefault(bytes, defaults, TemplateRecord, 16);
    NormaliseNameField(NameAt(bytes, ReservedRecord + NameOffset), NameSize, true, false);
    NormaliseNameField(NameAt(bytes, TemplateRecord + NameOffset), NameSize, true, false);
    // Covers 0xE42 to 0xE44 and leaves WxAlert at 0xE41 alone.
    CopyFromDefault(bytes, defaults, CommonSettings + 2, 3);

    // 2, 3. Settings the model has no use for.
    if (readOrWrite && !HasWxChannels(model))
        bytes[WxAlert] = 0;
    // Must come before step 4, so that a read on a model that is not large hands option u over as
    // off.
    if (readOrWrite && !IsLargeModel(model)) {
        bytes[ScanVfo] = 0;
        bytes[Duplex] = 0;
    }

    // 4. Radio options.
    if (kind == NK_Read || kind == NK_FileLoaded) {
        // NK_BeforeWrite and NK_Initial take neither branch: the options in Environ and the option
        // bytes in the image both stay as they are.
        Environ.SetRadioOptions(bytes[Duplex] != 0, bytes[IndicationMode] != 0, bytes[RecallMemory]);
    } else if (kind == NK_BeforeSave) {
        bytes[Duplex] = RadioOptionU() ? 1 : 0;
        bytes[IndicationMode] = RadioOptionK() ? 1 : 0;
        bytes[RecallMemory] = static_cast<uint8_t>(UsableRecallLast());
    }

    // 5. WX scan tags.
    if (readOrWrite && !HasWxChannels(model)) {
        // Clears the top bit and keeps the lower seven: 0x85 becomes 0x05.
        for (int n = 0; n < 10; ++n)
            bytes[WxChannelBytes + n] &= 0x7F;
    }

    // 6. Bank names: the transceiver wants "------" for a blank name.
    for (int b = 0; b < BankCount; ++b) {
        // Bank 3, for instance, lies at 0xE60 + 18 = 0xE72.
        char* name = NameAt(bytes, BankNames + BankNameSize * b);
        if (kind == NK_BeforeWrite)
            NormaliseNameField(name, BankNameSize, false, true);
        else
            NormaliseNameField(name, BankNameSize, true, false);
    }

    // 7. The transceiver's recall slots may come in any order.
    if (kind == NK_Read)
        ReindexRecallList(image, defaultImage);

    // 8. Every channel record.
    const int recallLast = UsableRecallLast();
    // Evaluated after step 4, so it sees options just taken from the image. In expert mode the
    // image's own Duplex byte must be set as well.
    const bool keepDup = RadioOptionU() && (!expertMode || bytes[Duplex] != 0);
    datCh r(bytes);
    datCh d(LoadOnly(defaultImage));
    for (int k = 0; k <= LastChannelIndex; ++k) {
        r.Load(DK_Channel, k);
        d.Load(DK_Channel, k);
        // With option m at 3, a transfer keeps entries 200 to 203 and resets 204 to 209; the other
        // kinds keep used entries beyond m.
        if (!r.InUse() || (readOrWrite && k > RecallFirstIndex + recallLast)) {
            r.TakeValues(d);
            r.SetInUse(false);
        } else {
            r.Freq = RoundTo25kHz(Clamp(r.Freq, RxFreqMin, FreqMax));
            r.FreqT = RoundTo25kHz(Clamp(r.FreqT, TxFreqMin, FreqMax));
            // After a read, a channel received outside the nav band also transmits on its receive
            // frequency. Other kinds leave a differing transmit frequency in place.
            if (kind == NK_Read && !IsNavBand(r.Freq) && r.FreqT != r.Freq)
                r.FreqT = r.Freq;
            if (readOrWrite && !HasWxChannels(model))
                r.WxCh = 255;
            if (readOrWrite && !keepDup)
                r.Dup = 0;
            // With option k off the names are blanked only in the copy to be written, so the
            // current image keeps them.
            if (kind == NK_BeforeWrite && !RadioOptionK())
                std::memset(r.Name, ' ', NameSize);
            else
                NormaliseNameField(r.Name, NameSize, true, false);
        }
        r.StoreAndReload();
    }

    // 9. Identification and model byte.
    CopyFromDefault(bytes, defaults, ModelIdText, ModelIdTextSize);
    // The model byte follows the eight identification bytes directly and comes from the current
    // model, not from the default image.
    bytes[ModelByte] = static_cast<uint8_t>(model);
}

void ValidateChannels(cmcEeprom& image, const cmcEeprom& defaultImage)
{
    if (!HasFullCapacity(image) || !HasFullCapacity(defaultImage))
        return;
    datCh r(image.GetData());
    datCh d(LoadOnly(defaultImage));
    for (int k = 0; k <= LastChannelIndex; ++k) {
        r.Load(DK_Channel, k);
        if (!r.InUse())
            continue;
        // The duplicate check is given the image itself, where lower channels have already been
        // stored with their replacements, so the loop must run upwards and store each channel
        // before the next.
        const bool fails = IsNavOnSmallModel(r) || IsFlagOnComFreq(r) ||
                           (k >= RecallFirstIndex && IsRecallDuplicate(image.GetData(), r));
        if (fails) {
            d.Load(DK_Channel, k);
            r.TakeValues(d);
        }
        r.StoreAndReload();
    }
}

void BuildDefaultImage(cmcEeprom& image, bool expertMode)
{
    // The size comes first, since NormaliseImage does nothing on an image below full capacity.
    image.SetSize(ImageCapacity);
    image.Write(0, DefaultImageTable.data(), DefaultImageTableSize);
    // As its own default image, the fixed blocks are copied onto themselves and unused channels
    // keep their own values.
    NormaliseImage(image, NK_Initial, image, expertMode);
}
