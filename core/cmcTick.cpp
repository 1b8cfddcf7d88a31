#include "core/cmcTick.h"

#include "platform/Tick.h"

void cmcTick::Start(uint32_t ms)
{
    Duration = ms;
    StartTick = GetTickCount();
    Running = 1;
}

uint32_t cmcTick::Remaining()
{
    if (!Running)
        return 0;
    uint32_t elapsed = GetTickCount() - StartTick;  // modulo 2^32: right across the wrap
    if (elapsed < Duration)
        return Duration - elapsed;
    Running = 0;
    return 0;
}
