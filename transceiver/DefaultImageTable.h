#pragma once

#include <array>
#include <cstdint>

// The built-in default image for the addresses 0x000-0xFBF, before any
// normalisation: every byte the memory map gives no default is 0.
inline constexpr int DefaultImageTableSize = 4032;
extern const std::array<uint8_t, DefaultImageTableSize> DefaultImageTable;
