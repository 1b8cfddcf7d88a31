#pragma once

#include <cstdint>

#include "transceiver/RecordKinds.h"

// One channel decoded from the image bytes: a memory channel (0-199), a recall
// entry (200-209) or the template. Every editor works on this record and
// stores it back, never on the raw bytes.
class datCh {
public:
    datCh() { Reset(); }
    explicit datCh(uint8_t* image) : Image(image) { Reset(); }
    ~datCh() = default;

    void SetImage(uint8_t* image) { Image = image; }
    void Reset();

    void Load(uint8_t kind, int32_t index);
    void Store(uint8_t kind, int32_t index); // kind 0: the record's own kind
    void Reload() { Load(Kind, Index); }
    void StoreAndReload();

    // Every value field, the in-use flag included; none of the identity.
    void TakeValues(const datCh& other);

    bool InUse() const { return (Flags & 1) != 0; }
    void SetInUse(bool inUse) { Flags = inUse ? (Flags | 1) : (Flags & ~1); }
    bool IsRecall() const { return Index >= 200; }

    static int32_t LimitMin(uint8_t kind);
    static int32_t LimitMax(uint8_t kind);
    static int LimitFlag(uint8_t kind);
    static int32_t MinOf(uint8_t kind);
    static int32_t MaxOf(uint8_t kind);

    // Identity.
    uint8_t Kind = DK_None;
    int32_t Index = 0;
    uint8_t* Image = nullptr;
    // Values.
    uint8_t Flags = 0;
    uint32_t Freq = 0;  // receive, Hz
    uint32_t FreqT = 0; // transmit, Hz
    uint8_t EditFlags = 0;
    char Name[15] = {};
    int32_t Dup = 0;
    int32_t TxInhibit = 0;
    uint32_t WxCh = 0; // 0-9, 255 no link
    int32_t Tag = 0;
};
