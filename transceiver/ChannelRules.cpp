/*
 * Judges channel frequencies and names against the band limits and the current model.
 * CheckChannelRange loads one record after another from the image and puts it to the three checks;
 * the answer is a single yes or no for the whole range. The checks look at the loaded record
 * alone, except the duplicate check, which also walks the earlier recall entries with a record of
 * its own.
 */
#include "transceiver/ChannelRules.h"

#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/datCh.h"

#include "platform/Fatal.h"

uint32_t RoundTo25kHz(uint32_t hz)
{
    const uint32_t q = hz / 25000;
    const uint32_t r = hz % 25000;
    // Counts tenths of a step and lets five or more carry over: 118012500 leaves 12500, so (5 + 5)
    // / 10 adds a step and gives 118025000, while 118012499 gives 118000000.
    return (q + (r / 2500 + 5) / 10) * 25000;
}

bool IsNavBand(uint32_t hz)
{
    return hz >= NavBandLow && hz <= NavBandHigh;
}

void NormaliseNameField(char* field, int count, bool blankIfAllDash, bool dashIfAllBlank)
{
    int dashes = 0;
    int blanks = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            continue;
        if (c >= 'a' && c <= 'z') {
            field[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == '-') {
            ++dashes;
        } else {
            field[i] = ' ';
            ++blanks;
        }
    }
    // At most one of the two conversions runs, so dashes just blanked are not turned back when
    // both flags are set. Zero bytes were counted as blanks above.
    if (blankIfAllDash && dashes == count) {
        for (int i = 0; i < count; ++i)
            field[i] = ' ';
    } else if (dashIfAllBlank && blanks == count) {
        for (int i = 0; i < count; ++i)
            field[i] = '-';
    }
}

uint8_t ChannelKindOfCategory(int category)
{
    switch (category) {
    case 0: // CT_Null
    case 1: // CT_PopupMenu
    case 3: // no category
        return DK_None;
    case 2: // CT_Conv
        return DK_Channel;
    default:
        FatalAppError("Unknown Cell Category.");
    }
}

namespace {

// A WX link takes the channel out of the band checks, but only where the
// model has WX channels at all.
bool IsPlainChannel(const datCh& r)
{
    // 255 stands for no WX link. A link stored on a model without WX channels is ignored, so the
    // band checks still apply there.
    return r.WxCh == 255 || !HasWxChannels(CurrentModelType());
}

}  // namespace

bool IsNavOnSmallModel(const datCh& r)
{
    return r.InUse() && IsPlainChannel(r) && IsNavBand(r.Freq) && !IsLargeModel(CurrentModelType()) &&
           IsWithinUsableRecall(r.Index);
}

bool IsFlagOnComFreq(const datCh& r)
{
    return r.InUse() && IsPlainChannel(r) && !IsNavBand(r.Freq) && r.Dup == 1 && RadioOptionU() &&
           IsLargeModel(CurrentModelType()) && IsWithinUsableRecall(r.Index);
}

bool IsRecallDuplicate(uint8_t* image, const datCh& r)
{
    using namespace MemoryMap;
    if (!r.InUse() || r.Index < RecallFirstIndex || r.Index > LastChannelIndex)
        return false;
    const int k = r.Index - RecallFirstIndex;
    if (k > UsableRecallLast())
        return false;

    const bool dupMatters = IsLargeModel(CurrentModelType()) && RadioOptionU();
    const bool nav = IsNavBand(r.Freq);
    datCh earlier(image);
    // Looks backwards only, so of two equal entries the later one is reported and the first keeps
    // its place.
    for (int j = k - 1; j >= 0; --j) {
        earlier.Load(DK_Channel, RecallFirstIndex + j);
        // An empty entry keeps stale frequencies until the next normalisation;
        // it must not cost a used entry its place.
        if (!earlier.InUse())
            continue;
        if (earlier.Freq != r.Freq)
            continue;
        if (!dupMatters || !nav)
            return true;
        // With Dup in force, 110.000 MHz may stand once with Dup 0 and once with Dup 1; two
        // entries with Dup 1 clash only if FreqT agrees as well.
        if (earlier.Dup == r.Dup && (r.Dup == 0 || earlier.FreqT == r.FreqT))
            return true;
    }
    return false;
}

bool CheckChannelRange(uint8_t* image, int32_t first, int32_t end)
{
    datCh r(image);
    bool failed = false;
    for (int32_t n = first; n < end; ++n) {
        r.Load(DK_Channel, n);
        failed = failed || IsNavOnSmallModel(r) || IsFlagOnComFreq(r);
        if (n >= MemoryMap::RecallFirstIndex)
            failed = failed || IsRecallDuplicate(image, r);
    }
    return failed;
}
