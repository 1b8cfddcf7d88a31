/*
 * Builds a bank's label from the name bytes in the memory image; bank must be 0 to 9, because it
 * is added to '0' as one digit.
 */
#include "transceiver/BankLabel.h"

#include "core/TextHelpers.h"
#include "transceiver/MemoryMap.h"

void BankLabel(const uint8_t* image, int32_t bank, char* out, int32_t leadingBlank)
{
    if (leadingBlank == 1)
        *out++ = ' ';
    *out++ = static_cast<char>('0' + bank);
    *out++ = ':';
    *out++ = ' ';
    const uint8_t* name = image + MemoryMap::BankNames + MemoryMap::BankNameSize * bank;
    for (int i = 0; i < MemoryMap::BankNameSize; ++i)
        *out++ = IsPrintable(name[i]) ? static_cast<char>(name[i]) : ' ';
    *out = '\0';
}
