#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cmcCloneDrv;
struct dst_CDrv_Result;

// How every clone run sets up the driver outside adjust mode: normal speed is
// 9600 baud without a script; high speed plays a speed-change frame at 9600
// baud and runs the operation at 38400. From the first high-speed run on, the
// requests carry twelve extra 0xFE, also at normal speed.
namespace CloneLink {

inline constexpr char NormalSettings[] = "9600,N,8,1";
inline constexpr char HighSettings[] = "38400,N,8,1";
// Formatted with the model code and 1.
inline constexpr char HighSpeedScript[] =
    "(9600,N,8,1)FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 %04X%04X 0000 02 01 FD";
inline constexpr int32_t HighSpeedPreamble = 12;
inline constexpr int32_t ScriptDelayMs = 200;
inline constexpr int32_t BlockSize = 32;
inline constexpr int32_t WriteAnswerTimeoutMs = 10000;

void Prepare(cmcCloneDrv& driver, int comPort, bool highSpeed);

// Adjust mode: the transceiver is moved to 38400 baud by a speed-change frame
// that carries the code it wants before it enters its adjust mode. The script
// plays once, on the first run after it is set; every run then goes at 38400.
// The code comes from the settings (hexadecimal text); a text that does not
// give exactly 14 bytes counts as no code, and the built-in one is sent.
inline constexpr uint8_t DefaultAdjustModeCode[14] = {0x5A, 0x4B, 0x41, 0x44, 0x4A, 0x30, 0x35,
                                                      0x38, 0x33, 0x54, 0x52, 0x49, 0x4D, 0x01};
std::vector<uint8_t> AdjustModeCode();
inline constexpr int32_t AdjustScriptTimeoutMs = 1500;
// "(9600,N,8,1)", twenty FE, EE EF E8, the model code and 1, 00, 00 00, the
// adjust-mode code and FD.
std::string AdjustModeScript(int32_t modelCode);
// A run in adjust mode: 38400 baud, the script left as it is.
void PrepareAdjust(cmcCloneDrv& driver, int comPort);

// The identification handler's verdict on an answer that the driver took:
// another model code or fewer or more than 26 information bytes give
// CE_IllegalInfo, another map revision CE_IncompatibleModel.
int JudgeIdentification(const dst_CDrv_Result& result, int32_t modelCode, int32_t mapRevision);

}  // namespace CloneLink
