#pragma once

#include <cstdint>

// A millisecond count-down on the system tick counter; correct across its wrap.
class cmcTick {
public:
    void Start(uint32_t ms);
    // Milliseconds left; 0 once the time is up (and from then on) or when never started.
    uint32_t Remaining();
    bool IsRunning() const { return Running != 0; }

private:
    uint32_t Duration = 0;
    uint32_t StartTick = 0;
    int32_t Running = 0;
};
