/*
 * Keeps a growable run of bytes that can also be used up from the front. Block is the allocation
 * and Head its first live byte; Length and Capacity both count from Head, so removing a byte in
 * front only moves Head on. All growth goes through SetLength, which may move the content, so
 * pointers into the buffer do not survive it.
 */
#include "core/cmcBuff.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/Fatal.h"

namespace {

uint8_t* AllocateBlock(int32_t size)
{
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested.
    auto* block = static_cast<uint8_t*>(std::malloc(size < 1 ? 1 : static_cast<size_t>(size)));
    if (!block)
        FatalAppError("Out of memory.");
    return block;
}

}  // namespace

cmcBuff::cmcBuff()
{
    Clear();
}

cmcBuff::cmcBuff(const cmcBuff& other)
{
    Clear();
    Assign(other);
}

cmcBuff& cmcBuff::operator=(const cmcBuff& other)
{
    Assign(other);
    return *this;
}

cmcBuff::~cmcBuff()
{
    std::free(Block);
}

void cmcBuff::Clear()
{
    // The constructors come through here too, so Block must be null before the first call.
    std::free(Block);
    Block = AllocateBlock(1);
    Block[0] = 0;
    Head = Block;
    Length = 0;
    Capacity = 1;
    FillByte = 0;
}

int32_t cmcBuff::SetLength(int32_t n)
{
    if (n < 0)
        n = 0;
    if (n > Capacity) {
        // Spare room of a quarter of the old length saves reallocations: going from 100 to 101
        // bytes allocates 126.
        int32_t capacity = n + Length / 4;
        uint8_t* block = AllocateBlock(capacity);
        std::memcpy(block, Head, static_cast<size_t>(Length));
        std::memset(block + Length, FillByte, static_cast<size_t>(capacity - Length));
        std::free(Block);
        Block = block;
        Head = block;
        Capacity = capacity;
    }
    // Within the capacity no byte is touched: shrinking keeps the block, and growing again shows
    // what was there.
    Length = n;
    return n;
}

uint8_t* cmcBuff::At(int32_t index)
{
    if (index < 0 || index >= Length)
        FatalAppError("Out of cmcBuff element !");
    return Head + index;
}

const uint8_t* cmcBuff::At(int32_t index) const
{
    return const_cast<cmcBuff*>(this)->At(index);
}

void cmcBuff::Assign(const cmcBuff& other)
{
    if (&other == this)
        return;
    // Only the bytes are taken over; this buffer keeps its own FillByte.
    AssignBytes(other.Head, other.Length);
}

void cmcBuff::AssignBytes(const void* bytes, int32_t n)
{
    if (n <= 0 || !bytes) {
        SetLength(0);
        return;
    }
    if (bytes >= Head && bytes < Head + Length) {
        // Part of our own content: take it from a copy, as a reallocation would move it.
        cmcBuff copy;
        copy.AssignBytes(bytes, n);
        AssignBytes(copy.Head, copy.Length);
        return;
    }
    SetLength(n);
    std::memcpy(Head, bytes, static_cast<size_t>(n));
}

void cmcBuff::Append(const cmcBuff& other)
{
    AppendBytes(other.Head, other.Length);
}

void cmcBuff::AppendBytes(const void* bytes, int32_t n)
{
    if (n <= 0 || !bytes)
        return;
    auto* source = static_cast<const uint8_t*>(bytes);
    // Bytes of our own content would move with a reallocation.
    bool own = source >= Head && source < Head + Length;
    // The offset outlives the move, so a buffer can be appended to itself: "AB" becomes "ABAB".
    std::ptrdiff_t offset = source - Head;
    int32_t old = Length;
    SetLength(Length + n);
    if (own)
        source = Head + offset;
    std::memmove(Head + old, source, static_cast<size_t>(n));
}

void cmcBuff::AppendFill(uint8_t byte, int32_t n)
{
    if (n <= 0)
        return;
    int32_t old = Length;
    SetLength(Length + n);
    std::memset(Head + old, byte, static_cast<size_t>(n));
}

void cmcBuff::PushBack(uint8_t byte)
{
    SetLength(Length + 1);
    Head[Length - 1] = byte;
}

int32_t cmcBuff::PopFront()
{
    // Bytes come back as 0 to 255, so -1 can only mean empty.
    if (Length <= 0)
        return -1;
    uint8_t byte = *Head;
    ++Head;
    --Capacity;
    --Length;
    // Up to 4096 used bytes stay in front, so the copying is not repeated for each byte removed.
    if (Head - Block > 4096)
        Compact();
    return byte;
}

void cmcBuff::Compact()
{
    uint8_t* block = AllocateBlock(Length);
    if (Length > 0)
        std::memcpy(block, Head, static_cast<size_t>(Length));
    else
        block[0] = 0;
    std::free(Block);
    Block = block;
    Head = block;
    Capacity = Length < 1 ? 1 : Length;
}
