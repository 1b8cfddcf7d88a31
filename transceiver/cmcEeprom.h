#pragma once

#include <cstdint>

// The memory image: a flat array of bytes addressed like the transceiver's
// memory. Resizing to the same size keeps the block, so a byte pointer that a
// holder caches stays valid across SetSize and Assign between equal sizes.
class cmcEeprom {
public:
    cmcEeprom() = default;
    ~cmcEeprom();
    cmcEeprom(const cmcEeprom&) = delete;
    cmcEeprom& operator=(const cmcEeprom&) = delete;

    void SetSize(int32_t n); // always leaves every byte 0
    int32_t GetSize() const { return Size; }
    void Assign(const cmcEeprom& other);
    bool IsEqual(const cmcEeprom& other) const;
    bool Differs(const cmcEeprom& other) const { return !IsEqual(other); }
    bool IsValidAddress(int32_t a) const { return a >= 0 && a < Size; }
    void Fill(uint8_t v);

    // Single bytes; an address outside the image is a fatal internal error.
    void SetByte(int32_t a, uint8_t v);
    uint8_t GetByte(int32_t a) const;

    // Block copies; a block that does not lie wholly inside the image copies
    // nothing at all.
    void Write(int32_t a, const uint8_t* source, int32_t n);
    void Read(int32_t a, uint8_t* destination, int32_t n) const;

    uint8_t* GetData() { return Data; }
    const uint8_t* GetData() const { return Data; }

private:
    bool IsValidBlock(int32_t a, int32_t n) const;

    int32_t Size = 0;
    uint8_t* Data = nullptr;
};
