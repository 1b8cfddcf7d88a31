// clonebench: identification, read and write against the simulated
// transceiver at 9600 and at 38400 baud. For each run it prints the elapsed
// time and its ratio to the least time the link allows: the wire time of the
// bytes exchanged (10 bits a byte, as the simulator measured it) plus the
// waits the protocol prescribes (100 ms after each open of the port, 200 ms
// after the frame script).
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "platform/Application.h"
#include "platform/FileSizeSignal.h"
#include "platform/SerialPort.h"
#include "platform/Tick.h"
#include "tools/simulator/SimTransceiver.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int Com = 1;
constexpr int32_t ImageSize = 8208;
constexpr uint32_t OpenWaitMs = 100;

struct RunState {
    bool Done = false;
    int Code = -1;
    uint32_t EndTick = 0;
};

void OnDone(void* data, dst_CDrv_Result* result)
{
    RunState& state = *static_cast<RunState*>(data);
    state.Done = true;
    state.Code = result->Code;
    state.EndTick = GetTickCount();
}

bool Measure(SimTransceiver& radio, cmcCloneDrv& driver, const char* what, int baud, bool high,
             const std::function<bool(CloneDone)>& start)
{
    CloneLink::Prepare(driver, Com, high);
    SimStats before = radio.Stats();
    RunState state;
    uint32_t startTick = GetTickCount();
    if (!start(CloneDone{&OnDone, &state}))
        return false;
    while (!state.Done) {
        Application->ProcessMessages();
        Sleep(1);
        if (GetTickCount() - startTick > 120000) {
            std::printf("%-14s %5d  did not end\n", what, baud);
            return false;
        }
    }
    SimStats after = radio.Stats();
    double elapsed = double(state.EndTick - startTick);
    double wire = double(after.WireMicroseconds - before.WireMicroseconds) / 1000.0;
    // Opens: one for the operation, one more for a script's settings piece.
    double waits = double(CloneLink::ScriptDelayMs) + OpenWaitMs * (high ? 2 : 1);
    double least = wire + waits;
    std::printf("%-14s %5d  %-8s elapsed %7.0f ms  wire %7.1f ms + waits %4.0f ms  ratio %.3f\n", what, baud,
                CloneResultName(state.Code), elapsed, wire, waits, elapsed / least);
    std::fflush(stdout);
    return state.Code == CE_OK;
}

}  // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);

    SimTransceiver radio;
    std::string error;
    if (!radio.Start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SerialPort::MapPortForProcess(Com, radio.SlavePath());

    cmcCloneDrv driver;
    driver.SetModelCode(0x4638, 0);
    driver.SetImageSize(ImageSize);
    cmcEeprom image;
    image.SetSize(ImageSize);
    for (int32_t a = 0; a < ImageSize; ++a)
        image.SetByte(a, uint8_t(a * 31 + 7));

    std::printf("run            baud\n");
    bool good = true;
    for (bool high : {false, true}) {
        int baud = high ? 38400 : 9600;
        // At 38400 the identification plays the speed-change script first, as
        // adjust mode does; the clone commands identify at 9600.
        good &= Measure(radio, driver, "identification", baud, high,
                        [&](CloneDone done) { return driver.StartInfo(done); });
        good &= Measure(radio, driver, "read", baud, high,
                        [&](CloneDone done) { return driver.StartRead(ReadRanges, done); });
        good &= Measure(radio, driver, "write", baud, high,
                        [&](CloneDone done) { return driver.StartWrite(image, WriteRanges, done); });
    }
    SerialPort::MapPortForProcess(Com, "");
    radio.Stop();
    return good ? 0 : 1;
}
