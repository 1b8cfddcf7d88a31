#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "transceiver/datCh.h"

// A clipboard of whole channel records, in channel order. It lives in memory
// only; the system clipboard never sees it.
class cmcClipCh {
public:
    cmcClipCh() = default;
    virtual ~cmcClipCh() = default;
    cmcClipCh(const cmcClipCh&) = delete;
    cmcClipCh& operator=(const cmcClipCh&) = delete;

    virtual void Clear();
    // Holds count records loaded from the channel numbers first, first + 1, ...
    virtual void Fill(uint8_t* image, uint8_t kind, int32_t first, int32_t count);
    virtual void LoadOne(uint8_t* image, uint8_t kind, int32_t number, datCh& record);
    // Not empty, and holding records of this kind.
    virtual bool AcceptsKind(uint8_t kind) const;
    // Stores at most count records from first onward, fewer when it holds fewer.
    virtual void PutAll(uint8_t* image, uint8_t kind, int32_t first, int32_t count);
    virtual void PutOne(uint8_t* image, uint8_t kind, int32_t number, datCh& record);

    const datCh& Record(int32_t i) const { return Records[static_cast<size_t>(i)]; }

    std::vector<datCh> Records;
    uint8_t Kind = 0;
    int32_t First = 0;
    int32_t Count = 0;
};
