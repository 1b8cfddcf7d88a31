/*
 * Lets tests change the process-wide model and options without affecting later tests, and gives
 * them access to an image by absolute address, for 32-bit numbers in little-endian order and for
 * text without a terminator.
 */
#pragma once

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "environ/indEnviron.h"
#include "transceiver/MapRules.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"

// Model and radio options are process-wide; each test sets its own and gets
// the old ones back afterwards.
class RadioOptionsGuard {
public:
    RadioOptionsGuard()
        : Model(Environ.ModelType), U(Environ.OptU), K(Environ.OptK), M(Environ.OptM)
    {
    }
    ~RadioOptionsGuard()
    {
        Environ.ModelType = Model;
        Environ.SetRadioOptions(U, K, M);
    }

    // Static, so a test can switch models midway while its one guard still holds the values from
    // the start.
    static void Set(int model, int u, int k, int m)
    {
        Environ.ModelType = static_cast<uint8_t>(model);
        Environ.SetRadioOptions(u, k, m);
    }

private:
    uint8_t Model;
    uint8_t U;
    uint8_t K;
    int32_t M;
};

inline uint32_t GetU32(const cmcEeprom& image, int32_t a)
{
    uint32_t v = 0;
    // Begins at the highest address: the bytes 78 56 34 12 give 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | image.GetByte(a + i);
    return v;
}

inline void PutU32(cmcEeprom& image, int32_t a, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        image.SetByte(a + i, static_cast<uint8_t>(v >> (8 * i)));
}

inline std::string TextAt(const cmcEeprom& image, int32_t a, int n)
{
    // Takes exactly n bytes, zeros included, so a and n must stay within the image.
    return std::string(reinterpret_cast<const char*>(image.GetData() + a), static_cast<size_t>(n));
}

inline void PutText(cmcEeprom& image, int32_t a, const char* text)
{
    image.Write(a, reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}
