/*
 * Turns a settings text into an open serial line and feeds outgoing bytes to the device without
 * waiting for it. Open parses the text, opens the device, then purges and configures it, keeping
 * the reason when the device refuses. Send appends to SendQueue and runs WritePump at once; the
 * pump then reschedules itself through Task until the queue is handed over or a write falls short.
 * Close stops the task and drops whatever was still queued.
 */
#include "clone/cmcComm.h"

#include "core/TextHelpers.h"
#include "core/cmcTask.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int PumpPeriodMs = 10;

}  // namespace

cmcComm::cmcComm() : Task(new cmcTask)
{
    Task->SetHandler(&cmcComm::OnPumpTick, this);
    Task->SetPeriod(-1);
}

cmcComm::~cmcComm()
{
    Close();
    cmcTask::Dispose(Task);
}

// The fields come in the order rate, parity, data bits, stop bits. A field that SplitField returns
// as null leaves its member as it was, yet a missing rate still gives false, even if BaudRate
// holds a value from an earlier call.
bool cmcComm::ParseSettings(const char* settings)
{
    CStr rate(SplitField(settings, ',', 0));
    CStr parity(SplitField(settings, ',', 1));
    CStr dataBits(SplitField(settings, ',', 2));
    CStr stopBits(SplitField(settings, ',', 3));
    bool rateGood = false;
    if (rate) {
        long value = std::atol(rate.get());
        rateGood = value > 0 && value <= long(UINT32_MAX);
        BaudRate = rateGood ? uint32_t(value) : 0;
    }
    if (parity) {
        char letter = parity.get()[0];
        ParityCheck = (letter == 'O' || letter == 'o' || letter == 'M' || letter == 'm') ? 1 : 0;
    }
    // Out-of-range sizes are pulled to the nearest limit: "9" gives 8, and text without a number
    // reads as 0 and gives 4.
    if (dataBits)
        ByteSize = uint8_t(std::clamp(std::atol(dataBits.get()), 4L, 8L));
    if (stopBits)
        StopBits = std::strcmp(stopBits.get(), "1.5") == 0 ? 1 : std::strcmp(stopBits.get(), "2") == 0 ? 2 : 0;
    // The rate is the one field we cannot do without: the line's pace hangs on it.
    return rateGood;
}

bool cmcComm::Open(int portNumber, const char* settings)
{
    if (IsOpen())
        return false;
    PortNumber = portNumber;
    WriteError = 0;
    Failure.clear();
    FailureNumber = 0;
    if (!ParseSettings(settings ? settings : "")) {
        std::fprintf(stderr, "Serial port COM%d: settings \"%s\" name no baud rate\n", portNumber,
                     settings ? settings : "");
        return false;
    }
    if (!Device.Open(SerialPort::DevicePathFor(PortNumber))) {
        KeepFailure();
        return false;
    }
    if (!Device.Purge() || !ApplySettings()) {
        KeepFailure();
        Close();
        return false;
    }
    return true;
}

void cmcComm::KeepFailure()
{
    Failure = Device.LastError();
    FailureNumber = Device.LastErrorNumber();
}

bool cmcComm::ApplySettings()
{
    if (!IsOpen())
        return false;
    return Device.Configure(BaudRate, ByteSize, SerialPort::StopBitsKind(StopBits));
}

void cmcComm::Close()
{
    // Closing also clears WriteError, so HasWriteError must be asked before this call.
    Task->SetPeriod(-1);
    Device.Close();
    SendQueue.SetLength(0);
    SendQueue.Compact();
    WriteError = 0;
}

int cmcComm::Send(const void* bytes, int count)
{
    if (!IsOpen() || count <= 0)
        return 0;
    Task->SetPeriod(-1);
    SendQueue.AppendBytes(bytes, count);
    Task->SetPeriod(0);
    WritePump();
    return 0;
}

int cmcComm::Read(void* buffer, int maximum)
{
    if (!IsOpen() || maximum <= 0)
        return 0;
    int n = int(std::min<uint32_t>(uint32_t(maximum), InQueue()));
    if (n == 0)
        return 0;
    int got = Device.Read(buffer, n);
    return got < 0 ? 0 : got;
}

uint32_t cmcComm::InQueue()
{
    int count = Device.InQueue();
    return count < 0 ? 0 : uint32_t(count);
}

uint32_t cmcComm::OutQueue()
{
    int count = Device.OutQueue();
    return count < 0 ? 0 : uint32_t(count);
}

// With 2500 bytes queued and the device's queue empty, the first call writes 1024 and leaves 1476,
// a later one leaves 452, and the last writes those and stops the task. While the device still
// holds bytes, a call only books the next tick.
void cmcComm::WritePump()
{
    int nextPeriod = -1;
    if (IsOpen()) {
        int piece = std::min(OutQueueSize, SendQueue.GetLength());
        if (OutQueue() != 0) {
            nextPeriod = PumpPeriodMs;
        } else if (piece > 0) {
            int written = Device.Write(SendQueue.Data(), piece);
            if (written < piece) {
                // Keep everything: the driver sees the flag and ends the run.
                WriteError = 1;
            } else if (piece < SendQueue.GetLength()) {
                for (int i = 0; i < piece; ++i)
                    SendQueue.PopFront();
                nextPeriod = PumpPeriodMs;
            } else {
                SendQueue.SetLength(0);
            }
        }
    }
    Task->SetPeriod(nextPeriod);
}

void cmcComm::OnPumpTick(void* data, cmcTask*)
{
    static_cast<cmcComm*>(data)->WritePump();
}
