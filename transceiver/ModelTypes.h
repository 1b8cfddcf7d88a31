#pragma once

// Model index, as kept in the settings, in the image's model byte (0xFBE) and
// in the transceiver's identification flags: bit 0 the larger model, bit 1 the
// weather-channel variant.
enum : int {
    MT_Small = 0,   // ZK-M5
    MT_Large = 1,   // ZK-M31
    MT_SmallWx = 2, // ZK-M5(WX)
    MT_LargeWx = 3, // ZK-M31(WX)
};

inline bool IsLargeModel(int model) { return (model & 1) != 0; }
inline bool HasWxChannels(int model) { return model >= MT_SmallWx; }
