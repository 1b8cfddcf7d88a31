// Feeds arbitrary bytes to the clone driver as what the transceiver sends:
// the identification answer, the read frames or the write answer, at normal
// speed, at high speed and in adjust mode. The line is played here (the
// cable's echo, then the transceiver's bytes at the line's pace) and time is
// counted in turns of the driver's 10 ms tick, so a run takes microseconds.
// Beyond the sanitizers it checks that every run ends, exactly once, with a
// CE_ code, and that a read stores nothing outside what arrived.
#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "clone/cmcComm.h"
#include "clone/dst_CDrv_Result.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

#include "platform/Tick.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int32_t ModelCode = 0x4638;
constexpr int ComPort = 1;
constexpr uint32_t TurnMs = 10;
// Far beyond the longest run an input can make: a byte a turn, the write
// answer's time-out and the rest of the waits.
constexpr int MaxTurns = 100000;

const datAddrRange ShortRanges[] = {
    {0x000, 0x03F},
    {1, 0},
};

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz_clone: %s\n", what);
    std::abort();
}

void Advance(uint32_t ms)
{
    SetTickCountForTest(GetTickCount() + ms);
}

// The cable and the transceiver at its end: every byte sent comes back as the
// echo; after the frame the transceiver answers (the request of an
// identification or read, the end frame of a write) come the input's bytes.
// Bytes arrive at the pace of the line, a turn's worth each turn.
class Line : public cmcComm {
public:
    enum class Pace { LineRate, OneByte, AllAtOnce };

    Line(uint8_t answers, const uint8_t* bytes, size_t size, Pace pace)
        : Answers(answers), Answer(bytes, bytes + size), LinePace(pace)
    {
    }

    bool Open(int, const char* settings) override
    {
        if (Opened)
            return false;
        const long rate = std::atol(settings ? settings : "");
        if (rate <= 0)
            return false;
        Opened = true;
        Rate = rate;
        Drop();
        return true;
    }

    void Close() override
    {
        Opened = false;
        Drop();
    }

    bool IsOpen() const override { return Opened; }

    int Send(const void* bytes, int count) override
    {
        if (!Opened || count <= 0)
            return 0;
        const uint8_t* b = static_cast<const uint8_t*>(bytes);
        Incoming.insert(Incoming.end(), b, b + count);
        EchoEnd = Incoming.size();
        if (!Answered && IsFrame(b, count, Answers)) {
            Answered = true;
            Incoming.insert(Incoming.end(), Answer.begin(), Answer.end());
        }
        return 0;
    }

    int Read(void* buffer, int maximum) override
    {
        if (!Opened || maximum <= 0)
            return 0;
        const size_t n = std::min(size_t(maximum), Arrived - Taken);
        std::copy_n(Incoming.begin() + std::ptrdiff_t(Taken), n, static_cast<uint8_t*>(buffer));
        Taken += n;
        return int(n);
    }

    // What was sent and has not yet come back is still on the wire.
    uint32_t OutQueue() override { return EchoEnd > Arrived ? uint32_t(EchoEnd - Arrived) : 0; }

    void Turn()
    {
        size_t step = Incoming.size();
        if (LinePace == Pace::LineRate)
            step = size_t(std::max(1L, Rate / 1000));  // ten bits a byte, ten ms a turn
        else if (LinePace == Pace::OneByte)
            step = 1;
        Arrived = std::min(Incoming.size(), Arrived + step);
    }

private:
    // FE FE ... EE EF and the command, as the driver frames its own.
    static bool IsFrame(const uint8_t* b, int count, uint8_t command)
    {
        int i = 0;
        while (i < count && b[i] == 0xFE)
            ++i;
        return i >= 2 && i + 2 < count && b[i] == 0xEE && b[i + 1] == 0xEF && b[i + 2] == command;
    }

    // Whatever was on its way is lost when the port closes or opens.
    void Drop()
    {
        Incoming.clear();
        Taken = Arrived = EchoEnd = 0;
    }

    uint8_t Answers;
    std::vector<uint8_t> Answer;
    Pace LinePace;
    bool Answered = false;
    bool Opened = false;
    long Rate = 9600;
    std::vector<uint8_t> Incoming;
    size_t Taken = 0;
    size_t Arrived = 0;
    size_t EchoEnd = 0;
};

