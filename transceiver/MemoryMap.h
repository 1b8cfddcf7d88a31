#pragma once

#include <cstdint>

// Addresses of the memory map that more than one file needs.
namespace MemoryMap {
inline constexpr int32_t ImageCapacity = 0x2010;     // 8208 bytes in every image
inline constexpr int32_t ChannelRecordSize = 16;
inline constexpr int32_t MemoryChannelCount = 200;
inline constexpr int32_t RecallEntryCount = 10;
inline constexpr int32_t RecallFirstIndex = 200;     // channel number of recall entry 0
inline constexpr int32_t LastChannelIndex = 209;

inline constexpr int32_t ChannelFlags = 0xC80;       // one flag byte per memory channel
inline constexpr int32_t WxChannelBytes = 0xD50;     // ten WX channel bytes
inline constexpr int32_t ReservedRecord = 0xD60;     // 0xD60-0xD7F, no item edits it
inline constexpr int32_t TemplateRecord = 0xD80;
inline constexpr int32_t RecallSlots = 0xD90;        // slot byte k: k in use, 0xFF empty
inline constexpr int32_t RecallRecords = 0xDA0;
inline constexpr int32_t CommonSettings = 0xE40;
inline constexpr int32_t WxAlert = 0xE41;
inline constexpr int32_t IndicationMode = 0xE46;     // radio option k
inline constexpr int32_t ScanVfo = 0xE4A;
inline constexpr int32_t Duplex = 0xE4D;             // radio option u
inline constexpr int32_t RecallMemory = 0xE4F;       // radio option m: recall entries minus 1
inline constexpr int32_t BankNames = 0xE60;          // six bytes per bank
inline constexpr int32_t BankNameSize = 6;
inline constexpr int32_t BankCount = 10;
inline constexpr int32_t Comment = 0xFA0;            // 16 characters
inline constexpr int32_t CommentSize = 16;
inline constexpr int32_t OpeningText = 0xFB0;        // 6 characters
inline constexpr int32_t ModelIdText = 0xFB6;        // "46380001"
inline constexpr int32_t ModelIdTextSize = 8;
inline constexpr int32_t ModelByte = 0xFBE;

inline constexpr int32_t NameOffset = 10;            // within a channel record
inline constexpr int32_t NameSize = 6;

inline constexpr int32_t UsableRecallMax = 9;        // option m never names more than entry 9
}  // namespace MemoryMap
