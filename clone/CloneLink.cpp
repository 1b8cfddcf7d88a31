#include "clone/CloneLink.h"

#include "clone/cmcCloneDrv.h"

#include <cstdio>

namespace CloneLink {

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
    driver.SetScriptDelay(ScriptDelayMs);
    driver.SetEchoCheck(1);
    driver.SetFrameCounterSuffix(1);
    driver.SetBlockSize(BlockSize);
    driver.SetWriteAnswerTimeout(WriteAnswerTimeoutMs);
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
