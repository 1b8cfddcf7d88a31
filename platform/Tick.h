#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t GetTickCount();
void Sleep(uint32_t ms);

// Test seam: from now on GetTickCount() reads `value` and counts on from it,
// so that a count-down across the wrap can be tested for real.
void SetTickCountForTest(uint32_t value);

// Test seam: Sleep hands its duration to `observer` instead of sleeping; null
// sleeps for real again.
void SetSleepObserverForTest(void (*observer)(uint32_t ms));
