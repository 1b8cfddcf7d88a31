/*
 * Converts channel records between their packed bytes in the image and plain fields that editors
 * can change. Load clears the record, then decodes frequencies, flags and name from the place
 * given by kind and index; Store encodes them back there. Both work directly on the buffer behind
 * Image, which has to be set before a channel is loaded or stored. In-use and tag bits lie outside
 * the record, in tables indexed by channel or recall slot.
 */
#include "transceiver/datCh.h"

#include "transceiver/MemoryMap.h"

#include <cstring>

namespace {

// Lowest byte first: 50 22 4D 09 gives 0x094D2250, or 156050000. Widening before the shift keeps a
// high top byte out of the sign bit of int.
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct KindLimits {
    int32_t Min;
    int32_t Max;
    int Editable;
};

// Indexed directly by kind, so the row order has to follow the kind values.
constexpr KindLimits Limits[] = {
    {0, 0, 0},   // DK_None
    {0, 209, 1}, // DK_Channel
};

const KindLimits* LimitsOf(uint8_t kind)
{
    return kind < sizeof Limits / sizeof Limits[0] ? &Limits[kind] : nullptr;
}

}  // namespace

void datCh::Reset()
{
    Kind = DK_None;
    Index = 0;
    Flags = 0;
    Freq = 0;
    FreqT = 0;
    EditFlags = 0;
    std::memset(Name, 0, sizeof Name);
    Dup = 0;
    TxInhibit = 0;
    WxCh = 0;
    Tag = 0;
    SetInUse(true);
}

// Kind, Index and Image stay, so a later Store still writes to this record's own place.
void datCh::TakeValues(const datCh& other)
{
    Flags = other.Flags;
    Freq = other.Freq;
    FreqT = other.FreqT;
    EditFlags = other.EditFlags;
    std::memcpy(Name, other.Name, sizeof Name);
    Dup = other.Dup;
    TxInhibit = other.TxInhibit;
    WxCh = other.WxCh;
    Tag = other.Tag;
}

void datCh::Load(uint8_t kind, int32_t index)
{
    using namespace MemoryMap;
    Reset();
    Kind = kind;
    Index = index;
    if (kind != DK_Channel && kind != DK_Template)
        return;

    const bool isTemplate = kind == DK_Template;
    // The template is loaded with index 0 and so follows the memory rules.
    const bool memory = index < RecallFirstIndex;
    const uint8_t* record = isTemplate ? Image + TemplateRecord
                            : memory   ? Image + ChannelRecordSize * index
                                       : Image + RecallRecords + ChannelRecordSize * (index - RecallFirstIndex);

    Freq = GetU32(record + 4);
    FreqT = GetU32(record + 0);

    // Must precede the WxCh decoding, which asks InUse(). For memory channels the bit is inverted:
    // 0x40 set means not in use.
    if (isTemplate)
        SetInUse(true);
    else if (memory)
        SetInUse((Image[ChannelFlags + index] & 0x40) == 0);
    else
        SetInUse(Image[RecallSlots + (index - RecallFirstIndex)] != 0xFF);

    WxCh = 255;
    if (memory && InUse() && (record[9] & 0x80) != 0 && record[8] < 10)
        WxCh = record[8];
    TxInhibit = memory ? (record[9] >> 6) & 1 : 0;
    Dup = (record[9] >> 5) & 1;

    if (memory)
        std::memcpy(Name, record + NameOffset, NameSize);
    else
        std::memset(Name, ' ', NameSize);
    // The image holds no terminator, so it is added here.
    Name[NameSize] = 0;

    if (isTemplate || !memory)
        Tag = 1;
    else
        Tag = (Image[ChannelFlags + index] >> 7) & 1;
}

void datCh::Store(uint8_t kind, int32_t index)
{
    using namespace MemoryMap;
    if (kind == 0)
        kind = Kind;
    // Index moves even for kinds that write nothing below; Kind keeps its value.
    Index = index;
    if (kind != DK_Channel)
        return;

    const bool memory = index < RecallFirstIndex;
    uint8_t* record = memory ? Image + ChannelRecordSize * index
                             : Image + RecallRecords + ChannelRecordSize * (index - RecallFirstIndex);

    PutU32(record + 4, Freq);
    PutU32(record + 0, FreqT);

    if (memory) {
        uint8_t& flag = Image[ChannelFlags + index];
        flag = InUse() ? (flag & ~0x40) : (flag | 0x40);
    } else {
        // A used recall slot holds its own number, so index 203 stores 3; 0xFF marks it empty.
        Image[RecallSlots + (index - RecallFirstIndex)] =
            InUse() ? static_cast<uint8_t>(index - RecallFirstIndex) : 0xFF;
    }

    record[8] = (memory && InUse() && WxCh < 10) ? static_cast<uint8_t>(WxCh) : 0;

    // Start from the stored byte so that its low five bits survive; only 0x80, 0x40 and 0x20 are
    // rewritten.
    uint8_t b9 = record[9];
    if (memory) {
        b9 = (WxCh != 255) ? (b9 | 0x80) : (b9 & ~0x80);
        b9 = (TxInhibit & 1) ? (b9 | 0x40) : (b9 & ~0x40);
    } else {
        b9 &= ~0xC0;
    }
    b9 = (Dup & 1) ? (b9 | 0x20) : (b9 & ~0x20);
    record[9] = b9;

    if (memory)
        std::memcpy(record + NameOffset, Name, NameSize);
    else
        std::memset(record + NameOffset, ' ', NameSize);

    if (memory) {
        uint8_t& flag = Image[ChannelFlags + index];
        flag = (Tag & 1) ? (flag | 0x80) : (flag & ~0x80);
    }
}

// Reloading shows what the image really keeps: a recall entry comes back with a blank name and Tag
// 1.
void datCh::StoreAndReload()
{
    Store(Kind, Index);
    Load(Kind, Index);
}

int32_t datCh::LimitMin(uint8_t kind)
{
    const KindLimits* l = LimitsOf(kind);
    return l ? l->Min : 0;
}

int32_t datCh::LimitMax(uint8_t kind)
{
    const KindLimits* l = LimitsOf(kind);
    return l ? l->Max : 0;
}

int datCh::LimitFlag(uint8_t kind)
{
    const KindLimits* l = LimitsOf(kind);
    return l ? l->Editable : 0;
}

int32_t datCh::MinOf(uint8_t kind)
{
    const KindLimits* l = LimitsOf(kind);
    return l ? l->Min : 0;
}

// Differs from LimitMax only for a kind outside the table: 100000000 here, 0 there.
int32_t datCh::MaxOf(uint8_t kind)
{
    const KindLimits* l = LimitsOf(kind);
    return l ? l->Max : 100000000;
}
