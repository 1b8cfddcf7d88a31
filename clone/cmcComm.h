#pragma once

#include <cstdint>
#include <string>

#include "core/cmcBuff.h"
#include "platform/SerialPort.h"

class cmcTask;

// The serial port of the cloning cable. Opens COM port n with a settings text
// such as "9600,n,8,1", reads only what has arrived, and sends through a queue
// of its own that a 10 ms write pump hands to the port in pieces of at most
// 1024 bytes, each only once the system's transmit queue is empty. Nothing
// here blocks the message loop. The port operations are virtual so that a
// test or fuzz target can put a line of its own in the device's place.
class cmcComm {
public:
    cmcComm();
    virtual ~cmcComm();
    cmcComm(const cmcComm&) = delete;
    cmcComm& operator=(const cmcComm&) = delete;

    // False when already open, when the settings name no positive rate, or
    // when the device cannot be opened or set up (the port is then closed).
    virtual bool Open(int portNumber, const char* settings);
    virtual void Close();
    virtual bool IsOpen() const { return Device.IsOpen(); }
    // Why the last Open failed at the device: its path, what failed and the
    // system's reason, and the system's error number; empty and 0 when it
    // did not fail there.
    const std::string& OpenFailure() const { return Failure; }
    int OpenFailureNumber() const { return FailureNumber; }

    // Queues the bytes and starts the pump; dropped when the port is closed.
    virtual int Send(const void* bytes, int count);
    // At most `maximum` of the bytes waiting; never waits.
    virtual int Read(void* buffer, int maximum);
    // Bytes waiting in the system's receive / transmit queue; 0 on failure.
    uint32_t InQueue();
    virtual uint32_t OutQueue();
    // Every byte sent that is not yet on the wire.
    int Pending() { return int(OutQueue()) + SendQueue.GetLength(); }
    bool HasWriteError() const { return WriteError != 0; }

    int32_t GetPortNumber() const { return PortNumber; }
    uint32_t GetBaudRate() const { return BaudRate; }
    uint8_t GetByteSize() const { return ByteSize; }
    uint8_t GetParity() const { return Parity; }
    uint8_t GetStopBits() const { return StopBits; }
    uint8_t GetParityCheck() const { return ParityCheck; }
    int32_t GetQueuedLength() const { return SendQueue.GetLength(); }

    static constexpr int32_t InQueueSize = 32000;
    static constexpr int32_t OutQueueSize = 1024;  // also the largest piece written at once

private:
    bool ParseSettings(const char* settings);
    bool ApplySettings();
    void KeepFailure();
    void WritePump();
    static void OnPumpTick(void* data, cmcTask* task);

    SerialPort Device;
    std::string Failure;
    int FailureNumber = 0;
    int32_t PortNumber = 0;
    uint8_t WriteError = 0;
    cmcBuff SendQueue;
    uint32_t BaudRate = 9600;
    uint8_t ByteSize = 8;
    uint8_t Parity = 0;       // no parity; nothing changes it
    uint8_t StopBits = 0;     // 0 one, 1 one and a half, 2 two
    uint8_t ParityCheck = 0;  // the parity letter's check flag
    cmcTask* Task = nullptr;  // the write pump
};
