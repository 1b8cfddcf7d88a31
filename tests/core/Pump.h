#pragma once

#include <chrono>

#include "platform/Application.h"
#include "platform/Tick.h"

// Runs the message loop until the condition holds or a generous deadline has
// passed; returns the condition. Uses its own clock: tests move GetTickCount.
template <typename Condition>
bool PumpUntil(Condition condition, int deadlineMs = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Application->ProcessMessages();
        Sleep(1);
    }
    return true;
}

// Runs the message loop for a while (only to show that something does NOT happen).
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}
