#pragma once

#include <cstdint>

// The label of a bank: an optional leading blank, the bank digit, ':', a
// blank and the six characters of its name (unprintable ones as blanks),
// zero-terminated in out, which holds at least 11 bytes.
void BankLabel(const uint8_t* image, int32_t bank, char* out, int32_t leadingBlank);
