#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clone/dst_CDrv_Result.h"
#include "core/cmcBuff.h"
#include "core/cmcTick.h"
#include "transceiver/datAddrRange.h"

class cmcComm;
class cmcEeprom;
class cmcTask;

// Runs one clone operation at a time with the transceiver: identification,
// read or write. A run is a state machine that a 10 ms timer task advances one
// step per tick, so the message loop never waits for the link: it plays a
// frame script, opens the port with the operation's settings, exchanges the
// frames, checks that the cable gives back every byte sent, paces the data
// frames, watches time-outs, closes the port and hands the result record to
// the run's completion, exactly once per run.
class cmcCloneDrv {
public:
    cmcCloneDrv();
    // With a port of the caller's own kind (one that reports a stuck line).
    explicit cmcCloneDrv(std::unique_ptr<cmcComm> port);
    ~cmcCloneDrv();
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    void SetPort(int portNumber, const char* settings);
    void SetModelCode(int32_t value1, int32_t value2);
    void SetImageSize(int32_t size);
    void SetPreamble(int32_t count);
    void SetDataPreamble(int32_t count);
    void SetDataPreambles(int32_t later, int32_t first);
    void SetScript(const char* script);
    void SetFrameCounterSuffix(int on);
    void SetEchoCheck(int on);
    // A value of 0 or less keeps the old one.
    void SetBlockSize(int32_t size);
    void SetStepTimeout(int32_t ms);
    void SetScriptTimeout(int32_t ms);
    void SetWriteAnswerTimeout(int32_t ms);
    void SetScriptDelay(int32_t ms);

    // False, changing nothing, while a run is going on. The ranges (and the
    // completion's data) stay the caller's and must outlive the run.
    bool StartInfo(CloneDone done);
    bool StartRead(const datAddrRange* ranges, CloneDone done);
    bool StartWrite(const cmcEeprom& image, const datAddrRange* ranges, CloneDone done);
    bool IsBusy() const { return State != 0; }

    int32_t GetValue1() const { return Value1; }
    int32_t GetValue2() const { return Value2; }
    int32_t GetImageSize() const { return ImageSize; }
    int32_t GetPreamble() const { return Preamble; }
    int32_t GetPortNumber() const { return PortNumber; }
    const std::string& GetSettings() const { return Settings; }
    const std::string& GetScript() const { return Script; }
    int32_t GetByteCount() const { return ByteCount; }
    int32_t GetFrameCount() const { return FrameCount; }
    int32_t GetDataCount() const { return DataCount; }
    uint8_t GetState() const { return State; }
    cmcComm& GetPort() { return *Port; }

    // The frame operations the steps use, open to the clone manager's checks
    // and to tests. They work on the current record and the receive queue.
    void NewResult(uint8_t operation);
    dst_CDrv_Result* GetResult() { return Result.get(); }
    cmcBuff& GetRxQueue() { return RxQueue; }
    // The last frame completed among the bytes that have arrived (without its
    // 0xFD), empty when none; one byte 0x00 for a frame grown too long.
    cmcBuff TakeFrame();
    // 1 a data frame stored, 0 a valid end frame, else a CE_ code.
    int CheckReadFrame(const cmcBuff& frame);
    int ParseDataFrame(const uint8_t* payload, int32_t length);
    static int CheckCoverage(dst_CDrv_Result* result, const datAddrRange* ranges);
    // Identification and write answers: set the record's code (and values).
    void CheckInfoAnswer(const cmcBuff& frame);
    void CheckWriteAnswer(const cmcBuff& frame);
    // The next data frame of a write, from Address within the current range.
    void BuildDataFrame(cmcBuff& out);
    // Where the next data frame of a write begins.
    void SetWriteCursor(const datAddrRange* range, int32_t address)
    {
        Range = range;
        Address = address;
    }
    int32_t GetAddress() const { return Address; }

    static constexpr int32_t LongestFrame = 521;

private:
    enum class Collected { Nothing, Frame, Overflow };

    bool Begin(uint8_t operation, CloneDone done);
    void Step();
    void StepWork(int& next, bool& progress, int32_t& timeout);
    void PlayScriptPiece(int& next, int32_t& timeout);
    void SendRequest(uint8_t command);
    void CollectReadFrames(int& next, bool& progress);
    void PaceWrite(int& next, bool& progress);
    void FlushInput();
    // A failed open ends the run with CE_ComAccess and the port's reason.
    void KeepPortFailure();
    int ReadOntoRxQueue();
    Collected CollectByte(uint8_t byte);
    static void OnTick(void* data, cmcTask* task);
    void Tick();

    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t ImageSize = 1;
    int32_t PortNumber = 1;
    std::string Settings = "9600,n,8,1";
    int32_t Preamble = 0;
    int32_t DataPreambleLater = 0;
    int32_t DataPreambleFirst = 0;
    uint8_t Operation = 0;
    int32_t FrameCounterSuffix = 1;
    int32_t EchoCheck = 0;
    std::unique_ptr<cmcComm> Port;
    cmcBuff RxQueue;
    cmcBuff FrameBuf;
    cmcBuff EchoQueue;
    uint8_t ReadBuf[256] = {};
    std::string Script;
    int32_t ByteCount = 0;
    int32_t FrameCount = 0;
    int32_t DataCount = 0;
    int32_t BlockSize = 16;
    const datAddrRange* Range = nullptr;
    int32_t Address = 0;
    std::unique_ptr<dst_CDrv_Result> Result;
    CloneDone Done;
    uint8_t State = 0;
    cmcTick StepTick;
    cmcTick DelayTick;
    int32_t StepTimeout = 1000;
    int32_t ScriptTimeout = 1000;
    int32_t WriteAnswerTimeout = 2000;
    int32_t ScriptDelay = 0;
    cmcTask* Task = nullptr;
};