struct Run {
    uint8_t Operation = CO_Info;
    const datAddrRange* Ranges = nullptr;
    int Ends = 0;
};

bool IsInRanges(const datAddrRange* ranges, int32_t address)
{
    for (const datAddrRange* r = ranges; !r->IsEnd(); ++r) {
        if (address >= r->First && address <= r->Last)
            return true;
    }
    return false;
}

void CheckEnd(void* data, dst_CDrv_Result* result)
{
    Run& run = *static_cast<Run*>(data);
    if (++run.Ends != 1)
        Broken("a run ended more than once");
    if (!result)
        Broken("a run ended without its record");
    if (result->Code >= CloneResultCodeCount)
        Broken("a run ended with a code that is no CE_ code");
    if (result->Operation != run.Operation)
        Broken("a run ended as another operation");
    const int32_t size = result->Image.GetSize();
    if (size != MemoryMap::ImageCapacity)
        Broken("a run changed the size of the image");
    if (result->Received.GetLength() > (size + 7) / 8)
        Broken("a read marked addresses beyond the image");
    if (run.Operation != CO_Read)
        return;
    for (int32_t a = 0; a < size; ++a) {
        if (!result->HasReceived(a) && result->Image.GetByte(a) != 0)
            Broken("a read stored a byte at an address that did not arrive");
    }
    if (result->Code != CE_OK)
        return;
    for (int32_t a = 0; a < size; ++a) {
        if (result->HasReceived(a) != IsInRanges(run.Ranges, a))
            Broken("a read succeeded with other addresses than its ranges");
    }
}

// As the clone manager sets the driver up before a run.
void PrepareLink(cmcCloneDrv& driver, int link)
{
    if (link == 2) {
        driver.SetScript(CloneLink::AdjustModeScript(driver.GetValue1()).c_str());
        driver.SetScriptTimeout(CloneLink::AdjustScriptTimeoutMs);
        CloneLink::PrepareAdjust(driver, ComPort);
    } else {
        CloneLink::Prepare(driver, ComPort, link == 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetSleepObserverForTest(&Advance);
    return 0;
}

// The first byte chooses the run: bits 0-1 identification, read of the
// program's ranges, write, read of a short range; bits 2-3 normal speed, high
// speed, adjust mode; bits 4-5 the pace of the line, a byte a turn, all at
// once. The rest is what the transceiver sends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const int kind = choice & 3;
    const int link = (choice >> 2) & 3;
    const int paceBits = (choice >> 4) & 3;
    const Line::Pace pace = paceBits == 1 ? Line::Pace::OneByte : paceBits == 2 ? Line::Pace::AllAtOnce
                                                                                : Line::Pace::LineRate;

    Run run;
    run.Operation = kind == 0 ? CO_Info : kind == 2 ? CO_Write : CO_Read;
    run.Ranges = kind == 1 ? ReadRanges : ShortRanges;
    const uint8_t answers = kind == 0 ? 0xE0 : kind == 2 ? 0xE5 : 0xE2;

    auto owned = std::make_unique<Line>(answers, data + 1, size - 1, pace);
    Line* line = owned.get();
    cmcCloneDrv driver(std::move(owned));
    driver.SetModelCode(ModelCode, 0);
    driver.SetImageSize(MemoryMap::ImageCapacity);
    PrepareLink(driver, link == 3 ? 0 : link);

    const CloneDone done{&CheckEnd, &run};
    cmcEeprom image;
    bool started = false;
    if (run.Operation == CO_Info) {
        started = driver.StartInfo(done);
    } else if (run.Operation == CO_Read) {
        started = driver.StartRead(run.Ranges, done);
    } else {
        image.SetSize(MemoryMap::ImageCapacity);
        image.Fill(0x5A);
        started = driver.StartWrite(image, run.Ranges, done);
    }
    if (!started)
        Broken("an idle driver refused a run");

    for (int turn = 0; run.Ends == 0; ++turn) {
        if (turn == MaxTurns)
            Broken("a run never ended");
        line->Turn();
        FireTimersForTest();
        Advance(TurnMs);
    }
    if (driver.IsBusy())
        Broken("the driver is still busy after its run ended");
    return 0;
}
