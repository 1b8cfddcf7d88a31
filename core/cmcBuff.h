#pragma once

#include <cstdint>

// A growable byte string and first-in-first-out byte queue: appends at the end,
// removes from the front without moving the rest, compacts after 4096 removals.
class cmcBuff {
public:
    cmcBuff();
    cmcBuff(const cmcBuff& other);
    cmcBuff& operator=(const cmcBuff& other);
    ~cmcBuff();

    void Clear();
    int32_t SetLength(int32_t n);
    int32_t GetLength() const { return Length; }
    int32_t GetCapacity() const { return Capacity; }
    uint8_t* Data() { return Head; }
    const uint8_t* Data() const { return Head; }
    // Bounds-tested access; an index outside the content is a fatal error.
    uint8_t* At(int32_t index);
    const uint8_t* At(int32_t index) const;

    void Assign(const cmcBuff& other);
    void AssignBytes(const void* bytes, int32_t n);
    void Append(const cmcBuff& other);
    void AppendBytes(const void* bytes, int32_t n);
    void AppendFill(uint8_t byte, int32_t n);
    void PushBack(uint8_t byte);
    void Add(int value) { PushBack(static_cast<uint8_t>(value)); }
    // The first byte (0 to 255), removed; -1 when empty.
    int32_t PopFront();
    void Compact();

private:
    uint8_t* Block = nullptr;
    uint8_t* Head = nullptr;
    int32_t Length = 0;
    int32_t Capacity = 0;
    uint8_t FillByte = 0;
};
