#pragma once

#include <cstdint>

// Clone operations.
enum : uint8_t {
    CO_Info = 1,   // identification: E0 and its answer E1
    CO_Read = 2,   // E2, then E4 frames and E5 from the transceiver
    CO_Write = 3,  // E3, E4 frames and E5 to the transceiver, answer E6
};

// Result codes of a clone run: the line of "GI_Mess_CloneErr_Head" that names
// each. 0 is success; every other value ends the run.
enum : uint8_t {
    CE_OK = 0,
    CE_CannotClone = 1,
    CE_ComAccess = 2,
    CE_ComOverflow = 3,
    CE_ComPort = 4,
    CE_NoAnswer = 5,
    CE_IllegalData = 6,
    CE_DataCounter = 7,
    CE_NotEnoughData = 8,
    CE_DataOverflow = 9,
    CE_CannotWrite = 10,
    CE_IllegalInfo = 11,
    CE_IllegalInfo2 = 12,
    CE_VersionMismatch = 13,
    CE_IncompatibleModel = 14,
    CE_IllegalImage = 15,
    CE_UpdateSoftware = 16,
    CE_CloneFailed = 17,
};

inline constexpr int CloneResultCodeCount = 18;

// "CE_OK", "CE_NoAnswer" ...; "CE_?" for a value outside the table.
const char* CloneResultName(int code);
