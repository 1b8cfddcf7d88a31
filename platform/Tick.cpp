/*
 * Supplies a wrapping 32-bit millisecond count from the steady clock and a sleep that tests can
 * divert.
 */
#include "platform/Tick.h"

#include <chrono>
#include <thread>

namespace {

uint64_t SteadyMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Added to the steady clock; the test seam moves it.
uint32_t g_offset = 0;
void (*g_sleepObserver)(uint32_t) = nullptr;

}  // namespace

uint32_t GetTickCount()
{
    return uint32_t(SteadyMs()) + g_offset;
}

void Sleep(uint32_t ms)
{
    if (g_sleepObserver) {
        g_sleepObserver(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetTickCountForTest(uint32_t value)
{
    // Unsigned wraparound covers a value below the clock: 10 set at clock 100 stores 2^32 - 90,
    // and adding 100 gives 10.
    g_offset = value - uint32_t(SteadyMs());
}

void SetSleepObserverForTest(void (*observer)(uint32_t ms))
{
    g_sleepObserver = observer;
}
