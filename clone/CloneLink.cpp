#include "clone/CloneLink.h"

#include "clone/cmcCloneDrv.h"

#include "environ/indEnviron.h"
#include "core/cmcBuff.h"
#include "core/TextHelpers.h"

#include <cstdio>
#include <iterator>

namespace CloneLink {

namespace {

void PrepareCommon(cmcCloneDrv& driver)
{
    driver.SetScriptDelay(ScriptDelayMs);
    driver.SetEchoCheck(1);
    driver.SetFrameCounterSuffix(1);
    driver.SetBlockSize(BlockSize);
    driver.SetWriteAnswerTimeout(WriteAnswerTimeoutMs);
}

}  // namespace

void Prepare(cmcCloneDrv& driver, int comPort, bool highSpeed)
{
    if (highSpeed) {
        char script[sizeof HighSpeedScript + 8];
        std::snprintf(script, sizeof script, HighSpeedScript, unsigned(driver.GetValue1() & 0xFFFF), 1u);
        driver.SetPort(comPort, HighSettings);
        driver.SetScript(script);
        driver.SetPreamble(HighSpeedPreamble);
        driver.SetDataPreamble(0);
    } else {
        driver.SetPort(comPort, NormalSettings);
    }
    PrepareCommon(driver);
}

std::vector<uint8_t> AdjustModeCode()
{
    cmcBuff bytes = HexTextToBuff(Environ.AdjustCode.c_str());
    if (bytes.GetLength() != int32_t(sizeof DefaultAdjustModeCode))
        return {std::begin(DefaultAdjustModeCode), std::end(DefaultAdjustModeCode)};
    return {bytes.Data(), bytes.Data() + bytes.GetLength()};
}

std::string AdjustModeScript(int32_t modelCode)
{
    std::string script = "(9600,N,8,1)";
    for (int i = 0; i < 20; ++i)
        script += "FE";
    char head[32];
    std::snprintf(head, sizeof head, " EEEF E8 %04X%04X 00 0000 ", unsigned(modelCode & 0xFFFF), 1u);
    script += head;
    for (uint8_t byte : AdjustModeCode()) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", unsigned(byte));
        script += digits;
    }
    script += " FD";
    return script;
}

void PrepareAdjust(cmcCloneDrv& driver, int comPort)
{
    driver.SetPort(comPort, HighSettings);
    driver.SetPreamble(HighSpeedPreamble);
    driver.SetDataPreamble(0);
    PrepareCommon(driver);
}

int JudgeIdentification(const dst_CDrv_Result& result, int32_t modelCode, int32_t mapRevision)
{
    if (result.Operation != CO_Info || result.Code != CE_OK)
        return result.Code;
    if (result.Value1 != modelCode)
        return CE_IllegalInfo;
    if (result.Value2 != mapRevision)
        return CE_IncompatibleModel;
    if (result.Info.GetLength() != 26)
        return CE_IllegalInfo;
    return CE_OK;
}

}  // namespace CloneLink
