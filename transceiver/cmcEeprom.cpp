/*
 * Owns a memory image as one heap block. SetSize is the one place that allocates, and Assign goes
 * through it. Data is null exactly when Size is 0, which the size tests before the memory calls
 * rely on.
 */
#include "transceiver/cmcEeprom.h"

#include "platform/Fatal.h"

#include <cstring>

cmcEeprom::~cmcEeprom()
{
    delete[] Data;
}

void cmcEeprom::SetSize(int32_t n)
{
    if (n != Size) {
        delete[] Data;
        // Emptied before the allocation, so that if new throws, the destructor does not free the
        // old block again.
        Data = nullptr;
        Size = 0;
        if (n > 0) {
            Data = new uint8_t[n];
            Size = n;
        }
    }
    if (n > 0)
        std::memset(Data, 0, static_cast<size_t>(Size));
}

void cmcEeprom::Assign(const cmcEeprom& other)
{
    // SetSize zeroes the bytes, so assigning an image to itself would otherwise wipe it.
    if (&other == this)
        return;
    SetSize(other.Size);
    if (Size > 0)
        std::memcpy(Data, other.Data, static_cast<size_t>(Size));
}

bool cmcEeprom::IsEqual(const cmcEeprom& other) const
{
    if (Size != other.Size)
        return false;
    return Size == 0 || std::memcmp(Data, other.Data, static_cast<size_t>(Size)) == 0;
}

void cmcEeprom::Fill(uint8_t v)
{
    if (Size > 0)
        std::memset(Data, v, static_cast<size_t>(Size));
}

void cmcEeprom::SetByte(int32_t a, uint8_t v)
{
    if (!IsValidAddress(a))
        FatalAppError("Out of EEPROM image address (SetByte).");
    Data[a] = v;
}

uint8_t cmcEeprom::GetByte(int32_t a) const
{
    if (!IsValidAddress(a))
        FatalAppError("Out of EEPROM image address (GetByte).");
    return Data[a];
}

// With a Size of 4096, address 4090 allows at most 6 bytes; a block of 0 bytes is refused too.
bool cmcEeprom::IsValidBlock(int32_t a, int32_t n) const
{
    // a < Size first, so Size - a cannot overflow.
    return a >= 0 && a < Size && n > 0 && n <= Size - a;
}

void cmcEeprom::Write(int32_t a, const uint8_t* source, int32_t n)
{
    if (IsValidBlock(a, n))
        std::memcpy(Data + a, source, static_cast<size_t>(n));
}

void cmcEeprom::Read(int32_t a, uint8_t* destination, int32_t n) const
{
    if (IsValidBlock(a, n))
        std::memcpy(destination, Data + a, static_cast<size_t>(n));
}
